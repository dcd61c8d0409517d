// test3: a road piece that takes every vertex pair of its mesh, the first two included.

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/prototypes/test3.h"
#include "game/world/way_object.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

// Vertex i on the right or left edge at a height and depth that tell which pair it is in.
std::vector<Vector3> NumberedVertices(std::size_t count) {
    std::vector<Vector3> vertices;
    for (std::size_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        // Even vertices lie at x = 1 and odd ones at x = -1, so a pair's midpoint has x = 0.
        // Vertices 2 and 3 are (1, 1, 2) and (-1, 1.5, 3), midpoint (0, 1.25, 2.5).
        vertices.push_back({i % 2 == 0 ? 1.0f : -1.0f, f * 0.5f, f});
    }
    return vertices;
}

// Position and mesh are in place before the caller adds the component under test. That order
// matters: the tests here never tick the engine and read points and path straight after
// AddComponent.
engine::GameObject& AddMeshObject(engine::Engine& engine, const std::string& name, std::vector<Vector3> vertices,
                                  Vector3 position = Vector3{0.0f}) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().SetPosition(position);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = std::move(vertices);
    object.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    return object;
}

// Counts matches, since a lookup by path could show that a root exists but not that there is
// exactly one, or none.
std::size_t CountRoots(const engine::Engine& engine, const std::string& name) {
    std::size_t count = 0;
    for (const auto& root : engine.roots()) count += root->name() == name ? 1 : 0;
    return count;
}

// The five-vertex case expects the same two points as the four-vertex one: the unpaired last
// vertex is ignored. The last case moves the object to (3, -1, 7), which turns the first midpoint
// (0, 0.25, 0.5) into (3, -0.75, 7.5).
TEST(test3Test, CentrePointsAreTheMidpointsOfEveryPairInWorldSpace) {
    struct Case {
        std::size_t vertexCount;
        Vector3 position;
        std::vector<Vector3> expected;
    };
    // Pair (0, 1) has its midpoint at (0, 0.25, 0.5), (2, 3) at (0, 1.25, 2.5), (4, 5) at (0, 2.25, 4.5).
    const std::vector<Case> cases = {
        {4, {0, 0, 0}, {{0, 0.25f, 0.5f}, {0, 1.25f, 2.5f}}},
        {5, {0, 0, 0}, {{0, 0.25f, 0.5f}, {0, 1.25f, 2.5f}}},
        {6, {0, 0, 0}, {{0, 0.25f, 0.5f}, {0, 1.25f, 2.5f}, {0, 2.25f, 4.5f}}},
        {4, {3, -1, 7}, {{3, -0.75f, 7.5f}, {3, 0.25f, 9.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertexCount) + " vertices");
        engine::Engine engine;
        // A fresh log for each case, so a complaint is reported under the vertex count that caused
        // it.
        engine::LogCapture log;
        test3& piece =
            *AddMeshObject(engine, "Trial", NumberedVertices(c.vertexCount), c.position).AddComponent<test3>();
        EXPECT_EQ(piece.vertices, NumberedVertices(c.vertexCount)) << "vertices stay local, in stored order";
        ASSERT_EQ(piece.points.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) testing::ExpectNear(piece.points[i], c.expected[i]);
        ASSERT_TRUE(piece.path);
        // The path has to begin and end exactly on the first and last centre points, hence
        // equality without a tolerance.
        EXPECT_EQ(piece.path->GetPoint(0), piece.points.front());
        EXPECT_EQ(piece.path->GetPoint(piece.path->NumPoints() - 1), piece.points.back());
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
    }
}

// Pins the difference between the two components on identical meshes: test3 uses pairs (0, 1) and
// (2, 3), while WayObject takes no point from them and so has no path.
TEST(test3Test, AFourVertexMeshGivesTwoCentrePointsWhereARoadPieceGivesNone) {
    engine::Engine engine;
    engine::LogCapture log;
    test3& trial = *AddMeshObject(engine, "Trial", NumberedVertices(4)).AddComponent<test3>();
    WayObject& road = *AddMeshObject(engine, "Road", NumberedVertices(4)).AddComponent<WayObject>();

    EXPECT_EQ(trial.points.size(), 2u);
    EXPECT_TRUE(trial.path);
    EXPECT_TRUE(road.points.empty());
    EXPECT_FALSE(road.path);
}

TEST(test3Test, LeavesAnEmptyChildNamedParentAndAPathContainerAtTheOrigin) {
    engine::Engine engine;
    // The object stands off the origin on purpose. Only then does the container's world position
    // of zero show that it did not take over the object's position.
    engine::GameObject& object = AddMeshObject(engine, "Trial", NumberedVertices(6), {2, 0, 1});
    object.AddComponent<test3>();

    engine::Transform* anchor = object.transform().Find("parent");
    ASSERT_NE(anchor, nullptr);
    // Checked in local space: the child sits exactly on its parent, with no turn of its own.
    EXPECT_EQ(anchor->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(anchor->localRotation(), engine::Identity());
    EXPECT_TRUE(anchor->gameObject().components().empty());
    EXPECT_EQ(anchor->childCount(), 0u);

    // The container is a root of the scene and not a child of the piece, and one piece leaves just
    // one.
    ASSERT_EQ(CountRoots(engine, "Path Container"), 1u);
    const engine::GameObject* container = engine.FindByPath("Path Container");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->transform().position(), Vector3(0, 0, 0));
}

TEST(test3Test, AMeshOfFewerThanFourVerticesOrNoMeshFilterGivesNoPathAndSaysWhy) {
    engine::Engine engine;
    engine::LogCapture log;
    // Vertices 0 and 1 form the only pair and vertex 2 is left over. The single centre point is
    // still stored, but one point makes no path.
    test3& small = *AddMeshObject(engine, "Small", NumberedVertices(3)).AddComponent<test3>();
    EXPECT_EQ(small.points.size(), 1u);
    EXPECT_FALSE(small.path);
    // A piece that fails must not leave a container behind.
    EXPECT_EQ(CountRoots(engine, "Path Container"), 0u);

    test3& bare = *engine.CreateGameObject("Bare").AddComponent<test3>();
    EXPECT_FALSE(bare.path);
    // The whole list is compared, so the messages must come in the order the components were
    // added, with nothing else logged.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "test3 on \"Small\" has 3 vertices; it needs at least 4 to give a path",
                               "test3 on \"Bare\" has no MeshFilter; it cannot give a path",
                           }));
}

}  // namespace
}  // namespace game
