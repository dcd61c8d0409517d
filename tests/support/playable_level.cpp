/*
 * Writes a small playable level and the templates spawned into it as JSON content. StraightRoad
 * makes the vertices of a road as left and right pairs, RoadMesh joins them into triangles, and
 * WritePlayableLevel stores one mesh per road piece and a level that refers to them.
 * WriteSpawnTemplates writes the player, chest and coin, whose component fields name their own
 * children by path, so names and paths must change together.
 */
#include "tests/support/playable_level.h"

#include <nlohmann/json.hpp>

namespace support {
namespace {

using nlohmann::json;

// Pairs before the first centre point and after the last that WayObject skips.
constexpr int kLeadingPairs = 2;
constexpr int kTrailingPairs = 1;
// Shared by Ragdoll and BonePaths, so every path listed has a bone behind it.
constexpr int kRagdollBones = 2;

json Vec(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// Two triangles between each pair and the next.
json StripTriangles(std::size_t vertexCount) {
    json triangles = json::array();
    // The bound is written as an addition because vertexCount is unsigned: subtracting 3 would
    // wrap for fewer than three vertices. Four vertices give the triangles 0 2 1 and 1 2 3.
    for (std::size_t i = 0; i + 3 < vertexCount; i += 2)
        for (std::size_t index : {i, i + 2, i + 1, i + 1, i + 2, i + 3}) triangles.push_back(index);
    return triangles;
}

json RoadMesh(const std::vector<engine::Vector3>& vertices) {
    json list = json::array();
    for (const engine::Vector3& v : vertices) list.push_back(Vec(v));
    return {{"vertices", list}, {"triangles", StripTriangles(vertices.size())}};
}

json Animator(const std::string& name, bool active = true) {
    return {{"name", name}, {"active", active}, {"components", {{{"type", "Animator"}}}}};
}

json Ragdoll(const std::string& name) {
    json bones = json::array();
    for (int i = 0; i < kRagdollBones; ++i)
        bones.push_back(
            {{"name", "Bone" + std::to_string(i)}, {"components", {{{"type", "Rigidbody"}, {"useGravity", false}}}}});
    return {{"name", name}, {"active", false}, {"children", bones}};
}

json BonePaths(const std::string& ragdoll) {
    json paths = json::array();
    for (int i = 0; i < kRagdollBones; ++i) paths.push_back(ragdoll + "/Bone" + std::to_string(i));
    return paths;
}

json Player() {
    json board = {{"name", "Skate"},
                  {"components",
                   {{{"type", "SkateObject"}, {"particle", "Animated/Skate"}, {"trail", "Animated/Skate/Trail"}},
                    {{"type", "ParticleSystem"}, {"playOnAwake", false}}}},
                  {"children", json::array({{{"name", "Trail"}, {"components", {{{"type", "TrailRenderer"}}}}}})}};
    json animated = Animator("Animated");
    // The explicit array keeps a list of one; plain braces round a single json value may copy that
    // value instead, depending on the compiler.
    animated["children"] = json::array({board});
    return {
        {"name", "Player"},
        {"components",
         {{{"type", "PlayerController"},
           {"dollRB", BonePaths("Ragdoll")},
           {"dollRB2", BonePaths("Ragdoll2")},
           {"characterAC", "Animated"},
           {"animatedBody", "Animated"},
           {"ragdollBody", "Ragdoll"},
           {"ragdollBody2", "Ragdoll2"},
           {"dancerBody", "Dancer"},
           {"danceBody2", "Dancer2"}}}},
        {"children",
         {animated, Ragdoll("Ragdoll"), Ragdoll("Ragdoll2"), Animator("Dancer", false), Animator("Dancer2", false)}}};
}

json Chest() {
    json coin = {{"name", "Coin0"}, {"components", {{{"type", "Rigidbody"}, {"useGravity", false}}}}};
    return {{"name", "Chest"},
            {"components",
             {{{"type", "Animator"}},
              {{"type", "ChestController"}, {"chestAC", ""}, {"chestCoinsRB", json::array({"Coins/Coin0"})}}}},
            {"children", {{{"name", "Lid"}}, {{"name", "Coins"}, {"children", json::array({coin})}}}}};
}

}  // namespace

std::vector<engine::Vector3> StraightRoad(engine::Vector3 from, engine::Vector3 to, int centrePoints, float halfWidth) {
    // Needs at least two centre points, since the first lies on `from` and the last on `to`.
    const engine::Vector3 step = (to - from) / static_cast<float>(centrePoints - 1);
    // `from` and `to` must differ in more than height: otherwise the cross product is zero and
    // cannot be normalised.
    const engine::Vector3 side = glm::normalize(glm::cross(engine::kUp, to - from)) * halfWidth;
    std::vector<engine::Vector3> vertices;
    // Runs past both ends, so there are three more pairs than centre points: 17 points give 20
    // pairs, or 40 vertices. Over a length of 40 the step is then 2.5, with pairs from -5 to 42.5.
    for (int pair = -kLeadingPairs; pair < centrePoints + kTrailingPairs; ++pair) {
        const engine::Vector3 centre = from + step * static_cast<float>(pair);
        vertices.push_back(centre + side);
        vertices.push_back(centre - side);
    }
    return vertices;
}

std::vector<RoadPiece> FortyVertexRoads() {
    // The second piece begins 4 units beyond the first one's end and drifts 1.25 sideways, so the
    // two are neither joined nor quite parallel.
    return {{"Road1", StraightRoad({0, 0, 0}, {0, 0, 40})}, {"Road2", StraightRoad({0, 0, 44}, {1.25f, 0, 84})}};
}

void WritePlayableLevel(const TempContent& content, const std::string& name, const LevelLayout& layout) {
    json start = {{"name", layout.startPointName}, {"position", Vec(layout.startPoint)}};
    if (layout.startPointHasPathGetter) start["components"] = json::array({{{"type", "PathGetter"}}});
    json children = json::array();
    for (const RoadPiece& road : layout.roads) {
        // The level's name is part of the mesh path, so levels with equally named pieces do not
        // overwrite each other's meshes.
        const std::string mesh = "Meshes/Levels/" + name + "/" + road.name;
        content.Write(mesh, RoadMesh(road.vertices));
        children.push_back({{"name", road.name},
                            {"components", {{{"type", "MeshFilter"}, {"sharedMesh", mesh}}, {{"type", "WayObject"}}}}});
    }
    // After the pieces: a PathGetter of the template's own finds them built.
    children.push_back(start);
    // Without a chest point the level simply has no such child.
    if (layout.chestPoint)
        children.push_back({{"name", "ChestPoint"},
                            {"position", Vec(layout.chestPoint->position)},
                            {"rotation", Vec(layout.chestPoint->euler)}});
    content.Write("Levels/" + name, json{{"name", name}, {"children", children}});
}

void WriteSpawnTemplates(const TempContent& content) {
    content.Write("Player/Player", Player());
    content.Write("Chest", Chest());
    content.Write("Coin", json{{"name", "Coin"}});
}

}  // namespace support
