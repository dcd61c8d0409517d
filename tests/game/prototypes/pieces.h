#pragma once
// Pieces for the trial followers, built in code and laid out in world space: path components and
// road pieces whose objects stand where a test puts them, whatever their paths' shape.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/prototypes/test2.h"
#include "game/prototypes/test4.h"
#include "game/world/way_object.h"
#include "platform/bezier/path_creator.h"
#include "tests/game/world/road_pieces.h"

namespace game::testing {

// A path component on an object at `position` whose path runs through `through` (world space).
inline platform::bezier::PathCreator& AddPathComponent(engine::Engine& engine, const std::string& name,
                                                       engine::Vector3 position,
                                                       const std::vector<engine::Vector3>& through) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().SetPosition(position);
    // The points must be there before its creation step builds the path.
    engine.BeginCreationBatch();
    auto* creator = object.AddComponent<platform::bezier::PathCreator>();
    for (const engine::Vector3& p : through) creator->points.push_back(p - position);
    engine.EndCreationBatch();
    return *creator;
}

// A road piece on an object at `position` whose centre line runs through `centre` (world space).
inline WayObject& AddPlacedRoadPiece(engine::Engine& engine, const std::string& name, engine::Vector3 position,
                                     const std::vector<engine::Vector3>& centre) {
    std::vector<engine::Vector3> vertices(4, kUnusedVertex);
    for (const engine::Vector3& c : centre) {
        vertices.push_back(c - position + engine::Vector3{1.0f, 0.0f, 0.0f});
        vertices.push_back(c - position - engine::Vector3{1.0f, 0.0f, 0.0f});
    }
    vertices.insert(vertices.end(), 2, kUnusedVertex);
    return AddRawRoadPiece(engine, name, std::move(vertices), position);
}

// The two kinds of follower, each with the pieces it chains.
struct PathComponentChain {
    using Follower = test2;
    using Piece = platform::bezier::PathCreator;
    static constexpr const char* kFollowerName = "test2";
    static constexpr const char* kPieceKind = "path component";
    static Piece& Add(engine::Engine& engine, const std::string& name, engine::Vector3 position,
                      const std::vector<engine::Vector3>& through) {
        return AddPathComponent(engine, name, position, through);
    }
    static std::vector<engine::Vector3> VerticesOf(Piece& piece) { return Vertices(*piece.path()); }
};

struct RoadPieceChain {
    using Follower = test4;
    using Piece = WayObject;
    static constexpr const char* kFollowerName = "test4";
    static constexpr const char* kPieceKind = "road piece";
    static Piece& Add(engine::Engine& engine, const std::string& name, engine::Vector3 position,
                      const std::vector<engine::Vector3>& through) {
        return AddPlacedRoadPiece(engine, name, position, through);
    }
    static std::vector<engine::Vector3> VerticesOf(Piece& piece) { return Vertices(*piece.path); }
};

// Frame durations that do and do not divide the physics step.
inline const std::vector<float> kFrameDurations = {1 / 30.f, 0.02f, 1 / 60.f, 1 / 120.f, 0.05f, 0.1f, 0.25f};

// Ticks whole frames of `dt` for `seconds` of game time.
inline void RunFor(engine::Engine& engine, float seconds, float dt) {
    const auto frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
}

}  // namespace game::testing
