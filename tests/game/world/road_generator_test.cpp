/*
 * Checks that a RoadGenerator shows one fixed flat mesh on a display object of its own. Adding the
 * component creates the display object with its mesh filter; the mesh follows during the first
 * Tick, so the tests tick before they read it. The generator's own lists and the mesh it builds
 * are compared with the same tables. Further tests cover the carrier's placement, two generators
 * side by side and a repeated GenerateMesh call.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/road_generator.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

constexpr float kFrame = 1 / 60.f;

// Seen in the xy plane, all at z = 1: a 2 by 2 square from x = 0 to 2, a 1 by 1 square from 2 to 3
// and another 2 by 2 square from 3 to 5. Vertex 3 is a corner shared by the first two, vertex 6 by
// the last two.
const std::vector<Vector3> kExpectedVertices = {
    {0, 0, 1}, {0, 2, 1}, {2, 2, 1}, {2, 0, 1}, {2, 1, 1}, {3, 1, 1}, {3, 0, 1}, {3, 2, 1}, {5, 2, 1}, {5, 0, 1},
};
// Each three indices make a triangle, and their order sets the way it faces. For 0, 1, 2 the edges
// (0, 2, 0) and (2, 2, 0) have the cross product (0, 0, -4), which points to minus z; swapping two
// indices would turn that triangle round.
const std::vector<int32_t> kExpectedTriangles = {0, 1, 2, 0, 2, 3, 3, 4, 5, 6, 3, 5, 6, 7, 8, 8, 9, 6};

// The carrier is placed before the component is added, so it already stands there when the
// generator is created.
RoadGenerator& AddGenerator(engine::Engine& engine, const std::string& name, Vector3 position = Vector3{0.0f}) {
    engine::GameObject& carrier = engine.CreateGameObject(name);
    carrier.transform().SetPosition(position);
    return *carrier.AddComponent<RoadGenerator>();
}

TEST(RoadGeneratorTest, TheMeshIsTheFixedTableOfTenVerticesAndSixTrianglesAllFacingMinusZ) {
    engine::Engine engine;
    engine::LogCapture log;
    RoadGenerator& generator = AddGenerator(engine, "RoadGenerator");
    ASSERT_TRUE(generator.meshFilter);
    EXPECT_FALSE(generator.mesh) << "the mesh is made before the first frame, not at creation";

    engine.Tick(kFrame);
    ASSERT_TRUE(generator.mesh);
    EXPECT_EQ(generator.vertices, kExpectedVertices);
    EXPECT_EQ(generator.triangles, kExpectedTriangles);
    const engine::Mesh& mesh = *generator.mesh;
    EXPECT_EQ(mesh.vertices, kExpectedVertices);
    EXPECT_EQ(mesh.triangles, kExpectedTriangles);
    ASSERT_EQ(mesh.normals.size(), 10u);
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
        SCOPED_TRACE("normal of vertex " + std::to_string(i));
        testing::ExpectNear(mesh.normals[i], {0, 0, -1});
    }
    EXPECT_EQ(generator.meshFilter->sharedMesh, generator.mesh) << "the display object shows this very mesh";
    EXPECT_EQ(generator.meshFilter->mesh(), generator.mesh) << "and it is the display object's own instance";
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST(RoadGeneratorTest, TheDisplayObjectIsAnUnnamedRootAtTheOriginWhereverItsCarrierIs) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        bool parented;
    };
    for (const Case c : {Case{"carrier at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
                         Case{"carrier moved, turned and scaled", {4, -2, 9}, {10, 90, 30}, {3, 2, 0.5f}, false},
                         Case{"carrier below a moved parent", {-7, 1, 3}, {0, 45, 0}, {2, 2, 2}, true}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        engine::GameObject& carrier = engine.CreateGameObject("Carrier");
        if (c.parented) {
            engine::GameObject& parent = engine.CreateGameObject("Parent");
            parent.transform().SetPosition({5, 5, 5});
            carrier.transform().SetParent(&parent.transform(), false);
        }
        carrier.transform().SetPosition(c.position);
        carrier.transform().SetEulerAngles(c.euler);
        carrier.transform().SetLocalScale(c.scale);
        RoadGenerator& generator = *carrier.AddComponent<RoadGenerator>();
        engine.Tick(kFrame);

        ASSERT_TRUE(generator.meshFilter);
        engine::GameObject& display = generator.meshFilter->gameObject();
        EXPECT_NE(&display, &carrier);
        EXPECT_EQ(display.name(), "");
        EXPECT_EQ(display.transform().parent(), nullptr);
        EXPECT_EQ(display.transform().position(), Vector3(0, 0, 0));
        EXPECT_EQ(display.transform().rotation(), engine::Identity());
        EXPECT_EQ(display.transform().localScale(), Vector3(1, 1, 1));
        const auto* renderer = display.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->sharedMaterials.empty()) << "no material: the engine's default look";

        // The Tick after the move gives a display object that followed its carrier frame by frame
        // the chance to show it.
        carrier.transform().SetPosition(c.position + Vector3{10, 0, 0});
        engine.Tick(kFrame);
        EXPECT_EQ(display.transform().position(), Vector3(0, 0, 0)) << "moving the carrier leaves the shape";
    }
}

TEST(RoadGeneratorTest, TwoGeneratorsShowTwoSeparateObjectsWithEqualMeshes) {
    engine::Engine engine;
    RoadGenerator& first = AddGenerator(engine, "First", {1, 0, 0});
    RoadGenerator& second = AddGenerator(engine, "Second", {-1, 0, 0});
    engine.Tick(kFrame);

    ASSERT_TRUE(first.meshFilter);
    ASSERT_TRUE(second.meshFilter);
    EXPECT_NE(&first.meshFilter->gameObject(), &second.meshFilter->gameObject());
    EXPECT_NE(first.mesh, second.mesh) << "each generator makes a mesh of its own";
    EXPECT_EQ(first.mesh->vertices, second.mesh->vertices);
    EXPECT_EQ(first.mesh->triangles, second.mesh->triangles);
    EXPECT_EQ(first.mesh->normals, second.mesh->normals);

    // The carriers have names, so this count leaves them out and finds the display objects: one
    // for each generator, two in all.
    std::size_t unnamedWithFilter = 0;
    for (const auto& root : engine.roots())
        unnamedWithFilter += root->name().empty() && root->GetComponent<engine::MeshFilter>() ? 1 : 0;
    EXPECT_EQ(unnamedWithFilter, 2u);
}

TEST(RoadGeneratorTest, GeneratingAgainGivesTheSameMeshAndNothingChangesItLater) {
    engine::Engine engine;
    RoadGenerator& generator = AddGenerator(engine, "RoadGenerator");
    engine.Tick(kFrame);
    // Both the mesh and the generator's own list are spoiled first, so a GenerateMesh that relied
    // on either one would not bring the table back.
    generator.mesh->vertices[0] = {9, 9, 9};
    generator.vertices.clear();
    generator.GenerateMesh();
    EXPECT_EQ(generator.vertices, kExpectedVertices);
    EXPECT_EQ(generator.mesh->vertices, kExpectedVertices);

    // Taken after the rebuild. A mesh replaced in a later frame would fail the pointer checks even
    // with equal vertices, and one edited in place would fail the last check.
    const auto built = generator.mesh;
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_EQ(generator.mesh, built);
    EXPECT_EQ(generator.meshFilter->sharedMesh, built);
    EXPECT_EQ(built->vertices, kExpectedVertices);
}

}  // namespace
}  // namespace game
