/*
 * Drives an ObstacleController through a real engine at 60 frames per second and checks where the
 * cube stands and on which frame each leg ends. Both fixtures hang the cube under a moved and
 * turned parent, so the expected local positions would not come out if the controller moved it in
 * world space. RunLeg ticks the engine through one leg and LegFrames predicts how many frames that
 * takes. Legs run back to back: each RunLeg measures from wherever the previous one left the cube.
 */
#include "game/world/obstacle_controller.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using testing::ExpectNear;

constexpr float kFrame = 1 / 60.f;

// Ticks until the cube stands exactly on `end`; every frame on the way must lie on the straight
// line from where the leg began. Returns the frames the leg took (or -1 past maxFrames).
int RunLeg(engine::Engine& engine, const engine::Transform& cube, engine::Vector3 end, int maxFrames = 1000) {
    const engine::Vector3 begin = cube.localPosition();
    // The cube must not already stand on `end`, as a zero vector has no direction to normalize.
    const engine::Vector3 direction = glm::normalize(end - begin);
    for (int frame = 1; frame <= maxFrames; ++frame) {
        engine.Tick(kFrame);
        const engine::Vector3 at = cube.localPosition();
        // Exact equality relies on the controller putting the cube right on its target at arrival;
        // a cube that stopped just short would run on to -1.
        if (at == end) return frame;
        const engine::Vector3 offset = at - begin;
        // Projecting the offset back onto the leg's direction gives the same offset only while the
        // cube has not drifted sideways.
        ExpectNear(offset, direction * glm::dot(offset, direction));
    }
    return -1;
}

// The frames a leg of `length` takes at `speed` units per second: it ends once the cube is
// within sqrt(0.001) of its target.
int LegFrames(float length, float speed) {
    // For length 8 at speed 2.5 a frame covers 0.0417, so (8 - 0.0316) / 0.0417 = 191.24 is
    // rounded up to 192 frames.
    return static_cast<int>(std::ceil((length - std::sqrt(0.001f)) / (speed * kFrame)));
}

class SingleCube : public ::testing::Test {
protected:
    ObstacleController& MakeCube(engine::Vector3 placedAt, float maxDistance) {
        cube = &engine.CreateGameObject("Cube", &parent.transform());
        cube->transform().SetLocalPosition(placedAt);
        auto* controller = cube->AddComponent<ObstacleController>();
        controller->isSingleCube = true;
        controller->singleCubeMaxDistance = maxDistance;
        return *controller;
    }

    engine::Engine engine;
    // The initializer already creates objects, so `engine` has to stay declared above this member.
    engine::GameObject& parent = [this]() -> engine::GameObject& {
        auto& p = engine.CreateGameObject("Obstacle");
        p.transform().SetPosition({20.0f, 1.0f, 5.0f});
        p.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        return p;
    }();
    engine::GameObject* cube = nullptr;
};

TEST_F(SingleCube, TravelsFromItsPlaceToTheFarEndThenShuttlesAlongLocalZ) {
    MakeCube({3.0f, 1.0f, 0.0f}, 4.0f);

    // From (3, 1, 0) to (0, 0, 4) is sqrt(9 + 1 + 16) = sqrt(26) units, which makes this slanted
    // first leg 122 frames long.
    EXPECT_EQ(RunLeg(engine, cube->transform(), {0.0f, 0.0f, 4.0f}), LegFrames(std::sqrt(26.0f), 2.5f));
    for (int leg = 0; leg < 2; ++leg) {
        EXPECT_EQ(RunLeg(engine, cube->transform(), {0.0f, 0.0f, -4.0f}), LegFrames(8.0f, 2.5f));
        EXPECT_EQ(RunLeg(engine, cube->transform(), {0.0f, 0.0f, 4.0f}), LegFrames(8.0f, 2.5f));
    }
}

TEST_F(SingleCube, TargetsTheFarEndBeforeItsFirstFrame) {
    auto& controller = MakeCube({0.0f, 0.0f, 0.0f}, 4.0f);
    engine.Tick(kFrame);
    ExpectNear(controller.targetPos, {0.0f, 0.0f, 4.0f});
    ExpectNear(cube->transform().localPosition(), {0.0f, 0.0f, 2.5f * kFrame});
}

// Both ends of the travel fall on the local origin here, so after the first leg there is no
// direction left to move in. A NaN from normalizing that zero distance would fail the exact
// comparison, as NaN equals nothing.
TEST_F(SingleCube, WithNoTravelDistanceSettlesOnItsOriginAndStays) {
    MakeCube({0.0f, 0.0f, 1.0f}, 0.0f);
    EXPECT_EQ(RunLeg(engine, cube->transform(), {0.0f, 0.0f, 0.0f}), LegFrames(1.0f, 2.5f));
    for (int frame = 0; frame < 120; ++frame) {
        engine.Tick(kFrame);
        ASSERT_EQ(cube->transform().localPosition(), engine::Vector3(0.0f)) << "frame " << frame;
    }
}

class MultiCube : public ::testing::Test {
protected:
    void SetUp() override {
        parent.transform().SetPosition({10.0f, 0.0f, -3.0f});
        parent.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
        home.transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
        farMarker.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        cube.transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
        controller = cube.AddComponent<ObstacleController>();
        controller->isSingleCube = false;
        controller->multiCubeDefaultPos = engine::RefTo(&home.transform());
        controller->multiCubeTargetPos = engine::RefTo(&farMarker.transform());
    }

    engine::Engine engine;
    engine::GameObject& parent = engine.CreateGameObject("Obstacle");
    engine::GameObject& home = engine.CreateGameObject("Home", &parent.transform());
    engine::GameObject& farMarker = engine.CreateGameObject("Far", &parent.transform());
    engine::GameObject& cube = engine.CreateGameObject("Cube", &parent.transform());
    ObstacleController* controller = nullptr;
};

TEST_F(MultiCube, RunsToTheFarMarkerThenHomeAndBackInTheParentsSpace) {
    const int leg = LegFrames(4.0f, 2.0f);
    // Four units at speed 2 make 120 frames. The direction flag has to flip in the same tick that
    // lands the cube, since it is read with no further tick.
    EXPECT_EQ(RunLeg(engine, cube.transform(), farMarker.transform().localPosition()), leg);
    EXPECT_TRUE(controller->isGoingToDefault);
    EXPECT_EQ(RunLeg(engine, cube.transform(), home.transform().localPosition()), leg);
    EXPECT_FALSE(controller->isGoingToDefault);
    EXPECT_EQ(RunLeg(engine, cube.transform(), farMarker.transform().localPosition()), leg);
    ExpectNear(cube.transform().position(), farMarker.transform().position());
}

// The first tick starts the leg towards the old marker place. The cube must still finish there and
// go home before the new place, 3 further along z, counts.
TEST_F(MultiCube, MarkersMovedDuringALegCountFromTheNextTurn) {
    engine.Tick(kFrame);
    farMarker.transform().SetLocalPosition({2.0f, 0.0f, 3.0f});

    EXPECT_NE(RunLeg(engine, cube.transform(), {2.0f, 0.0f, 0.0f}), -1);
    EXPECT_NE(RunLeg(engine, cube.transform(), {-2.0f, 0.0f, 0.0f}), -1);
    EXPECT_NE(RunLeg(engine, cube.transform(), {2.0f, 0.0f, 3.0f}), -1);
}

// Thirty frames with the marker missing must give a single warning, not one per frame, and it has
// to quote the object's name.
TEST_F(MultiCube, WithoutAMarkerStaysWhereItIsAfterAWarning) {
    controller->multiCubeTargetPos = {};
    engine::LogCapture log;
    for (int frame = 0; frame < 30; ++frame) engine.Tick(kFrame);
    EXPECT_EQ(cube.transform().localPosition(), engine::Vector3(-2.0f, 0.0f, 0.0f));
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_NE(log.lines().front().text.find("\"Cube\""), std::string::npos);
}

}  // namespace
}  // namespace game
