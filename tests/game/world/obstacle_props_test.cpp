/*
 * Checks three components that change a transform a little each frame: a scale that swings between
 * two values, a spin about the object's own axes and a turn about the world vertical. Each test
 * builds its own engine, sets the component's fields, ticks in fixed steps and compares the
 * transform with values worked out by hand or by the same formula. Results that are set outright,
 * or computed by identical steps, are compared exactly; those that gather rounding over many
 * frames get a tolerance.
 */
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/world/camera_rotator.h"
#include "game/world/rotate_controller.h"
#include "game/world/scale_controller.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using testing::ExpectNear;

constexpr float kFrame = 1 / 60.f;

// --- ScaleController ---

struct PulseCase {
    // Becomes part of the test's name, so GoogleTest needs it to be unique within the suite and
    // free of spaces and punctuation.
    const char* name;
    float targetScaleVal;
    float scaleSpeed;
    engine::Vector3 startScale;
    // The frames at which the scale reaches a turn, and the x scale it turns at.
    std::vector<std::pair<int, float>> turns;
};

class ScalePulse : public ::testing::TestWithParam<PulseCase> {};

// Records each frame on which the scale sits exactly on a turning value and compares the whole
// list, so a turn that is early, late, missing or extra fails. Ticking stops at the last expected
// turn, which means `turns` must not be empty.
TEST_P(ScalePulse, TurnsWhereAndWhenItShould) {
    const PulseCase& c = GetParam();
    engine::Engine engine;
    auto& object = engine.CreateGameObject("Barrier");
    object.transform().SetLocalScale(c.startScale);
    auto* pulse = object.AddComponent<ScaleController>();
    pulse->targetScaleVal = c.targetScaleVal;
    pulse->scaleSpeed = c.scaleSpeed;

    std::vector<std::pair<int, float>> turns;
    for (int frame = 1; frame <= c.turns.back().first; ++frame) {
        engine.Tick(kFrame);
        const engine::Vector3 scale = object.transform().localScale();
        // Exact comparison picks out only turns, because the controller sets the scale to its
        // target on arrival. With the defaults, frame 11 leaves x at about 0.083, still 0.033 from
        // the target and just outside 0.0316, so frame 12 is the first to match. Requiring y and z
        // to be 1 keeps out a frame where they have not settled yet.
        if (scale.y == 1.0f && scale.z == 1.0f && (scale.x == 0.05f || scale.x == 1.0f || scale.x == c.targetScaleVal))
            turns.emplace_back(frame, scale.x);
    }
    EXPECT_EQ(turns, c.turns);
}

// Defaults: 0.95 to cover at 5/60 per frame, done within sqrt(0.001) of the target: 12 frames.
// From (1, 0.5, 1) the first leg is sqrt(0.95^2 + 0.5^2) = 1.0735 long: 13 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalePulse,
    ::testing::Values(PulseCase{"Defaults", 0.05f, 5.0f, {1.0f, 1.0f, 1.0f}, {{12, 0.05f}, {24, 1.0f}, {36, 0.05f}}},
                      PulseCase{
                          "SettlesYAndZOnTheFirstLeg", 0.05f, 5.0f, {1.0f, 0.5f, 1.0f}, {{13, 0.05f}, {25, 1.0f}}},
                      PulseCase{"FastAlternatesEveryFrame",
                                0.05f,
                                1000.0f,
                                {1.0f, 1.0f, 1.0f},
                                {{1, 0.05f}, {2, 1.0f}, {3, 0.05f}, {4, 1.0f}}},
                      PulseCase{"OtherValueOnlyForTheFirstTurn",
                                0.5f,
                                1000.0f,
                                {1.0f, 1.0f, 1.0f},
                                {{1, 0.5f}, {2, 0.05f}, {3, 1.0f}, {4, 0.05f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A single step shows that all axes share one speed: 5/60 = 0.0833 along the normalized (-0.95,
// 0.5, 0) moves x by -0.0737 and y by 0.0388, giving about (0.926, 0.539, 1).
TEST(ScaleController, MovesStraightTowardsItsTargetBetweenTurns) {
    engine::Engine engine;
    auto& object = engine.CreateGameObject("Barrier");
    object.transform().SetLocalScale({1.0f, 0.5f, 1.0f});
    auto* pulse = object.AddComponent<ScaleController>();
    engine.Tick(kFrame);
    ExpectNear(pulse->targetScale, {0.05f, 1.0f, 1.0f});
    const engine::Vector3 toTarget = glm::normalize(engine::Vector3{-0.95f, 0.5f, 0.0f});
    ExpectNear(object.transform().localScale(), engine::Vector3{1.0f, 0.5f, 1.0f} + toTarget * (5.0f * kFrame));
}

// --- RotateController ---

TEST(RotateController, TurnsTheOtherWayAboutItsOwnAxes) {
    engine::Engine engine;
    auto& object = engine.CreateGameObject("Hammer");
    // Starting from a roll makes the own y axis differ from the world's, so the two orders of
    // multiplying the rotations give different results.
    const engine::Quaternion start = engine::Euler({0.0f, 0.0f, 90.0f});
    object.transform().SetLocalRotation(start);
    auto* rotate = object.AddComponent<RotateController>();
    rotate->rotateDirection = {0.0f, 1.0f, 0.0f};
    rotate->rotateSpeed = 90.0f;

    for (int frame = 0; frame < 60; ++frame) engine.Tick(kFrame);

    // A second of 90 degrees per second: -90 about the object's own (rolled) y axis.
    const engine::Quaternion expected = start * engine::AngleAxis(-90.0f, engine::kUp);
    ExpectNear(object.transform().forward(), engine::Rotate(expected, engine::kForward));
    ExpectNear(object.transform().up(), engine::Rotate(expected, engine::kUp));
    // By hand: after the roll the own y axis is world -x, and -90 about -x pitches forward down.
    ExpectNear(object.transform().forward(), {0.0f, -1.0f, 0.0f});
    // A turn about the world's y axis would have swung up onto the z axis; about the own y axis it
    // stays where the roll put it.
    ExpectNear(object.transform().up(), {-1.0f, 0.0f, 0.0f});
}

// Frames of changing length, and a speed and direction changed between them: each frame's turn
// is the one its own frame makes, to the last bit.
TEST(RotateController, EachFrameTurnsByItsOwnLengthAndSpeed) {
    engine::Engine engine;
    auto& object = engine.CreateGameObject("Fan");
    auto* rotate = object.AddComponent<RotateController>();
    rotate->rotateDirection = {0.0f, 1.0f, 0.0f};
    rotate->rotateSpeed = 120.0f;
    struct Frame {
        float length;
        float speed;
        engine::Vector3 direction;
    };
    // Between them the rows change the length, the speed, its sign and the direction, one thing at
    // a time, so a turn carried over from an earlier frame shows up. The two rows at zero speed
    // differ only in the direction's sign, which flips the sign of zeros among the angles.
    const Frame frames[] = {{kFrame, 120.0f, {0.0f, 1.0f, 0.0f}},  {kFrame, 120.0f, {0.0f, 1.0f, 0.0f}},
                            {0.02f, 120.0f, {0.0f, 1.0f, 0.0f}},   {kFrame, 120.0f, {0.0f, 1.0f, 0.0f}},
                            {kFrame, -45.0f, {0.0f, 1.0f, 0.0f}},  {kFrame, -45.0f, {1.0f, 0.0f, 1.0f}},
                            {kFrame, 0.0f, {1.0f, 0.0f, 1.0f}},    {kFrame, 0.0f, {-1.0f, 0.0f, -1.0f}},
                            {kFrame, 300.0f, {-1.0f, 0.0f, -1.0f}}};
    engine::Quaternion expected = object.transform().localRotation();
    for (const Frame& frame : frames) {
        rotate->rotateSpeed = frame.speed;
        rotate->rotateDirection = frame.direction;
        engine.Tick(frame.length);
        // The order of the factors matters as much as their values: floating-point products
        // grouped another way can differ in the last bit.
        expected = glm::normalize(expected * engine::Euler(-frame.direction * frame.speed * frame.length));
        const engine::Quaternion turned = object.transform().localRotation();
        using Bits = std::array<uint32_t, 4>;
        // Comparing bits is stricter than comparing floats, for which 0.0 and -0.0 are equal.
        EXPECT_EQ(std::bit_cast<Bits>(turned), std::bit_cast<Bits>(expected))
            << "frame of " << frame.length << " s at " << frame.speed;
    }
}

// --- CameraRotator ---

struct TurnCase {
    const char* name;
    engine::Vector3 startEuler;
    std::optional<float> speed;  // none: the component's own
    engine::Vector3 eulerAfterOneSecond;
};

class CameraRotatorTurn : public ::testing::TestWithParam<TurnCase> {};

// The rolled parent tilts its own y axis 30 degrees away from the world's, so a turn about the
// parent's axis would disturb the x and z angles, which must come out unchanged.
TEST_P(CameraRotatorTurn, TurnsAboutTheWorldVertical) {
    const TurnCase& c = GetParam();
    engine::Engine engine;
    auto& parent = engine.CreateGameObject("Pivot");
    parent.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    auto& object = engine.CreateGameObject("Camera", &parent.transform());
    object.transform().SetEulerAngles(c.startEuler);
    auto* rotator = object.AddComponent<CameraRotator>();
    // Without a speed the component keeps its default, and the DefaultSpeed case then pins that to
    // 5: 30 degrees become 35 in one second.
    if (c.speed) rotator->speed = *c.speed;

    for (int frame = 0; frame < 60; ++frame) engine.Tick(kFrame);

    ExpectNear(object.transform().eulerAngles(), c.eulerAfterOneSecond, 1e-2f);
}

// Angles are reported within a full circle: 358 + 5 = 363 reads as 3, and 30 - 45 = -15 reads as
// 345.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRotatorTurn,
    ::testing::Values(TurnCase{"DefaultSpeed", {20.0f, 30.0f, 0.0f}, std::nullopt, {20.0f, 35.0f, 0.0f}},
                      TurnCase{"PastFullCircle", {0.0f, 358.0f, 10.0f}, 5.0f, {0.0f, 3.0f, 10.0f}},
                      TurnCase{"Backwards", {10.0f, 30.0f, 0.0f}, -45.0f, {10.0f, 345.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
