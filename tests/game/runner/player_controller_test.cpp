/*
 * These tests follow the skater's movement along the path: where he stands at start, how far a
 * number of frames carries him, how he wraps at the end, and what becomes of his trail and
 * particles. The scene is wired in code, and tests steer him through SetMoveStatus or by setting
 * his flags and distance directly. Distance is the state that counts: frames add speed times time
 * to it, and his position and facing are read from the path at that distance, lifted by yOffset.
 * The first Tick has to come before a ride, since the path is taken at start.
 */
#include "game/runner/player_controller.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/game/runner/skater_scene.h"
#include "tests/game/world/road_pieces.h"

namespace game {
namespace {

using engine::Vector3;
using testing::BuildSkaterScene;
using testing::Line;
using testing::SkaterScene;

// Distances here are sums of up to 120 float steps, so the margin has to leave room for the
// rounding that builds up.
constexpr float kTolerance = 1e-3f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A flat road 100 long along +z at height 2.
std::vector<Vector3> FlatRoad() { return Line({0, 2, 0}, {0, 2, 100}, 11); }

// No frame has run yet, so these are the values creation leaves behind, and the path is still
// empty.
TEST(PlayerControllerTest, CreationPublishesTheInstanceWithTheDefaults) {
    engine::Engine engine;
    SkaterScene s = BuildSkaterScene(engine, FlatRoad(), {0, 0, 0});
    EXPECT_EQ(PlayerController::instance.get(), s.player);
    EXPECT_FLOAT_EQ(s.player->yOffset, 0.35f);
    EXPECT_FLOAT_EQ(s.player->speed, 8.0f);
    EXPECT_FLOAT_EQ(s.player->distance, 0.0f);
    EXPECT_FALSE(s.player->isMoving || s.player->isMoveToTarget || s.player->isCollided || s.player->isSecondPlay);
    EXPECT_EQ(s.player->currentRotation, engine::Identity());
    EXPECT_FALSE(s.player->path) << "the path is taken at start";
}

// A road climbing along +x: the skater looks along x and stays upright on the slope.
TEST(PlayerControllerTest, AtStartHeStandsOverTheStartPointThenOverThePathFacingAlongIt) {
    engine::Engine engine;
    // Off the path on all three axes, so standing over the start point and standing over the path
    // give different positions. Its height of 5 must not carry over: he is expected at 0.35.
    const Vector3 start{-1.0f, 5.0f, 0.5f};
    SkaterScene s = BuildSkaterScene(engine, Line({0, 0, 0}, {100, 10, 0}, 11), start);
    engine::LogCapture log;
    // Called by hand to look at the state between start and the first frame, in which he would
    // already be moved onto the path.
    s.player->Start();
    EXPECT_EQ(s.player->path, s.pathGetter->mainPath);
    EXPECT_EQ(s.player->trailParticle.get(), s.particle);
    ExpectNear(s.player->transform().position(), {-1.0f, 0.35f, 0.5f});
    ExpectNear(s.player->transform().forward(), {1, 0, 0});
    ExpectNear(s.player->transform().up(), {0, 1, 0});
    // Exact equality, since currentRotation has to be the very rotation applied to the transform.
    EXPECT_EQ(s.player->transform().rotation(), s.player->currentRotation);

    // The first frame takes him from the start point to distance 0 on the path, from (-1, 0.35,
    // 0.5) to (0, 0.35, 0), without counting as progress.
    s.Tick();
    EXPECT_FLOAT_EQ(s.player->distance, 0.0f);
    ExpectNear(s.player->transform().position(), {0.0f, 0.35f, 0.0f});
    ExpectNear(s.player->transform().forward(), {1, 0, 0});
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST(PlayerControllerTest, RidingTwoSecondsAdvancesSixteenAndLiftingKeepsHimThere) {
    engine::Engine engine;
    SkaterScene s = BuildSkaterScene(engine, FlatRoad(), {0, 0, 0});
    s.Tick();
    s.player->SetMoveStatus(true);
    EXPECT_TRUE(s.player->isMoving);
    EXPECT_TRUE(s.characterAC->GetBool("isMove"));
    // 120 frames are two seconds, and 8 units a second make 16. The height of 2.35 is the road's 2
    // plus the yOffset of 0.35.
    s.Tick(120);
    EXPECT_NEAR(s.player->distance, 16.0f, kTolerance);
    ExpectNear(s.player->transform().position(), {0.0f, 2.35f, 16.0f});
    EXPECT_TRUE(s.particle->isPlaying());

    s.player->SetMoveStatus(false);
    EXPECT_FALSE(s.characterAC->GetBool("isMove"));
    EXPECT_FALSE(s.particle->isPlaying());
    s.Tick(30);
    EXPECT_NEAR(s.player->distance, 16.0f, kTolerance);
    ExpectNear(s.player->transform().position(), {0.0f, 2.35f, 16.0f});
}

TEST(PlayerControllerTest, ADistancePastTheEndWrapsToTheStartOfThePath) {
    engine::Engine engine;
    SkaterScene s = BuildSkaterScene(engine, FlatRoad(), {0, 0, 0});
    s.Tick();
    const float length = s.path().length();
    ASSERT_NEAR(length, 100.0f, kTolerance);
    // Setting the distance directly saves riding the whole road.
    s.player->distance = length - 1.0f;
    s.player->SetMoveStatus(true);
    s.Tick(30);  // 4 more units
    // Only the position wraps. The distance keeps counting, from 99 to 103 on this road, and 103
    // is read as 3 along the path.
    EXPECT_NEAR(s.player->distance, length + 3.0f, kTolerance);
    ExpectNear(s.player->transform().position(), {0.0f, 2.35f, 3.0f});
}

TEST(PlayerControllerTest, TheFreedTrailLiesFlatOnTheRoadJustAheadWhileRiding) {
    engine::Engine engine;
    SkaterScene s = BuildSkaterScene(engine, Line({0, 0, 0}, {100, 0, 0}, 11), {0, 0, 0});
    s.Tick();
    // A reference to the transform stays usable while the trail changes parent, so the test can
    // follow it from the board into the open.
    engine::Transform& trail = s.trail->transform();
    const Vector3 before = trail.position();
    // The board faces +x with the skater, so one unit forward in its space is +x in the world.
    s.player->SetTrailPosition();
    EXPECT_EQ(trail.parent(), nullptr);
    ExpectNear(trail.position(), before + Vector3{1, 0, 0});

    s.player->SetMoveStatus(true);
    s.Tick(60);
    EXPECT_EQ(trail.parent(), nullptr);
    // After 60 frames the distance is 8, which puts the trail at x = 8.75. Its place is derived
    // from the skater's distance, so the one unit it was moved on being freed no longer shows.
    ExpectNear(trail.position(), {s.player->distance + 0.75f, 0.1f, 0.0f});
    ExpectNear(trail.eulerAngles(), {90, 90, 0});

    s.player->SetMoveStatus(false);
    const Vector3 stopped = trail.position();
    s.Tick(10);
    // Exact equality, because a trail that is not being placed must not move at all.
    EXPECT_EQ(trail.position(), stopped) << "a standing skater leaves the trail where it is";
}

TEST(PlayerControllerTest, RidingToTheTargetGoesOnWithoutTheFingerAndCarriesTheTrail) {
    engine::Engine engine;
    SkaterScene s = BuildSkaterScene(engine, FlatRoad(), {0, 0, 0});
    s.Tick();
    s.player->SetTrailPosition();
    s.player->SetMoveStatus(true);
    s.Tick(60);
    const Vector3 trailAt = s.trail->transform().position();
    // Setting the flags by hand leaves out the finish line's other effects, above all its change
    // of speed to 7, so the ride goes on at 8.
    s.player->isMoving = false;
    s.player->isMoveToTarget = true;

    s.player->SetMoveStatus(false);
    EXPECT_FALSE(s.particle->isPlaying());
    const float before = s.player->distance;
    s.Tick(60);
    EXPECT_NEAR(s.player->distance, before + 8.0f, kTolerance) << "he rides on at his speed";
    ExpectNear(s.player->transform().position(), {0.0f, 2.35f, before + 8.0f});
    // Fatal, because the position below only means something once the trail hangs on the skater
    // and moves with him.
    ASSERT_EQ(s.trail->transform().parent(), &s.player->transform());
    // Taken along from where riding left it, from the first frame on.
    ExpectNear(s.trail->transform().position(), trailAt + Vector3{0, 0, 8.0f});
}

TEST(PlayerControllerTest, AReplacedBoardsParticleEffectIsTakenUp) {
    engine::Engine engine;
    SkaterScene s = BuildSkaterScene(engine, FlatRoad(), {0, 0, 0});
    s.Tick();
    engine::GameObject& old = s.board->gameObject();
    // The new board goes under the same parent as the old one, so it is found in the same place of
    // the hierarchy.
    engine::GameObject& replacement = engine.CreateGameObject("NewSkate", old.transform().parent());
    auto* particle = replacement.AddComponent<engine::ParticleSystem>();
    replacement.AddComponent<SkateObject>()->particle = engine::RefTo(particle);
    // From here the scene's own board and particle pointers refer to destroyed objects, so the
    // checks use the local particle instead.
    engine.Destroy(old);
    s.Tick();
    EXPECT_FALSE(s.player->trailParticle) << "missing until the frame after the old board is gone";
    // Two frames are needed: the first ends with the old effect gone and nothing in its place, the
    // second finds the new board.
    s.Tick();
    EXPECT_EQ(s.player->trailParticle.get(), particle);
}

TEST(PlayerControllerTest, WithoutAMainPathHeStaysPutAndSaysWhy) {
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject& root = engine.CreateGameObject("Player");
    root.transform().SetPosition({1, 2, 3});
    // Built without the scene helper, so there is neither a path nor a wired reference.
    // SetMoveStatus has to cope with the missing animator, and the frames after it with the
    // missing path.
    PlayerController& player = *root.AddComponent<PlayerController>();
    player.SetMoveStatus(true);
    for (int i = 0; i < 5; ++i) engine.Tick(testing::kFrame);
    // He must be left exactly where he was put, not moved to the origin or lifted by yOffset.
    EXPECT_EQ(root.transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(log.Contains("PlayerController on \"Player\" has no main path to ride"));
}

}  // namespace
}  // namespace game
