// What test2 (over path components) and test4 (over road pieces) share: the chaining by where
// the pieces' objects stand, the ride at 10 units per second of physics time, the heading
// without tilt and the restart after the end.

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/gizmos.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "tests/game/prototypes/pieces.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

constexpr float kTolerance = 1e-3f;

std::vector<Vector3> Reversed(std::vector<Vector3> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<Vector3> Concat(std::initializer_list<std::vector<Vector3>> parts) {
    std::vector<Vector3> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Points from z0 to z1 swaying left and right and rising by `rise`, so the path bends and climbs.
std::vector<Vector3> Sway(float z0, float z1, float rise = 0.0f) {
    std::vector<Vector3> points;
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(i) / 4.0f;
        const float x = (i % 2 == 0) ? 0.0f : (i == 1 ? 1.5f : -1.5f);
        points.push_back({x, rise * f, z0 + (z1 - z0) * f});
    }
    return points;
}

template <class Chain>
class PieceChainFollowerTest : public ::testing::Test {
protected:
    using Follower = typename Chain::Follower;
    using Piece = typename Chain::Piece;

    Piece& Add(const std::string& name, Vector3 position, const std::vector<Vector3>& through) {
        return Chain::Add(engine, name, position, through);
    }

    // The follower starts (and chains) in the first frame.
    Follower& AddFollower(Vector3 position) {
        engine::GameObject& object = engine.CreateGameObject("Follower");
        object.transform().SetPosition(position);
        return *object.AddComponent<Follower>();
    }

    engine::LogCapture log;
    engine::Engine engine;
};

using Chains = ::testing::Types<testing::PathComponentChain, testing::RoadPieceChain>;
class ChainNames {
public:
    template <class T>
    static std::string GetName(int) {
        return T::kFollowerName;
    }
};
TYPED_TEST_SUITE(PieceChainFollowerTest, Chains, ChainNames);

TYPED_TEST(PieceChainFollowerTest, ChainsPiecesByWhereTheirObjectsStandEachTurnedToContinue) {
    // Listed far piece first; the middle one runs against the direction of travel; each object
    // stands at the piece's end nearer the start.
    auto& far = this->Add("Far", {0, 0, 44}, Sway(44, 64));
    auto& near = this->Add("Near", {0, 0, 0}, Sway(0, 20));
    auto& backwards = this->Add("Backwards", {0, 0, 22}, Reversed(Sway(22, 42)));
    auto& follower = this->AddFollower({0, 0, -2});
    this->engine.Tick(1 / 60.f);

    using Chain = TypeParam;
    EXPECT_EQ(follower.points,
              Concat({Chain::VerticesOf(near), Reversed(Chain::VerticesOf(backwards)), Chain::VerticesOf(far)}));
    EXPECT_TRUE(follower.paths.empty());
    EXPECT_EQ(follower.currentPath.get(), &far);
    ASSERT_TRUE(follower.mainPath);
    EXPECT_EQ(follower.mainPath->GetPoint(0), Vector3(0, 0, 0));
    EXPECT_EQ(follower.mainPath->GetPoint(follower.mainPath->NumPoints() - 1), Vector3(0, 0, 64));
    EXPECT_TRUE(this->log.lines().empty()) << ::testing::PrintToString(this->log.Texts());
}

TYPED_TEST(PieceChainFollowerTest, TheNextPieceIsTheOneWhoseObjectIsNearestNotTheOneWithTheNearestEnd) {
    // "Decoy" begins right at the follower but its object stands far off; "Placed" is laid
    // from z = 40 back to 30 with its object beside the follower.
    auto& decoy = this->Add("Decoy", {0, 0, 100}, Sway(-1, 10));
    auto& placed = this->Add("Placed", {0, 0, 0}, Reversed(Sway(30, 40)));
    auto& follower = this->AddFollower({0, 0, -2});
    this->engine.Tick(1 / 60.f);

    using Chain = TypeParam;
    // Both turned: from the follower Placed's last point is nearer, from z = 40 Decoy's last.
    EXPECT_EQ(follower.points, Concat({Reversed(Chain::VerticesOf(placed)), Reversed(Chain::VerticesOf(decoy))}));
}

TYPED_TEST(PieceChainFollowerTest, OfTwoEquallyNearPiecesTheEarlierInTheListIsTakenFirst) {
    this->Add("Ahead", {0, 0, 5}, Sway(5, 25));
    this->Add("Behind", {0, 0, -5}, Sway(-5, -25));
    const auto order = this->engine.template FindObjectsOfType<typename TypeParam::Piece>();
    ASSERT_EQ(order.size(), 2u);
    auto& follower = this->AddFollower({0, 0, 0});
    this->engine.Tick(1 / 60.f);

    using Chain = TypeParam;
    // From the earlier piece's far end the later one is nearer by its first point: own order.
    EXPECT_EQ(follower.points, Concat({Chain::VerticesOf(*order[0]), Chain::VerticesOf(*order[1])}));
    EXPECT_EQ(follower.currentPath.get(), order[1]);
}

TYPED_TEST(PieceChainFollowerTest, RidesTenUnitsPerSecondOfPhysicsTimeWhateverTheFrameRate) {
    for (const float dt : testing::kFrameDurations) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        engine::Engine engine;
        TypeParam::Add(engine, "Road", {0, 0, 0}, testing::Line({0, 0, 0}, {0, 0, 30}, 3));
        engine::GameObject& object = engine.CreateGameObject("Follower");
        auto& follower = *object.template AddComponent<typename TypeParam::Follower>();
        testing::RunFor(engine, 1.0f, dt);
        EXPECT_NEAR(follower.distance, 10.0f, kTolerance);
        testing::ExpectNear(follower.transform().position(), {0, 0, 10}, kTolerance);
    }
}

TYPED_TEST(PieceChainFollowerTest, TurnsWithThePathsHeadingButNeverTilts) {
    // Climbing 12 over 40 while swaying: the path's own rotation pitches and turns.
    this->Add("Hill", {0, 0, 0}, Sway(0, 40, 12));
    auto& follower = this->AddFollower({0, 0, -1});
    bool pathTilted = false;
    // One physics step a frame, so every frame turns the follower.
    for (int frame = 0; frame < 180; ++frame) {
        this->engine.Tick(0.02f);
        ASSERT_TRUE(follower.mainPath);
        const engine::Quaternion along = follower.mainPath->GetRotationAtDistance(follower.distance);
        pathTilted |= engine::Rotate(along, engine::kForward).y > 0.1f;

        const engine::Quaternion rotation = follower.transform().rotation();
        EXPECT_EQ(rotation, follower.currentRotation);
        const engine::Quaternion expected = engine::Euler({0, engine::EulerAngles(along).y, 0});
        ASSERT_GT(std::abs(glm::dot(rotation, expected)), 1 - 1e-6f) << "frame " << frame;
        testing::ExpectNear(engine::Rotate(rotation, engine::kUp), engine::kUp);
    }
    EXPECT_TRUE(pathTilted) << "the path climbs, so only the follower's levelling keeps it upright";
}

TYPED_TEST(PieceChainFollowerTest, StartsAgainFromTheStartAfterTheEnd) {
    this->Add("Road", {0, 0, 0}, testing::Line({0, 0, 0}, {0, 0, 10}, 3));
    auto& follower = this->AddFollower({0, 0, -1});
    testing::RunFor(this->engine, 0.8f, 0.02f);
    testing::ExpectNear(follower.transform().position(), {0, 0, 8}, kTolerance);
    testing::RunFor(this->engine, 0.4f, 0.02f);
    EXPECT_NEAR(follower.distance, 12.0f, kTolerance) << "the distance keeps counting";
    testing::ExpectNear(follower.transform().position(), {0, 0, 2}, kTolerance);
}

TYPED_TEST(PieceChainFollowerTest, WithoutPiecesOrWithABrokenOneItSaysWhyAndStaysPut) {
    const std::string kind = TypeParam::kPieceKind;
    {
        SCOPED_TRACE("no piece");
        engine::Engine engine;
        engine::LogCapture log;
        engine::GameObject& object = engine.CreateGameObject("Follower");
        object.transform().SetPosition({1, 2, 3});
        auto& follower = *object.template AddComponent<typename TypeParam::Follower>();
        testing::RunFor(engine, 0.2f, 1 / 60.f);
        EXPECT_FALSE(follower.mainPath);
        EXPECT_EQ(follower.transform().position(), Vector3(1, 2, 3));
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{std::string(TypeParam::kFollowerName) +
                                           " on \"Follower\" cannot build its path: the scene has no " + kind});
    }
    {
        SCOPED_TRACE("a piece that gives no path among good ones");
        this->Add("Good", {0, 0, 0}, Sway(0, 20));
        this->Add("Broken", {0, 0, 30}, {{0, 0, 30}});
        this->log.Clear();
        auto& follower = this->AddFollower({0, 0, -1});
        testing::RunFor(this->engine, 0.2f, 1 / 60.f);
        EXPECT_FALSE(follower.mainPath);
        EXPECT_TRUE(follower.points.empty());
        EXPECT_EQ(follower.transform().position(), Vector3(0, 0, -1));
        EXPECT_EQ(this->log.Texts(), std::vector<std::string>{std::string(TypeParam::kFollowerName) +
                                                              " on \"Follower\" cannot build its path: " + kind +
                                                              " \"Broken\" gives no path"});
    }
}

TYPED_TEST(PieceChainFollowerTest, DrawsASphereAtEveryVertexOfItsPath) {
    this->Add("Road", {0, 0, 0}, Sway(0, 20));
    auto& follower = this->AddFollower({0, 0, -1});
    this->engine.Tick(1 / 60.f);
    ASSERT_TRUE(follower.mainPath);

    const engine::Color blue{0, 0, 1, 1};
    engine::Gizmos gizmos;
    gizmos.color = blue;
    follower.OnDrawGizmos(gizmos);
    const std::vector<Vector3> vertices = testing::Vertices(*follower.mainPath);
    ASSERT_EQ(gizmos.spheres().size(), vertices.size());
    // test2 keeps the colour it is given; test4 draws in green.
    const engine::Color expected =
        std::is_same_v<TypeParam, testing::RoadPieceChain> ? engine::Color{0, 1, 0, 1} : blue;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(gizmos.spheres()[i].center, vertices[i]);
        EXPECT_FLOAT_EQ(gizmos.spheres()[i].radius, 0.05f);
        EXPECT_EQ(gizmos.spheres()[i].color, expected);
    }

    engine::Engine empty;
    engine::LogCapture quiet;
    auto& lost = *empty.CreateGameObject("Follower").template AddComponent<typename TypeParam::Follower>();
    empty.Tick(1 / 60.f);
    engine::Gizmos none;
    lost.OnDrawGizmos(none);
    EXPECT_TRUE(none.spheres().empty());
}

}  // namespace
}  // namespace game
