/*
 * Turns a road piece's mesh into a centre line and a sampled path when the piece awakes. Awake
 * copies the vertices, CreateSpheres averages them pairwise into points, and GeneratePath builds
 * the path from those points, so each step depends on the one before.
 */
#include "game/world/way_object.h"

#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "game/world/sampled_path.h"

namespace game {
namespace {

// Fewer vertices leave fewer than two centre points, and no path runs through one point.
constexpr std::size_t kMinRoadVertices = 9;
constexpr std::size_t kFirstCentreVertex = 4;

}  // namespace

GK_REGISTER_COMPONENT(WayObject);

void WayObject::Describe(engine::TypeBuilder<WayObject>&) {}

void WayObject::Awake() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error("Road piece \"" + gameObject().name() + "\" has no MeshFilter; it cannot give a path");
        return;
    }
    mesh = filter->mesh();
    vertices = mesh->vertices;
    CreateSpheres();
    path = GeneratePath();
    if (!path)
        engine::Log::Error("Road piece \"" + gameObject().name() + "\" has " + std::to_string(vertices.size()) +
                           " vertices; a road mesh needs at least " + std::to_string(kMinRoadVertices) +
                           " to give a path");
}

void WayObject::CreateSpheres() {
    engine::GameObject& anchor = engine().CreateGameObject("parent", &transform());
    anchor.transform().SetLocalPosition(engine::Vector3{0.0f});
    anchor.transform().SetLocalRotation(engine::Identity());

    // Read once, so the points and the path keep the piece's placement at Awake and do not follow
    // later moves.
    const engine::Matrix4 toWorld = transform().localToWorldMatrix();
    // With 8 vertices only i = 4 passes, giving one point; with 9, i = 4 and i = 6 pass, giving
    // two. Adding to i, not subtracting from the unsigned size, avoids wrap-around on a tiny mesh.
    for (std::size_t i = kFirstCentreVertex; i + 2 < vertices.size(); i += 2)
        points.push_back(
            (engine::TransformPoint(toWorld, vertices[i]) + engine::TransformPoint(toWorld, vertices[i + 1])) / 2.0f);
}

std::shared_ptr<const platform::bezier::VertexPath> WayObject::GeneratePath() {
    return BuildSampledPath(engine(), points, "Path Container");
}

}  // namespace game
