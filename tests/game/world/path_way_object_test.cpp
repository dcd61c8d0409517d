/*
 * Checks how a WayObject turns the mesh of a road piece into centre points and a path.
 * AddRawRoadPiece puts a mesh filter and then the WayObject on a new object, and the tests read
 * the result straight after, without ticking the engine. Vertices are read as pairs across the
 * road: the first two pairs give no point, and a later pair gives one when at least one more
 * vertex follows it. Two points are the least that make a path; with fewer, the piece logs an
 * error and leaves the path empty.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "game/world/way_object.h"
#include "tests/game/world/road_pieces.h"

namespace game {
namespace {

using engine::Vector3;
using testing::AddRawRoadPiece;

// The placed case turns its points in float arithmetic, so they can miss the round expected values
// by a little.
constexpr float kTolerance = 1e-4f;

// Vertex i lies on the left or right edge at a height and depth that tell which pair it is in.
std::vector<Vector3> NumberedVertices(std::size_t count) {
    // With i = 4 and 5 this gives (1, 2, 4) and (-1, 2.5, 5), whose midpoint is (0, 2.25, 4.5). An
    // odd count leaves the last vertex without a partner.
    std::vector<Vector3> vertices;
    for (std::size_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        vertices.push_back({i % 2 == 0 ? 1.0f : -1.0f, f * 0.5f, f});
    }
    return vertices;
}

// FindByPath gives back one object, so counting roots by name is what shows a duplicate container.
std::size_t CountRoots(const engine::Engine& engine, const std::string& name) {
    std::size_t count = 0;
    for (const auto& root : engine.roots()) count += root->name() == name ? 1 : 0;
    return count;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(WayObjectTest, CentrePointsAreTheMidpointsOfThePairsFromTheThirdOnInWorldSpace) {
    struct Case {
        std::size_t vertexCount;
        bool placed;  // moved, turned a quarter right and doubled in size
        std::vector<Vector3> expected;
    };
    // Pair (4, 5) has its midpoint at (0, 2.25, 4.5), (6, 7) at (0, 3.25, 6.5), (8, 9) at (0, 4.25, 8.5).
    // Placed: (x, y, z) goes to (5 + 2z, 1 + 2y, -2 - 2x).
    const std::vector<Case> cases = {
        {9, false, {{0, 2.25f, 4.5f}, {0, 3.25f, 6.5f}}},
        {10, false, {{0, 2.25f, 4.5f}, {0, 3.25f, 6.5f}}},
        {11, false, {{0, 2.25f, 4.5f}, {0, 3.25f, 6.5f}, {0, 4.25f, 8.5f}}},
        {12, false, {{0, 2.25f, 4.5f}, {0, 3.25f, 6.5f}, {0, 4.25f, 8.5f}}},
        {11, true, {{14, 5.5f, -2}, {18, 7.5f, -2}, {22, 9.5f, -2}}},
    };
    // The counts lie on both sides of the step where a point is added: pair (8, 9) has no vertex
    // after it when there are 10 and one when there are 11, so the third point appears at 11. In
    // the placed case (0, 2.25, 4.5) doubles to (0, 4.5, 9), turns to (9, 4.5, 0) and moves to
    // (14, 5.5, -2).
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertexCount) + (c.placed ? " vertices, placed" : " vertices"));
        engine::Engine engine;
        WayObject& way = c.placed ? AddRawRoadPiece(engine, "Road", NumberedVertices(c.vertexCount), {5, 1, -2},
                                                    engine::Euler({0, 90, 0}), Vector3{2.0f})
                                  : AddRawRoadPiece(engine, "Road", NumberedVertices(c.vertexCount));
        EXPECT_EQ(way.vertices, NumberedVertices(c.vertexCount)) << "vertices stay local, in stored order";
        ASSERT_EQ(way.points.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) ExpectNear(way.points[i], c.expected[i]);
    }
}

TEST(WayObjectTest, ThePiecesPathRunsFromItsFirstCentrePointToItsLastOverAContainerAtTheOrigin) {
    engine::Engine engine;
    engine::LogCapture log;
    WayObject& way = AddRawRoadPiece(engine, "Road", NumberedVertices(11), {3, 0, 7});

    ASSERT_TRUE(way.path);
    EXPECT_EQ(way.path->GetPoint(0), way.points.front());
    EXPECT_EQ(way.path->GetPoint(way.path->NumPoints() - 1), way.points.back());

    ASSERT_EQ(CountRoots(engine, "Path Container"), 1u);
    const engine::GameObject* container = engine.FindByPath("Path Container");
    ASSERT_NE(container, nullptr);
    // The piece stands at (3, 0, 7) while the container must keep an identity pose, so a container
    // that took over the piece's placement would show here.
    EXPECT_EQ(container->transform().parent(), nullptr);
    EXPECT_EQ(container->transform().position(), Vector3{0.0f});
    EXPECT_EQ(container->transform().rotation(), engine::Identity());
    EXPECT_EQ(container->transform().localScale(), Vector3{1.0f});
    EXPECT_TRUE(container->components().empty());

    const engine::Transform* anchor = way.transform().Find("parent");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->localPosition(), Vector3{0.0f});
    EXPECT_EQ(anchor->localRotation(), engine::Identity());
    EXPECT_TRUE(anchor->gameObject().components().empty());
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST(WayObjectTest, ReadsItsOwnCopyOfTheMesh) {
    engine::Engine engine;
    WayObject& way = AddRawRoadPiece(engine, "Road", NumberedVertices(9));
    const auto* filter = way.GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(way.mesh);
    EXPECT_EQ(way.mesh, filter->sharedMesh) << "the filter's own instance";

    engine::GameObject& second = engine.CreateGameObject("Second");
    // The test keeps its own pointer to the asset, so the mesh has a second owner when the
    // WayObject reads it.
    auto asset = std::make_shared<engine::Mesh>();
    asset->vertices = NumberedVertices(9);
    second.AddComponent<engine::MeshFilter>()->sharedMesh = asset;
    WayObject& other = *second.AddComponent<WayObject>();
    EXPECT_NE(other.mesh, asset) << "a shared asset is copied, not taken";
    EXPECT_EQ(other.vertices, asset->vertices);
}

TEST(WayObjectTest, AMeshTooSmallForTwoCentrePointsGivesNoPathAndNamesThePiece) {
    struct Case {
        std::size_t vertexCount;
        std::size_t centrePoints;
    };
    // Eight vertices stop just short: pair (4, 5) counts, but (6, 7) has nothing after it. Six
    // leave (4, 5) itself last, and zero checks that an empty mesh ends in the same message.
    for (const Case c : {Case{8, 1}, Case{6, 0}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.vertexCount) + " vertices");
        engine::Engine engine;
        engine::LogCapture log;
        WayObject& way = AddRawRoadPiece(engine, "Short", NumberedVertices(c.vertexCount));
        EXPECT_EQ(way.points.size(), c.centrePoints);
        EXPECT_FALSE(way.path);
        EXPECT_EQ(CountRoots(engine, "Path Container"), 0u);
        // Asserted, because lines().front() below needs at least one line.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(log.lines().front().text, "Road piece \"Short\" has " + std::to_string(c.vertexCount) +
                                                " vertices; a road mesh needs at least 9 to give a path");
    }
}

TEST(WayObjectTest, APieceWithoutAMeshFilterSaysSo) {
    engine::Engine engine;
    engine::LogCapture log;
    WayObject& way = *engine.CreateGameObject("Bare").AddComponent<WayObject>();
    EXPECT_FALSE(way.path);
    EXPECT_TRUE(way.points.empty());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.lines().front().text, "Road piece \"Bare\" has no MeshFilter; it cannot give a path");
}

}  // namespace
}  // namespace game
