// test2 against the level's own path assembly: the same two equally near pieces are taken in
// the opposite order.

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/prototypes/test2.h"
#include "game/prototypes/test4.h"
#include "game/world/path_getter.h"
#include "tests/game/prototypes/pieces.h"

namespace game {
namespace {

using engine::Vector3;

std::vector<Vector3> Concat(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    std::vector<Vector3> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// Two straight pieces 5 from the origin, one ahead and one behind, their objects at their near
// ends: equally near by object and by end point alike.
const std::vector<Vector3> kAhead = testing::Line({0, 0, 5}, {0, 0, 25}, 3);
const std::vector<Vector3> kBehind = testing::Line({0, 0, -5}, {0, 0, -25}, 3);

TEST(test2Test, TakesTheEarlierOfTwoEquallyNearPathComponentsWhereThePathGetterTakesTheLater) {
    engine::LogCapture log;
    engine::Engine components;
    auto& ahead = testing::AddPathComponent(components, "Ahead", kAhead.front(), kAhead);
    auto& behind = testing::AddPathComponent(components, "Behind", kBehind.front(), kBehind);
    auto& follower = *components.CreateGameObject("Follower").AddComponent<test2>();
    components.Tick(1 / 60.f);
    EXPECT_EQ(follower.points, Concat(testing::Vertices(*ahead.path()), testing::Vertices(*behind.path())));

    engine::Engine pieces;
    WayObject& aheadPiece = testing::AddPlacedRoadPiece(pieces, "Ahead", kAhead.front(), kAhead);
    WayObject& behindPiece = testing::AddPlacedRoadPiece(pieces, "Behind", kBehind.front(), kBehind);
    engine::GameObject& start = pieces.CreateGameObject("StartPoint");
    PathGetter& getter = *start.AddComponent<PathGetter>();
    test4& roadFollower = *start.AddComponent<test4>();
    pieces.Tick(1 / 60.f);
    EXPECT_EQ(getter.points, Concat(testing::Vertices(*behindPiece.path), testing::Vertices(*aheadPiece.path)));
    EXPECT_EQ(roadFollower.points, Concat(testing::Vertices(*aheadPiece.path), testing::Vertices(*behindPiece.path)));
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace game
