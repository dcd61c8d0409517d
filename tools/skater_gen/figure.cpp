/*
 * Builds the skater as nested JSON objects, along with the meshes and materials they use. Part
 * makes a single bone or feature, the limb and head builders join parts, and FigureBones hangs
 * everything from the pelvis. Objects refer to meshes by path alone, so each mesh name given to
 * Part needs an entry in FigureMeshes. Object names matter as well: joined by slashes, they form
 * the bone paths of figure.h that the clips animate.
 */
#include "tools/skater_gen/figure.h"

#include "tools/skater_gen/shapes.h"

namespace tools::skater_gen {
namespace {

using level_gen::AddChild;
using level_gen::AddComponent;
using level_gen::Component;
using level_gen::Object;

const std::string kMeshes = "Meshes/Skater/";
const std::string kBody = "Materials/Player/Body";
const std::string kHat = "Materials/Shop/PlayerHat";
const std::string kFlesh = "Materials/Player/Flesh";
const std::string kEye = "Materials/Player/Eye";
const std::string kMouth = "Materials/Player/Mouth";
const std::string kShoe = "Materials/Player/Shoe";
const std::string kHair = "Materials/Player/Hair";

// Distances from one joint to the next. Each serves twice, as the length given to the Limb mesh
// and as the drop to the child bone, so a change here keeps the two in step.
constexpr double kUpperArm = 0.25;
constexpr double kLowerArm = 0.23;
constexpr double kUpperLeg = 0.3;
constexpr double kLowerLeg = 0.29;

// Only the mesh gets the kMeshes prefix; the material has to be a full resource path. Position and
// rotation are relative to the parent.
Json Part(const std::string& name, const std::string& mesh, const std::string& material, glm::dvec3 position,
          glm::dvec3 rotation = glm::dvec3{0.0}) {
    Json part = Object(name, position, rotation);
    Json filter = Component("MeshFilter");
    filter["sharedMesh"] = kMeshes + mesh;
    Json renderer = Component("MeshRenderer");
    renderer["sharedMaterials"] = Json::array({material});
    AddComponent(part, std::move(filter));
    AddComponent(part, std::move(renderer));
    return part;
}

Json Arm(const std::string& side, double x) {
    // Left is negative x. The arm hangs along negative y, so a positive z turn swings it towards
    // positive x: the left arm at -0.215 gets -6 degrees and the right one +6, both away from the
    // body. Upright in moves.cpp repeats these angles.
    const double out = x < 0.0 ? -1.0 : 1.0;
    Json upper = Part(side + "UpperArm", "UpperArm", kBody, {x, 0.2, 0.0}, {0.0, 0.0, out * 6.0});
    Json lower = Part(side + "LowerArm", "LowerArm", kBody, {0.0, -kUpperArm, 0.0}, {-8.0, 0.0, 0.0});
    AddChild(lower, Part(side + "Hand", "Hand", kFlesh, {0.0, -kLowerArm, 0.0}));
    AddChild(upper, std::move(lower));
    return upper;
}

Json Leg(const std::string& side, double x) {
    Json upper = Part(side + "UpperLeg", "UpperLeg", kBody, {x, -0.03, 0.0});
    Json lower = Part(side + "LowerLeg", "LowerLeg", kBody, {0.0, -kUpperLeg, 0.0});
    AddChild(lower, Part(side + "Foot", "Shoe", kShoe, {0.0, -kLowerLeg, 0.0}));
    AddChild(upper, std::move(lower));
    return upper;
}

Json Head() {
    Json head = Part("Head", "Head", kFlesh, {0.0, 0.27, 0.0});
    AddChild(head, Part("Hair", "Hair", kHair, {0.0, 0.0, 0.0}));
    for (double side : {-1.0, 1.0}) {
        const std::string name = side < 0.0 ? "Left" : "Right";
        AddChild(head, Part(name + "Eye", "Eye", kEye, {side * 0.052, 0.15, 0.118}));
        // The tilt takes the opposite sign of the side, so the brows mirror each other: +8 degrees
        // left, -8 right.
        AddChild(head, Part(name + "Brow", "Brow", kHair, {side * 0.055, 0.205, 0.118}, {0.0, 0.0, -side * 8.0}));
        AddChild(head, Part(name + "Ear", "Ear", kFlesh, {side * 0.14, 0.12, 0.0}));
    }
    AddChild(head, Part("Nose", "Nose", kFlesh, {0.0, 0.115, 0.14}));
    AddChild(head, Part("Mouth", "Mouth", kMouth, {0.0, 0.065, 0.118}));
    Json hat = Part("Hat", "Cap", kHat, {0.0, 0.2, -0.005});
    AddChild(hat, Part("Brim", "Brim", kHat, {0.0, 0.01, 0.13}, {-6.0, 0.0, 0.0}));
    AddChild(head, std::move(hat));
    return head;
}

}  // namespace

std::vector<std::pair<std::string, Json>> FigureMeshes() {
    return {
        {kMeshes + "Pelvis", Ellipsoid({0.16, 0.11, 0.11})},
        {kMeshes + "Waist", Ellipsoid({0.145, 0.13, 0.1}, {0.0, 0.09, 0.0})},
        {kMeshes + "Torso", Ellipsoid({0.19, 0.19, 0.12}, {0.0, 0.07, 0.0})},
        {kMeshes + "Head", Ellipsoid({0.135, 0.15, 0.13}, {0.0, 0.13, 0.0})},
        {kMeshes + "Hair", Dome({0.142, 0.11, 0.138}, {0.0, 0.16, -0.01})},
        {kMeshes + "Eye", Ellipsoid({0.02, 0.028, 0.015})},
        {kMeshes + "Brow", Ellipsoid({0.03, 0.008, 0.01})},
        {kMeshes + "Ear", Ellipsoid({0.022, 0.035, 0.02})},
        {kMeshes + "Nose", Ellipsoid({0.02, 0.024, 0.025})},
        {kMeshes + "Mouth", Ellipsoid({0.04, 0.012, 0.01})},
        {kMeshes + "Cap", Dome({0.15, 0.1, 0.15})},
        {kMeshes + "Brim", Ellipsoid({0.11, 0.012, 0.09})},
        {kMeshes + "UpperArm", Limb(kUpperArm, 0.055, 0.045)},
        {kMeshes + "LowerArm", Limb(kLowerArm, 0.045, 0.038)},
        {kMeshes + "Hand", Ellipsoid({0.04, 0.058, 0.03}, {0.0, -0.05, 0.0})},
        {kMeshes + "UpperLeg", Limb(kUpperLeg, 0.075, 0.06)},
        {kMeshes + "LowerLeg", Limb(kLowerLeg, 0.06, 0.048)},
        {kMeshes + "Shoe", Shoe(0.24, 0.11, 0.1)},
    };
}

std::vector<std::pair<std::string, Json>> FigureMaterials() {
    auto colour = [](double r, double g, double b) {
        Json material;
        material["color"] = Json::array({r, g, b, 1});
        return material;
    };
    // The body and hat materials are left out although the figure names them, so writing this list
    // does not touch them.
    return {{kFlesh, colour(0.96, 0.77, 0.62)},
            {kEye, colour(0.1, 0.1, 0.14)},
            {kMouth, colour(0.7, 0.25, 0.25)},
            {kShoe, colour(0.18, 0.18, 0.22)},
            {kHair, colour(0.35, 0.22, 0.12)}};
}

Json FigureBones() {
    // Offsets simply add up, as the trunk has no turn at rest: 0.5 + 0.06 + 0.17 puts the chest at
    // 0.73, and the head 0.27 higher at 1.0. Downwards, 0.5 - 0.03 - 0.3 - 0.29 puts the ankles at
    // -0.12.
    Json pelvis = Part("Pelvis", "Pelvis", kBody, {0.0, kPelvisHeight, 0.0});
    Json spine = Part("Spine", "Waist", kBody, {0.0, 0.06, 0.0});
    Json chest = Part("Chest", "Torso", kBody, {0.0, 0.17, 0.0});
    AddChild(chest, Head());
    AddChild(chest, Arm("Left", -0.215));
    AddChild(chest, Arm("Right", 0.215));
    AddChild(spine, std::move(chest));
    AddChild(pelvis, std::move(spine));
    AddChild(pelvis, Leg("Left", -0.085));
    AddChild(pelvis, Leg("Right", 0.085));
    return pelvis;
}

}  // namespace tools::skater_gen
