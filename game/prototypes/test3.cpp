/*
 * Builds a path from the object's mesh as it wakes. Awake copies the vertices, CreateSpheres turns
 * them into centre points and GeneratePath builds the path from those, so the order matters: each
 * step reads what the one before it stored.
 */
#include "game/prototypes/test3.h"

#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "game/world/sampled_path.h"

namespace game {
namespace {

// Two pairs make the two centre points a path needs at least.
constexpr std::size_t kMinVertices = 4;

}  // namespace

GK_REGISTER_COMPONENT(test3);

void test3::Describe(engine::TypeBuilder<test3>&) {}

void test3::Awake() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error("test3 on \"" + gameObject().name() + "\" has no MeshFilter; it cannot give a path");
        return;
    }
    mesh = filter->mesh();
    vertices = mesh->vertices;
    CreateSpheres();
    path = GeneratePath();
    if (!path)
        engine::Log::Error("test3 on \"" + gameObject().name() + "\" has " + std::to_string(vertices.size()) +
                           " vertices; it needs at least " + std::to_string(kMinVertices) + " to give a path");
}

// Appends to points without clearing them, so it counts on running once.
void test3::CreateSpheres() {
    engine::GameObject& anchor = engine().CreateGameObject("parent", &transform());
    anchor.transform().SetLocalPosition(engine::Vector3{0.0f});
    anchor.transform().SetLocalRotation(engine::Identity());

    const engine::Matrix4 toWorld = transform().localToWorldMatrix();
    // Testing i + 1 keeps the pair in range and copes with an empty list: five vertices give pairs
    // (0, 1) and (2, 3), none give no points.
    for (std::size_t i = 0; i + 1 < vertices.size(); i += 2)
        points.push_back(
            (engine::TransformPoint(toWorld, vertices[i]) + engine::TransformPoint(toWorld, vertices[i + 1])) / 2.0f);
}

std::shared_ptr<const platform::bezier::VertexPath> test3::GeneratePath() {
    return BuildSampledPath(engine(), points, "Path Container");
}

}  // namespace game
