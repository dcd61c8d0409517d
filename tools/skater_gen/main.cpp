// skater_gen: writes the skater's meshes (content/Meshes/Skater/), his own materials, his clips
// (content/Animations/Skater/) and his bodies: the riding, the two dancing and the two ragdoll
// bodies of content/Player/Player.json and the preview dancer of the new-dance offer in
// content/Scenes/Main.json. The same files every run.
//
//   skater_gen [--content DIR]

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/level_gen/mesh_out.h"
#include "tools/skater_gen/figure.h"
#include "tools/skater_gen/moves.h"
#include "tools/skater_gen/ragdoll.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::skater_gen;
using tools::level_gen::Component;
using tools::level_gen::Num;
using tools::level_gen::Vec;
using tools::level_gen::WriteJsonFile;
using tools::level_gen::WriteMeshFile;

constexpr float kSwitchFade = 0.2f;
const std::string kClips = "Animations/Skater/";

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

Json Transition(const std::string& from, const std::string& to, const std::string& boolName, bool value) {
    Json t;
    t["from"] = from;
    t["to"] = to;
    t["bool"] = boolName;
    t["value"] = value;
    t["duration"] = Num(kSwitchFade);
    return t;
}

Json Motion(const std::string& state, const std::string& clip) {
    Json m;
    m["state"] = state;
    m["clip"] = kClips + clip;
    return m;
}

// On the board: standing until the first push, the kick-off, riding while the finger is down.
Json RiderAnimator() {
    Json animator = Component("Animator");
    animator["states"] = Json::array({"Stand", "RunStart", "Ride", "Stopped"});
    animator["transitions"] = Json::array(
        {Transition("Stand", "RunStart", "isMove", true), Transition("RunStart", "Stopped", "isMove", false),
         Transition("Ride", "Stopped", "isMove", false), Transition("Stopped", "Ride", "isMove", true)});
    Json kickOff = Motion("RunStart", "RunStart");
    kickOff["then"] = "Ride";
    animator["motions"] =
        Json::array({Motion("Stand", "Stand"), kickOff, Motion("Ride", "Ride"), Motion("Stopped", "Stand")});
    return animator;
}

// Idle until "isDance" + n starts dance n; a dance past the last clip plays the last one.
Json DancerAnimator(int first, int last, int lastWithAClip) {
    Json animator = Component("Animator");
    Json states = Json::array({"Idle"}), transitions = Json::array(), motions = Json::array({Motion("Idle", "Idle")});
    for (int n = first; n <= last; ++n) {
        const std::string state = "Dance" + std::to_string(n);
        states.push_back(state);
        Json t;
        t["from"] = "Any";
        t["to"] = state;
        t["trigger"] = "isDance" + std::to_string(n);
        t["duration"] = Num(kSwitchFade);
        transitions.push_back(std::move(t));
        motions.push_back(Motion(state, "Dance" + std::to_string(std::min(n, lastWithAClip))));
    }
    animator["states"] = std::move(states);
    animator["transitions"] = std::move(transitions);
    animator["motions"] = std::move(motions);
    return animator;
}

// Gives an object the figure as its only child and `animator` in place of its Animator.
void Dress(Json& object, Json animator) {
    Json components = Json::array();
    for (Json& component : object["components"])
        if (component["type"] != "Animator") components.push_back(std::move(component));
    components.push_back(std::move(animator));
    object["components"] = std::move(components);
    object["children"] = Json::array({FigureBones()});
}

Json* Child(Json& object, std::string_view name) {
    for (Json& child : object["children"])
        if (child["name"] == name) return &child;
    throw std::runtime_error("no object \"" + std::string(name) + "\" under \"" + object["name"].get<std::string>() +
                             "\"");
}

void WritePlayer(const fs::path& content) {
    const fs::path file = content / "Player/Player.json";
    Json player = ReadJson(file);
    Dress(*Child(player, "AnimatedBody"), RiderAnimator());
    // Dance 8 is never unlocked (the last offer unlocks dance 7); its state is there for a
    // stored index from an older build and plays the last dance.
    Dress(*Child(player, "DancerBody"), DancerAnimator(1, 4, kDances));
    Dress(*Child(player, "DanceBody2"), DancerAnimator(5, 8, kDances));
    for (const char* ragdoll : {"RagdollBody", "RagdollBody2"}) *Child(player, ragdoll) = Ragdoll(ragdoll);
    WriteJsonFile(file, player);
}

// The offer's preview: the dancer in a 3D view of its own inside the panel.
void WriteDancePreview(const fs::path& content) {
    const fs::path file = content / "Scenes/Main.json";
    Json scene = ReadJson(file);
    Json* canvas = nullptr;
    for (Json& root : scene["objects"])
        if (root["name"] == "Canvas") canvas = &root;
    if (!canvas) throw std::runtime_error(file.string() + ": no Canvas");
    Json& dancer = *Child(*Child(*Child(*canvas, "SuccessPanel"), "GetDancePanel"), "Dancer");
    Json components = Json::array();
    for (Json& component : dancer["components"]) {
        if (component["type"] == "Image" || component["type"] == "ModelViewport") continue;
        if (component["type"] == "RectTransform") {
            component["anchoredPosition"] = Vec(glm::dvec2{0.0, 35.0});
            component["sizeDelta"] = Vec(glm::dvec2{380.0, 280.0});
        }
        components.push_back(std::move(component));
    }
    Json view = Component("ModelViewport");
    view["eye"] = Vec(glm::dvec3{0.0, 0.95, 3.6});
    view["target"] = Vec(glm::dvec3{0.0, 0.68, 0.0});
    view["fieldOfView"] = Num(30.0);
    components.push_back(std::move(view));
    dancer["components"] = std::move(components);
    Dress(dancer, DancerAnimator(5, 7, kDances));
    std::ofstream(file) << scene.dump(1) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content = fs::path(GK_SOURCE_DIR) / "content";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::cerr << "usage: skater_gen [--content DIR]\n";
            return 2;
        }
    }
    try {
        fs::remove_all(content / "Meshes/Skater");
        fs::remove_all(content / kClips);
        for (const auto& [path, mesh] : FigureMeshes()) WriteMeshFile(content, path, mesh);
        for (const auto& [path, material] : FigureMaterials()) WriteJsonFile(content / (path + ".json"), material);
        for (const auto& [path, clip] : SkaterClips()) WriteJsonFile(content / (path + ".json"), clip);
        WritePlayer(content);
        WriteDancePreview(content);
    } catch (const std::exception& e) {
        std::cerr << "skater_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
