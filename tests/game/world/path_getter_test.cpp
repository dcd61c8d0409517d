/*
 * Checks how a PathGetter joins the level's road pieces into one main path. Beginning at its own
 * position it takes the nearest piece, reverses that piece if its far end is the closer one, and
 * goes on from the last point reached until no piece is left. All of this happens while the
 * component is being added, so a test has to create its pieces and place the start object first.
 * Results are read without a tick and compared exactly with the vertices of the pieces' own paths.
 */
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/gizmos.h"
#include "engine/core/log.h"
#include "game/world/path_getter.h"
#include "game/world/way_object.h"
#include "tests/game/world/road_pieces.h"

namespace game {
namespace {

using engine::Vector3;
using testing::AddRoadPiece;
using testing::Vertices;

// Centre points from z0 to z1 swaying left and right, so the piece's path has many vertices.
std::vector<Vector3> Sway(float z0, float z1) {
    // Sway(0, 20) gives x = 0, 1.5, 0, -1.5, 0 at z = 0, 5, 10, 15, 20. Both ends lie on x = 0,
    // which keeps distances between pieces easy to work out, and z1 may be below z0 for a piece
    // that runs backwards.
    std::vector<Vector3> points;
    for (int i = 0; i < 5; ++i) {
        const float x = (i % 2 == 0) ? 0.0f : (i == 1 ? 1.5f : -1.5f);
        points.push_back({x, 0.0f, z0 + (z1 - z0) * static_cast<float>(i) / 4.0f});
    }
    return points;
}

std::vector<Vector3> Reversed(std::vector<Vector3> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// Keeps every point, including any repeated where two parts meet.
std::vector<Vector3> Concat(std::initializer_list<std::vector<Vector3>> parts) {
    std::vector<Vector3> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PathGetterTest : public ::testing::Test {
protected:
    PathGetter& AddStart(Vector3 position, const std::string& name = "StartPoint") {
        engine::GameObject& start = engine.CreateGameObject(name);
        // The position must be set before the component is added, because adding it already
        // measures from here and builds the path.
        start.transform().SetPosition(position);
        return *start.AddComponent<PathGetter>();
    }

    WayObject& Piece(const std::string& name, const std::vector<Vector3>& centre) {
        return AddRoadPiece(engine, name, centre);
    }

    [[nodiscard]] std::size_t CountRoots(const std::string& name) const {
        std::size_t count = 0;
        for (const auto& root : engine.roots()) count += root->name() == name ? 1 : 0;
        return count;
    }

    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(PathGetterTest, ASinglePieceIsReversedWhenItsLastCentrePointIsNearerTheStart) {
    struct Case {
        const char* name;
        Vector3 start;
        bool reversed;
    };
    for (const Case c : {Case{"start before the first point", {0, 0, -3}, false},
                         Case{"start beyond the last point", {0, 0, 23}, true}}) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the previous piece and start object out of the chain.
        engine::Engine fresh;
        WayObject& piece = AddRoadPiece(fresh, "Road", Sway(0, 20));
        engine::GameObject& start = fresh.CreateGameObject("StartPoint");
        start.transform().SetPosition(c.start);
        PathGetter& getter = *start.AddComponent<PathGetter>();

        const std::vector<Vector3> own = Vertices(*piece.path);
        // From z = -3 the ends are 3 and 23 away, so the order stays; from z = 23 they are 23 and
        // 3 away, so it is reversed.
        EXPECT_EQ(getter.points, c.reversed ? Reversed(own) : own);
        ASSERT_TRUE(getter.HasMainPath());
        EXPECT_EQ(getter.mainPath->GetPoint(0), getter.points.front());
        EXPECT_EQ(getter.mainPath->GetPoint(getter.mainPath->NumPoints() - 1), getter.points.back());
        // Pieces leave `paths` as they are chained, and `currentPath` is left on the last one
        // taken.
        EXPECT_TRUE(getter.paths.empty());
        EXPECT_EQ(getter.currentPath.get(), &piece);
        EXPECT_EQ(PathGetter::instance.get(), &getter);
    }
}

TEST_F(PathGetterTest, PiecesInMixedOrderChainFromTheStartWithABackwardsPieceReversed) {
    // Listed far piece first; the middle one's vertices run against the direction of travel.
    WayObject& far = Piece("Far", Sway(44, 64));
    WayObject& near = Piece("Near", Sway(0, 20));
    WayObject& backwards = Piece("Backwards", Reversed(Sway(22, 42)));
    PathGetter& getter = AddStart({0, 0, -2});

    // From z = -2 the nearest end is Near's at 0. Near ends at 20, where Backwards is closest by
    // its last point at 22, so it is reversed and ends at 42, two short of Far's first point at
    // 44.
    EXPECT_EQ(getter.points, Concat({Vertices(*near.path), Reversed(Vertices(*backwards.path)), Vertices(*far.path)}));
    EXPECT_TRUE(getter.paths.empty());
    EXPECT_EQ(getter.currentPath.get(), &far);
    ASSERT_TRUE(getter.HasMainPath());
    EXPECT_EQ(getter.mainPath->GetPoint(0), Vector3(0, 0, 0));
    EXPECT_EQ(getter.mainPath->GetPoint(getter.mainPath->NumPoints() - 1), Vector3(0, 0, 64));
    for (std::size_t i = 1; i < getter.mainPath->NumPoints(); ++i)
        ASSERT_GE(getter.mainPath->GetPoint(i).z, getter.mainPath->GetPoint(i - 1).z)
            << "the main path runs on from the start at vertex " << i;

    EXPECT_EQ(CountRoots(""), 1u) << "one unnamed object behind the main path";
    // One container for each of the three pieces; the main path's own object is the unnamed one.
    EXPECT_EQ(CountRoots("Path Container"), 3u);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(PathGetterTest, OfTwoPiecesEquallyNearTheLaterInTheEnumerationIsTakenFirst) {
    Piece("Ahead", Sway(5, 25));
    Piece("Behind", Sway(-5, -25));
    // The order is asked of the engine rather than assumed to be that of creation, since the tie
    // is settled by it.
    const std::vector<WayObject*> order = engine.FindObjectsOfType<WayObject>();
    ASSERT_EQ(order.size(), 2u);
    // Both pieces begin exactly 5 from the start, one on either side. After the later one is taken
    // the chain stands 25 out, from where the other's first point is 30 away and its last 50.
    PathGetter& getter = AddStart({0, 0, 0});

    // From the later piece's far end the earlier one is nearer by its first point: own order.
    EXPECT_EQ(getter.points, Concat({Vertices(*order[1]->path), Vertices(*order[0]->path)}));
    EXPECT_EQ(getter.currentPath.get(), order[0]);
}

TEST_F(PathGetterTest, APieceWhoseEndsAreEquallyFarKeepsItsOwnOrder) {
    // The ends of the arc are 5 from (0, 0, 0) and from (0, 0, 10) alike.
    const std::vector<Vector3> arcFromStart = {{-3, 0, 4}, {0, 0, 5}, {3, 0, 4}};
    const std::vector<Vector3> arcFromChain = {{-3, 0, 14}, {0, 0, 15}, {3, 0, 14}};
    {
        SCOPED_TRACE("first piece, measured from the start point");
        engine::Engine fresh;
        WayObject& arc = AddRoadPiece(fresh, "Arc", arcFromStart);
        PathGetter& getter = *fresh.CreateGameObject("StartPoint").AddComponent<PathGetter>();
        EXPECT_EQ(getter.points, Vertices(*arc.path));
    }
    {
        SCOPED_TRACE("later piece, measured from the chain's last point");
        WayObject& straight = Piece("Straight", testing::Line({0, 0, 0}, {0, 0, 10}, 3));
        WayObject& arc = Piece("Arc", arcFromChain);
        // Starting at z = -1 makes the straight piece the first by far, at 1 against about 15.3.
        // The chain then stands at (0, 0, 10), from where both ends of the arc are 5 away.
        PathGetter& getter = AddStart({0, 0, -1});
        EXPECT_EQ(getter.points, Concat({Vertices(*straight.path), Vertices(*arc.path)}));
    }
}

TEST_F(PathGetterTest, NoMainPathWithoutRoadPiecesOrWithAPieceThatGivesNoPath) {
    {
        SCOPED_TRACE("no piece");
        engine::Engine fresh;
        engine::LogCapture captured;
        PathGetter& getter = *fresh.CreateGameObject("StartPoint").AddComponent<PathGetter>();
        EXPECT_FALSE(getter.HasMainPath());
        EXPECT_TRUE(getter.points.empty());
        EXPECT_EQ(
            captured.Texts(),
            std::vector<std::string>{"The main path from \"StartPoint\" cannot be built: the level has no road piece"});
    }
    {
        SCOPED_TRACE("a broken piece among good ones");
        Piece("Good", Sway(0, 20));
        // Eight vertices in the same place have no extent to build a path from. One such piece is
        // enough to give up the whole main path, good pieces included, and no points or unnamed
        // object may be left behind.
        testing::AddRawRoadPiece(engine, "Broken", std::vector<Vector3>(8, Vector3{0.0f}));
        // Drops whatever making the pieces logged, so that only the start object's message is
        // compared.
        log.Clear();
        // The trailing space has to turn up inside the quotes: the message gives the object's name
        // untrimmed.
        PathGetter& getter = AddStart({0, 0, -1}, "StartPoint ");
        EXPECT_FALSE(getter.HasMainPath());
        EXPECT_TRUE(getter.points.empty());
        EXPECT_EQ(CountRoots(""), 0u);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{
                      "The main path from \"StartPoint \" cannot be built: road piece \"Broken\" gives no path"});
    }
}

TEST_F(PathGetterTest, TheMainPathIsBuiltOnceAndDrawnAsRedSpheresAtItsVertices) {
    WayObject& piece = Piece("Road", Sway(0, 20));
    PathGetter& getter = AddStart({0, 0, -1});
    ASSERT_TRUE(getter.HasMainPath());
    const auto built = getter.mainPath;
    const std::vector<Vector3> vertices = Vertices(*built);

    // Moving the piece after the path is built must change nothing. The vertices are compared as
    // well as the handle, since a path rebuilt in place would keep the same handle.
    piece.transform().SetPosition({30, 0, 0});
    engine.Tick(1 / 60.f);
    EXPECT_EQ(getter.mainPath, built);
    EXPECT_EQ(Vertices(*getter.mainPath), vertices);

    engine.DrawGizmos();
    const engine::Gizmos& gizmos = engine.gizmos();
    // One sphere per vertex, in path order and at the places from before the piece was moved.
    ASSERT_EQ(gizmos.spheres().size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(gizmos.spheres()[i].center, vertices[i]);
        EXPECT_FLOAT_EQ(gizmos.spheres()[i].radius, 0.05f);
        EXPECT_EQ(gizmos.spheres()[i].color, (engine::Color{1, 0, 0, 1}));
    }

    // With no road piece there is no main path, and drawing must cope with that and add no
    // spheres.
    engine::Engine fresh;
    engine::LogCapture quiet;
    fresh.CreateGameObject("StartPoint").AddComponent<PathGetter>();
    fresh.Tick(1 / 60.f);
    fresh.DrawGizmos();
    EXPECT_TRUE(fresh.gizmos().spheres().empty());
}

}  // namespace
}  // namespace game
