#pragma once
// Road pieces built in code: an object with a mesh filter whose mesh lists vertex pairs across
// the road, and the WayObject that reads it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/world/way_object.h"

namespace game::testing {

// Where the pairs that never make a centre point lie: far off, so using one shows.
inline const engine::Vector3 kUnusedVertex{1000.0f, 1000.0f, 1000.0f};

// A piece with exactly these mesh vertices (in the piece's local space).
inline WayObject& AddRawRoadPiece(engine::Engine& engine, const std::string& name,
                                  std::vector<engine::Vector3> vertices,
                                  engine::Vector3 position = engine::Vector3{0.0f},
                                  engine::Quaternion rotation = engine::Identity(),
                                  engine::Vector3 scale = engine::Vector3{1.0f}) {
    engine::GameObject& piece = engine.CreateGameObject(name);
    piece.transform().SetPosition(position);
    piece.transform().SetRotation(rotation);
    piece.transform().SetLocalScale(scale);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    mesh->vertices = std::move(vertices);
    piece.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    return *piece.AddComponent<WayObject>();
}

// A piece at the origin whose centre line runs through `centre` (two pairs before it and one
// after it that make no centre point), the road `halfWidth` to each side along x.
inline WayObject& AddRoadPiece(engine::Engine& engine, const std::string& name,
                               const std::vector<engine::Vector3>& centre, float halfWidth = 1.0f) {
    std::vector<engine::Vector3> vertices(4, kUnusedVertex);
    for (const engine::Vector3& c : centre) {
        vertices.push_back(c + engine::Vector3{halfWidth, 0.0f, 0.0f});
        vertices.push_back(c - engine::Vector3{halfWidth, 0.0f, 0.0f});
    }
    vertices.insert(vertices.end(), 2, kUnusedVertex);
    return AddRawRoadPiece(engine, name, std::move(vertices));
}

// Centre points from `from` to `to`, `count` of them evenly spaced.
inline std::vector<engine::Vector3> Line(engine::Vector3 from, engine::Vector3 to, int count) {
    std::vector<engine::Vector3> points;
    for (int i = 0; i < count; ++i)
        points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(count - 1)));
    return points;
}

// Every sampled vertex of a path, vertex 0 first.
inline std::vector<engine::Vector3> Vertices(const platform::bezier::VertexPath& path) {
    std::vector<engine::Vector3> vertices;
    for (std::size_t i = 0; i < path.NumPoints(); ++i) vertices.push_back(path.GetPoint(i));
    return vertices;
}

}  // namespace game::testing
