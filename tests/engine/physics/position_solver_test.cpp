/*
 * Runs small physics scenes through whole engine ticks and checks where the bodies end up: resting
 * on level ground or a slope, held by a joint, or falling with nothing to stop them. Each test
 * builds its own Engine, so no bodies carry over from one to the next. Scenes are set up first,
 * then stepped by a fixed time step, and results are read from the live bodies, which belong to
 * the engine and must not be used after it is gone. Most checks allow a tolerance; those on
 * sleeping, kinematic and repeated runs demand exact equality.
 */
#include "engine/physics/position_solver.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;
// Must agree with kStep: RunFor turns seconds into ticks with this count, so a different fixed
// step would make simulated times wrong without any error.
constexpr int kStepsPerSecond = 50;

void RunFor(Engine& engine, float seconds) {
    // The cast drops any part of a step: 0.1 s gives 5 ticks, while 0.05 s would give 2, not 2.5.
    for (int i = 0; i < static_cast<int>(seconds * kStepsPerSecond); ++i) engine.Tick(kStep);
}

// A plane through the origin, tilted about the z axis.
class Slope : public Ground {
public:
    float degrees = 0.0f;

    // The point is ignored because a single plane and normal serve for the whole slope. The normal
    // is the up vector turned by the tilt.
    [[nodiscard]] SurfacePlane SurfaceUnder(Vector3 /*point*/) const override {
        return {Vector3{0.0f}, Euler({0.0f, 0.0f, degrees}) * kUp};
    }
};

Rigidbody& AddBox(Engine& engine, const char* name, Vector3 at, Vector3 size, float mass) {
    GameObject& object = engine.CreateGameObject(name);
    object.transform().SetPosition(at);
    object.AddComponent<BoxCollider>()->size = size;
    auto* body = object.AddComponent<Rigidbody>();
    body->mass = mass;
    return *body;
}

// Takes the size separately and scales unit-cube corners by it before applying the body's
// transform. The three low bits of i pick the signs: i = 5 gives (0.5, -0.5, 0.5), which for size
// (0.4, 0.2, 0.6) is the corner (0.2, -0.1, 0.3).
[[nodiscard]] float LowestCorner(const Rigidbody& body, Vector3 size) {
    float lowest = INFINITY;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        lowest = std::min(lowest, body.transform().TransformPoint(corner * size).y);
    }
    return lowest;
}

TEST(PositionSolver, ABoxDroppedOnTheGroundComesToRestOnIt) {
    Engine engine;
    engine.CreateGameObject("Ground").AddComponent<GroundPlane>()->height = -1.0f;
    const Vector3 size{0.4f, 0.2f, 0.6f};
    Rigidbody& box = AddBox(engine, "Box", {0.0f, 2.0f, 0.0f}, size, 3.0f);
    box.AddForce({2.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    box.angularVelocity = {3.0f, 1.0f, 0.0f};
    RunFor(engine, 2.0f);
    // The box tumbles and may settle on any face, so its centre could rest 0.1, 0.2 or 0.3 above
    // the ground. The lowest corner ends at the ground's height in each case.
    EXPECT_NEAR(LowestCorner(box, size), -1.0f, 0.01f);
    EXPECT_LT(glm::length(box.velocity), 0.05f);
    EXPECT_LT(glm::length(box.angularVelocity), 0.1f);
}

TEST(PositionSolver, ABodyLyingStillSleepsUntilAPushWakesIt) {
    Engine engine;
    engine.CreateGameObject("Ground").AddComponent<GroundPlane>()->height = 0.0f;
    Rigidbody& box = AddBox(engine, "Box", {0.0f, 0.5f, 0.0f}, {0.4f, 0.2f, 0.4f}, 2.0f);
    RunFor(engine, 2.0f);
    // Exact zero, not a small tolerance: a body that is merely slow would fail here.
    EXPECT_EQ(box.velocity, Vector3(0.0f)) << "asleep";
    const Vector3 lying = box.position();
    RunFor(engine, 1.0f);
    EXPECT_EQ(box.position(), lying) << "it stays exactly where it lies";

    // On a mass of 2 this adds 2 m/s sideways and 1 m/s upwards, enough for about 0.2 m in the 5
    // ticks that follow, well past the 0.05 m asked for.
    box.AddForce({4.0f, 2.0f, 0.0f}, ForceMode::Impulse);
    RunFor(engine, 0.1f);
    EXPECT_GT(box.position().x, lying.x + 0.05f) << "the push wakes it";
}

TEST(PositionSolver, ASphereRestsOnItsLowestPoint) {
    Engine engine;
    engine.CreateGameObject("Ground").AddComponent<GroundPlane>()->height = 0.5f;
    GameObject& ball = engine.CreateGameObject("Ball");
    ball.transform().SetPosition({1.0f, 3.0f, 0.0f});
    ball.AddComponent<SphereCollider>()->radius = 0.25f;
    auto* body = ball.AddComponent<Rigidbody>();
    RunFor(engine, 2.0f);
    // Ground height 0.5 plus radius 0.25.
    EXPECT_NEAR(body->position().y, 0.75f, 0.01f);
    EXPECT_NEAR(body->position().x, 1.0f, 1e-4f);
}

TEST(PositionSolver, WithoutAGroundASolidBodyFallsAsBefore) {
    Engine engine;
    Rigidbody& box = AddBox(engine, "Box", {0.0f, 0.0f, 0.0f}, Vector3{1.0f}, 1.0f);
    RunFor(engine, 1.0f);
    EXPECT_NEAR(box.velocity.y, -9.81f, 1e-3f);
}

TEST(PositionSolver, TriggersAndKinematicBodiesStayOutOfIt) {
    Engine engine;
    engine.CreateGameObject("Ground").AddComponent<GroundPlane>()->height = 0.0f;
    Rigidbody& trigger = AddBox(engine, "Trigger", {0.0f, 1.0f, 0.0f}, Vector3{1.0f}, 1.0f);
    trigger.GetComponent<BoxCollider>()->isTrigger = true;
    // Starts below the ground's surface on purpose, so a solver that handled it would push it up
    // and break the exact comparison.
    Rigidbody& kinematic = AddBox(engine, "Kinematic", {2.0f, -1.0f, 0.0f}, Vector3{1.0f}, 1.0f);
    kinematic.isKinematic = true;
    RunFor(engine, 1.0f);
    // One second of free fall covers about 4.9 m, taking it from 1 to nearly -4.
    EXPECT_LT(trigger.position().y, -2.0f) << "a trigger falls through";
    EXPECT_EQ(kinematic.position(), Vector3(2.0f, -1.0f, 0.0f)) << "a kinematic body stays where it is put";
}

struct SlopeCase {
    float degrees;
    bool holds;  // with the solver's friction of 0.8, up to about 38 degrees
};

class PositionSolverSlope : public testing::TestWithParam<SlopeCase> {};

TEST_P(PositionSolverSlope, ABoxStaysPutOnlyWhereFrictionHoldsIt) {
    Engine engine;
    auto* slope = engine.CreateGameObject("Slope").AddComponent<Slope>();
    slope->degrees = GetParam().degrees;
    const Quaternion tilt = Euler({0.0f, 0.0f, slope->degrees});
    const Vector3 size{0.5f, 0.2f, 0.5f};
    // Half the box's height along the slope's normal, so it starts just touching the surface and
    // any distance measured later is sliding, not a drop.
    Rigidbody& box = AddBox(engine, "Box", tilt * Vector3{0.0f, 0.1f, 0.0f}, size, 2.0f);
    box.transform().SetRotation(tilt);
    RunFor(engine, 2.0f);
    const float slid = glm::length(box.position() - tilt * Vector3{0.0f, 0.1f, 0.0f});
    if (GetParam().holds) {
        EXPECT_LT(slid, 0.02f);
        EXPECT_LT(glm::length(box.velocity), 0.02f);
    } else {
        // At 50 degrees, gravity less friction leaves about 2.5 m/s² along the slope, or nearly 5
        // m in two seconds.
        EXPECT_GT(slid, 1.0f);
    }
    // The plane passes through the origin, so this dot product is the centre's height above it.
    EXPECT_GT(glm::dot(box.position(), tilt * kUp), 0.0f) << "it stays on the slope's surface";
}

INSTANTIATE_TEST_SUITE_P(Angles, PositionSolverSlope,
                         testing::Values(SlopeCase{0.0f, true}, SlopeCase{15.0f, true}, SlopeCase{30.0f, true},
                                         SlopeCase{50.0f, false}));

// A heavy block and a rod on a joint at the block's top face, floating free.
struct JointedPair {
    Engine engine;
    Rigidbody* block;
    Rigidbody* rod;
    Joint* joint;

    explicit JointedPair(float angleLimit) {
        engine.physics().gravity = Vector3{0.0f};
        block = &AddBox(engine, "Block", {0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 0.4f}, 20.0f);
        // The rod's lower end is at 0.7 - 0.5 = 0.2, exactly the block's top face, so the joint
        // starts closed.
        rod = &AddBox(engine, "Rod", {0.0f, 0.7f, 0.0f}, {0.1f, 1.0f, 0.1f}, 2.0f);
        joint = rod->gameObject().AddComponent<Joint>();
        joint->connectedBody = RefTo(block);
        joint->anchor = {0.0f, -0.5f, 0.0f};
        joint->angleLimit = angleLimit;
    }

    // The whole angle between the two bodies, twist included. A quaternion and its negative mean
    // the same rotation, hence the absolute value; the cap at 1 keeps rounding from making acos
    // return NaN.
    [[nodiscard]] float Bend() const {
        const Quaternion relative = glm::conjugate(block->transform().rotation()) * rod->transform().rotation();
        return glm::degrees(2.0f * std::acos(std::min(std::abs(relative.w), 1.0f)));
    }
    [[nodiscard]] float Gap() const {
        return glm::distance(rod->transform().TransformPoint({0.0f, -0.5f, 0.0f}),
                             block->transform().TransformPoint({0.0f, 0.2f, 0.0f}));
    }
};

TEST(PositionSolverJoint, TheLimitHoldsAndTheBodiesStayJoined) {
    JointedPair pair(30.0f);
    pair.rod->AddForce({6.0f, 0.0f, 2.0f}, ForceMode::Impulse);  // swings it hard about the joint
    float widest = 0.0f;
    for (int i = 0; i < kStepsPerSecond; ++i) {
        pair.engine.Tick(kStep);
        // Sampled after each tick because the rod can swing back from the limit, which a single
        // look at the end would miss.
        widest = std::max(widest, pair.Bend());
        ASSERT_LT(pair.Gap(), 0.005f) << "step " << i;
    }
    EXPECT_GT(widest, 29.0f) << "the push bends it right up to the limit";
    EXPECT_LT(widest, 31.0f);
    // The block is dragged along: the joint hands momentum on.
    EXPECT_GT(pair.block->velocity.x, 0.05f);
}

TEST(PositionSolverJoint, WithinTheLimitTheRodSwingsFreely) {
    JointedPair pair(90.0f);
    // Unhindered, 2 rad/s for 0.2 s would be about 23 degrees, far from the 90 degree limit.
    pair.rod->angularVelocity = {0.0f, 0.0f, 2.0f};
    RunFor(pair.engine, 0.2f);
    EXPECT_GT(pair.Bend(), 5.0f);
    EXPECT_LT(pair.Bend(), 90.0f);
    EXPECT_LT(pair.Gap(), 0.005f);
}

// Seven words per body, in the order given. Comparing bit patterns is stricter than comparing
// floats: 0 and -0 count as different, and a NaN matches only the same NaN bits.
[[nodiscard]] std::vector<std::uint32_t> Bits(const std::vector<Rigidbody*>& bodies) {
    std::vector<std::uint32_t> bits;
    for (const Rigidbody* body : bodies) {
        const Vector3 p = body->position();
        const Quaternion q = body->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) bits.push_back(std::bit_cast<std::uint32_t>(f));
    }
    return bits;
}

// A chain of four joined boxes knocked over onto the ground.
[[nodiscard]] std::vector<std::uint32_t> KnockedChain() {
    Engine engine;
    engine.CreateGameObject("Ground").AddComponent<GroundPlane>()->height = 0.0f;
    std::vector<Rigidbody*> chain;
    for (int i = 0; i < 4; ++i) {
        Rigidbody& link =
            AddBox(engine, "Link", {0.0f, 0.25f + 0.5f * static_cast<float>(i), 0.0f}, {0.3f, 0.5f, 0.2f}, 5.0f);
        if (!chain.empty()) {
            auto* joint = link.gameObject().AddComponent<Joint>();
            // chain.back() is still the link below, since the new one is appended only afterwards.
            joint->connectedBody = RefTo(chain.back());
            joint->anchor = {0.0f, -0.5f, 0.0f};
            joint->angleLimit = 40.0f;
        }
        chain.push_back(&link);
    }
    // The push grows with height, from (-5, 8) on the lowest link to (-20, 32) on the top one, so
    // the chain is bent as well as thrown.
    for (std::size_t i = 0; i < chain.size(); ++i)
        chain[i]->AddForce({-5.0f * static_cast<float>(i + 1), 8.0f * static_cast<float>(i + 1), 0.0f},
                           ForceMode::Impulse);
    RunFor(engine, 3.0f);
    // Copies the poses out as plain numbers before the engine, and the bodies with it, goes away.
    return Bits(chain);
}

TEST(PositionSolver, TheSameSceneGivesTheSameBits) { EXPECT_EQ(KnockedChain(), KnockedChain()); }

}  // namespace
}  // namespace engine
