#include "game/world/road_generator.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {
namespace {

// A 2 x 2 square, a 1 x 1 square along its bottom right, another 2 x 2 square beyond it.
const std::vector<engine::Vector3> kVertices = {
    {0, 0, 1}, {0, 2, 1}, {2, 2, 1}, {2, 0, 1}, {2, 1, 1}, {3, 1, 1}, {3, 0, 1}, {3, 2, 1}, {5, 2, 1}, {5, 0, 1},
};
// Every triangle turns clockwise seen from -z, so all of them face -z.
const std::vector<int32_t> kTriangles = {0, 1, 2, 0, 2, 3, 3, 4, 5, 6, 3, 5, 6, 7, 8, 8, 9, 6};

}  // namespace

GK_REGISTER_COMPONENT(RoadGenerator);

// Only for inspection: the field is set at creation, whatever content says.
void RoadGenerator::Describe(engine::TypeBuilder<RoadGenerator>& type) {
    type.Field("meshFilter", &RoadGenerator::meshFilter);
}

void RoadGenerator::Awake() {
    engine::GameObject& display = engine().CreateGameObject("");
    display.transform().SetPosition(engine::Vector3{0.0f});
    display.transform().SetLocalScale(engine::Vector3{1.0f});
    display.transform().SetRotation(engine::Identity());
    meshFilter = engine::RefTo(display.AddComponent<engine::MeshFilter>());
    display.AddComponent<engine::MeshRenderer>();
}

void RoadGenerator::Start() {
    mesh = std::make_shared<engine::Mesh>();
    if (meshFilter) meshFilter->SetMesh(mesh);
    GenerateMesh();
}

void RoadGenerator::GenerateMesh() {
    vertices = kVertices;
    triangles = kTriangles;
    if (!mesh) return;
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    mesh->RecalculateNormals();
}

}  // namespace game
