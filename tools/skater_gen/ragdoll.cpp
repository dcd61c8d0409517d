/*
 * Cuts the standing figure into separate physics bodies and writes them as one object tree. Bodies
 * measures the bones with FindPart and lists a plan for each body in the skater's space: the bones
 * it carries, its centre, mass, shape and joint. Body turns a plan into an object with components
 * and places the bones from the body's centre. Ragdoll adds the bodies in plan order, so
 * reordering the list in Bodies reorders the ragdoll's children.
 */
#include "tools/skater_gen/ragdoll.h"

#include <stdexcept>
#include <vector>

namespace tools::skater_gen {
namespace {

using level_gen::AddChild;
using level_gen::AddComponent;
using level_gen::Component;
using level_gen::Num;
using level_gen::Object;
using level_gen::Vec;

// A figure's part as it stands in the rest pose: its object (with or without what hangs below
// it) and its place in the skater's space. Rotations of the bones above are small and left out.
struct Part {
    Json object;
    glm::dvec3 at;
};

glm::dvec3 Position(const Json& object) {
    if (!object.contains("position")) return glm::dvec3{0.0};
    const Json& p = object["position"];
    return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
}

// The bone at `path` below `root`, which stands at `rootAt`.
Part FindPart(const Json& root, glm::dvec3 rootAt, const std::string& path, bool withChildren) {
    const Json* object = &root;
    glm::dvec3 at = rootAt + Position(root);
    // The first name in the path stands for the root itself and is skipped: in "A/B/C" the search
    // starts at index 2 and looks up B, then C. A path equal to the root's name gives the root.
    std::size_t from = path.find('/') == std::string::npos ? path.size() : path.find('/') + 1;
    if (path != root["name"]) {
        while (from < path.size()) {
            const std::size_t to = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, to - from);
            const Json* next = nullptr;
            for (const Json& child : (*object)["children"])
                if (child["name"] == name) next = &child;
            if (!next) throw std::runtime_error("the figure has no bone " + path);
            object = next;
            at += Position(*object);
            from = to + 1;
        }
    }
    // A copy, so the figure stays whole for the next search. Children are dropped where a bone
    // further down belongs to another body, which would otherwise be drawn twice.
    Json part = *object;
    if (!withChildren) part.erase("children");
    return {std::move(part), at};
}

// What Body needs to build one body. Bodies fills it by position, so a field added or moved here
// shifts the values in those lists. centre and joint are in the skater's space, while boxCentre is
// measured from centre.
struct BodyPlan {
    std::string name;
    std::vector<std::pair<std::string, bool>> bones;  // path, with what hangs below it
    glm::dvec3 centre;
    double mass;
    glm::dvec3 box;  // size; zero for a ball
    glm::dvec3 boxCentre{0.0};
    double radius = 0.0;
    std::string parent;  // empty for the root body
    glm::dvec3 joint{0.0};
    double angleLimit = 0.0;
};

constexpr double kDrag = 0.4;

std::vector<BodyPlan> Bodies(const Json& figure) {
    auto at = [&](const std::string& path) { return FindPart(figure, glm::dvec3{0.0}, path, false).at; };
    const glm::dvec3 hips = at(bone::kPelvis);
    const glm::dvec3 neck = at(bone::kHead);
    std::vector<BodyPlan> bodies;
    // The thighs may come before the pelvis they hang from, because a parent is given by name and
    // not by index.
    for (const auto& [side, sign] : {std::pair{"Left", -1.0}, std::pair{"Right", 1.0}}) {
        const std::string upperLeg = sign < 0 ? bone::kLeftUpperLeg : bone::kRightUpperLeg;
        const std::string lowerLeg = sign < 0 ? bone::kLeftLowerLeg : bone::kRightLowerLeg;
        const glm::dvec3 hip = at(upperLeg), knee = at(lowerLeg);
        // The box spans hip to knee: with the hip at y 0.9 and the knee at 0.5 it is 0.4 high
        // about y 0.7. The hip has to be the higher of the two, or the height turns negative.
        bodies.push_back({std::string(side) + "Leg",
                          {{upperLeg, false}},
                          (hip + knee) / 2.0,
                          9.0,
                          {0.15, hip.y - knee.y, 0.15},
                          {},
                          0.0,
                          "Pelvis",
                          hip,
                          60.0});
    }
    bodies.push_back({"Pelvis",
                      {{bone::kPelvis, false}, {bone::kSpine, false}},
                      hips + glm::dvec3{0.0, 0.05, 0.0},
                      11.0,
                      {0.32, 0.26, 0.22},
                      {},
                      0.0,
                      "",
                      {},
                      0.0});
    // The torso bends 0.12 above the spine bone. Its box, 0.36 high about a centre 0.09 above the
    // chest bone, reaches from 0.09 below that bone to 0.27 above.
    const glm::dvec3 waist = at(bone::kSpine) + glm::dvec3{0.0, 0.12, 0.0};
    const glm::dvec3 chest = at(bone::kChest) + glm::dvec3{0.0, 0.09, 0.0};
    bodies.push_back(
        {"Torso", {{bone::kChest, false}}, chest, 24.0, {0.38, 0.36, 0.24}, {}, 0.0, "Pelvis", waist, 35.0});
    bodies.push_back(
        {"Head", {{bone::kHead, true}}, neck + glm::dvec3{0.0, 0.13, 0.0}, 5.0, {}, {}, 0.15, "Torso", neck, 40.0});
    for (const auto& [side, sign] : {std::pair{"Left", -1.0}, std::pair{"Right", 1.0}}) {
        const std::string upperArm = sign < 0 ? bone::kLeftUpperArm : bone::kRightUpperArm;
        const std::string lowerArm = sign < 0 ? bone::kLeftLowerArm : bone::kRightLowerArm;
        const std::string lowerLeg = sign < 0 ? bone::kLeftLowerLeg : bone::kRightLowerLeg;
        const glm::dvec3 shoulder = at(upperArm), elbow = at(lowerArm);
        const glm::dvec3 knee = at(lowerLeg);
        bodies.push_back({std::string(side) + "Arm",
                          {{upperArm, false}},
                          (shoulder + elbow) / 2.0,
                          2.0,
                          {0.11, shoulder.y - elbow.y, 0.11},
                          {},
                          0.0,
                          "Torso",
                          shoulder,
                          80.0});
        bodies.push_back({std::string(side) + "Forearm",
                          {{lowerArm, true}},
                          elbow - glm::dvec3{0.0, 0.16, 0.0},
                          1.5,
                          {0.09, 0.33, 0.09},
                          {},
                          0.0,
                          std::string(side) + "Arm",
                          elbow,
                          70.0});
        // The box sits 0.02 lower than the body's centre, which is 0.16 below the knee, so its
        // 0.36 of height starts at the knee and ends 0.36 under it.
        bodies.push_back({std::string(side) + "Shin",
                          {{lowerLeg, true}},
                          knee - glm::dvec3{0.0, 0.16, 0.0},
                          4.5,
                          {0.12, 0.36, 0.2},
                          {0.0, -0.02, 0.04},
                          0.0,
                          std::string(side) + "Leg",
                          knee,
                          70.0});
    }
    return bodies;
}

Json Body(const Json& figure, const std::string& ragdoll, const BodyPlan& plan) {
    Json body = Object(plan.name, plan.centre);
    Json rigidbody = Component("Rigidbody");
    rigidbody["mass"] = Num(plan.mass);
    rigidbody["drag"] = Num(kDrag);
    AddComponent(body, std::move(rigidbody));
    if (plan.radius > 0.0) {
        Json ball = Component("SphereCollider");
        ball["radius"] = Num(plan.radius);
        AddComponent(body, std::move(ball));
    } else {
        Json box = Component("BoxCollider");
        box["size"] = Vec(plan.box);
        if (plan.boxCentre != glm::dvec3{0.0}) box["center"] = Vec(plan.boxCentre);
        AddComponent(body, std::move(box));
    }
    if (!plan.parent.empty()) {
        Json joint = Component("Joint");
        joint["connectedBody"] = ragdoll + "/" + plan.parent;
        // The anchor is measured from the body's centre: a hip at y 0.9 on a thigh centred at 0.7
        // gives 0.2. No rotation enters, since none is set on the body here.
        joint["anchor"] = Vec(plan.joint - plan.centre);
        joint["angleLimit"] = Num(plan.angleLimit);
        AddComponent(body, std::move(joint));
    }
    for (const auto& [path, withChildren] : plan.bones) {
        Part part = FindPart(figure, glm::dvec3{0.0}, path, withChildren);
        // Replaces the bone's offset from its old parent with its offset from the body, so that it
        // stays where it stood in the figure.
        part.object["position"] = Vec(part.at - plan.centre);
        AddChild(body, std::move(part.object));
    }
    return body;
}

}  // namespace

Json Ragdoll(const std::string& name) {
    const Json figure = FigureBones();
    Json ragdoll = Object(name);
    ragdoll["active"] = false;
    for (const BodyPlan& plan : Bodies(figure)) AddChild(ragdoll, Body(figure, name, plan));
    return ragdoll;
}

}  // namespace tools::skater_gen
