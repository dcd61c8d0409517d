/*
 * Checks where the camera stands and what it faces in three states: untouched, following after
 * SetCameraPosition, and gliding to a close-up after StartCameraAnim. The fixture puts a skater
 * and a camera at fixed places; the tests then move the skater by hand and tick the engine.
 * SetCameraPosition is what makes the rig find the skater, so without that call neither the follow
 * nor the close-up moves the camera.
 */
#include "game/world/camera_controller.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/runner/player_controller.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using testing::ExpectNear;

constexpr float kFrame = 1 / 60.f;
const engine::Vector3 kDefaultOffset{4.1f, 11.9f, 5.3f};

// The target must be a point away from the camera, since a zero direction cannot be normalised.
void ExpectLooksAt(const engine::Transform& camera, engine::Vector3 target) {
    ExpectNear(camera.forward(), glm::normalize(target - camera.position()));
    // World up: no roll, so the camera's right stays level.
    EXPECT_NEAR(camera.right().y, 0.0f, testing::kTolerance);
}

class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        // The skater has no path here, so he stands where the test puts him.
        skater.AddComponent<PlayerController>();
        skater.transform().SetPosition({10.0f, 2.0f, -5.0f});
        skater.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        cameraObject.transform().SetPosition({1.0f, 2.0f, 3.0f});
        cameraObject.transform().SetEulerAngles({10.0f, 20.0f, 0.0f});
        engine.Tick(kFrame);
    }

    [[nodiscard]] engine::Transform& camera() { return cameraObject.transform(); }

    engine::LogCapture log;  // the skater's missing path is reported
    // Must stay above the objects below: members are built in declaration order, and their
    // initialisers call the engine.
    engine::Engine engine;
    engine::GameObject& skater = engine.CreateGameObject("Player");
    engine::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    CameraController& rig = *cameraObject.AddComponent<CameraController>();
};

TEST_F(CameraRig, StaysWhereTheSceneHasItUntilTheSkaterIsPlaced) {
    EXPECT_EQ(CameraController::instance.get(), &rig);
    for (int frame = 0; frame < 30; ++frame) engine.Tick(kFrame);
    ExpectNear(camera().position(), {1.0f, 2.0f, 3.0f});
    ExpectNear(camera().eulerAngles(), {10.0f, 20.0f, 0.0f}, 1e-3f);
}

// The camera belongs at (10, 2, -5) + (4.1, 11.9, 5.3) = (14.1, 13.9, 0.3) as soon as the call
// returns, with no tick needed.
TEST_F(CameraRig, PlacingPutsItAtTheOffsetLookingAtTheSkater) {
    rig.SetCameraPosition();
    EXPECT_EQ(rig.playerObject.get(), &skater);
    ExpectNear(camera().position(), engine::Vector3{10.0f, 2.0f, -5.0f} + kDefaultOffset);
    ExpectLooksAt(camera(), {10.0f, 2.0f, -5.0f});
}

struct SlopeCase {
    const char* name;
    float climbPerFrame;  // the skater's height change per frame
    engine::Vector3 offset;
};

class CameraFollow : public CameraRig, public ::testing::WithParamInterface<SlopeCase> {};

// The rig must take over the skater's x and z within the same frame and ignore his height. Uphill,
// 120 frames lift him by 4.8 while the camera stays at 2 + 11.9 = 13.9.
TEST_P(CameraFollow, FollowsInXAndZKeepingItsHeightAndOrientation) {
    const SlopeCase& c = GetParam();
    // The offset has to be set before placing, which fixes the camera's height for the whole
    // follow.
    rig.distanceVec = c.offset;
    rig.SetCameraPosition();
    const float height = camera().position().y;
    const engine::Quaternion orientation = camera().rotation();

    engine::Vector3 at = skater.transform().position();
    for (int frame = 1; frame <= 120; ++frame) {
        at += engine::Vector3{0.05f, c.climbPerFrame, 0.12f};
        skater.transform().SetPosition(at);
        // Lifting the finger halfway stops the skater, not the camera.
        if (frame == 60) PlayerController::instance->SetMoveStatus(false);
        engine.Tick(kFrame);
        ASSERT_NO_FATAL_FAILURE(ExpectNear(camera().position(), {at.x + c.offset.x, height, at.z + c.offset.z}))
            << "frame " << frame;
    }
    EXPECT_EQ(height, 2.0f + c.offset.y);
    EXPECT_EQ(camera().rotation(), orientation);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraFollow,
                         ::testing::Values(SlopeCase{"Uphill", 0.04f, kDefaultOffset},
                                           SlopeCase{"Downhill", -0.06f, kDefaultOffset},
                                           SlopeCase{"OffsetFromTheScene", 0.02f, {0.0f, 6.0f, -8.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the skater is destroyed, playerObject must read as empty and the camera must keep its last
// place. The fixture's own skater reference may not be used after the destroy.
TEST_F(CameraRig, StopsFollowingWhenTheSkaterIsGone) {
    rig.SetCameraPosition();
    engine.Tick(kFrame);
    const engine::Vector3 placed = camera().position();
    engine.Destroy(skater);
    for (int frame = 0; frame < 10; ++frame) engine.Tick(kFrame);
    EXPECT_FALSE(rig.playerObject);
    ExpectNear(camera().position(), placed);
}

TEST_F(CameraRig, PlacingWithoutASkaterDoesNothing) {
    engine.Destroy(skater);
    // Lets the destroy finish, so that placing finds no skater.
    engine.Tick(kFrame);
    rig.SetCameraPosition();
    engine.Tick(kFrame);
    EXPECT_FALSE(rig.playerObject);
    ExpectNear(camera().position(), {1.0f, 2.0f, 3.0f});
}

// The close-up's target: 3.5 ahead of the skater and 2.5 above him.
engine::Vector3 CloseUpTarget(const engine::Transform& skater) {
    return skater.position() + skater.forward() * 3.5f + engine::Vector3{0.0f, 2.5f, 0.0f};
}

// The loop replays the glide by hand, adding 1/60 of the gap to a target recomputed from the
// skater. The camera starts at height 13.9 and the target lies at 2 + 2.5 = 4.5, so the first
// frame lowers it by 9.4 / 60, about 0.157. Ninety frames still leave about 22 percent of the gap.
TEST_F(CameraRig, CloseUpWaitsAFrameThenGlidesAFrameFractionOfTheWayEachFrame) {
    rig.SetCameraPosition();
    engine.Tick(kFrame);
    rig.StartCameraAnim();
    EXPECT_TRUE(rig.animationBegin);
    const engine::Vector3 placed = camera().position();
    // The follow is off at once: moving the skater no longer drags the camera along.
    skater.transform().SetPosition(skater.transform().position() + engine::Vector3{1.0f, 0.0f, 0.0f});
    ExpectNear(camera().position(), placed);

    engine::Vector3 expected = placed;
    for (int frame = 1; frame <= 90; ++frame) {
        engine.Tick(kFrame);
        expected += (CloseUpTarget(skater.transform()) - expected) * kFrame;
        ASSERT_NO_FATAL_FAILURE(ExpectNear(camera().position(), expected, 1e-3f)) << "frame " << frame;
        // The camera looks at the skater himself, while its position heads for the point ahead of
        // and above him.
        ASSERT_NO_FATAL_FAILURE(ExpectLooksAt(camera(), skater.transform().position())) << "frame " << frame;
    }
}

TEST_F(CameraRig, CloseUpKeepsAimingAtTheMovingSkater) {
    rig.SetCameraPosition();
    rig.StartCameraAnim();
    for (int frame = 0; frame < 60; ++frame) engine.Tick(kFrame);

    // A yaw of 90 degrees turns forward to +x, so the target lies at -4 + 3.5 = -0.5 in x, 2.5 up,
    // and at the skater's own z.
    skater.transform().SetPosition({-4.0f, 0.0f, 12.0f});
    skater.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    const engine::Vector3 target = CloseUpTarget(skater.transform());
    ExpectNear(target, {-0.5f, 2.5f, 12.0f});
    // Each frame covers 1/60 of what is left; after 20 s that is (59/60)^1200 of the start.
    const float before = glm::length(target - camera().position());
    for (int frame = 0; frame < 1200; ++frame) engine.Tick(kFrame);
    // The power is about 1.7e-9, so the expected distance is practically zero and the check asks
    // that the camera has arrived.
    EXPECT_NEAR(glm::length(target - camera().position()), before * std::pow(59.0f / 60.0f, 1200.0f), 1e-4f);
    ExpectLooksAt(camera(), skater.transform().position());
}

TEST_F(CameraRig, CloseUpWithoutPlacingTheSkaterHoldsStill) {
    rig.StartCameraAnim();
    for (int frame = 0; frame < 30; ++frame) engine.Tick(kFrame);
    ExpectNear(camera().position(), {1.0f, 2.0f, 3.0f});
}

}  // namespace
}  // namespace game
