// The path-component rider: position only, 100 units per second of physics time, round and round.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/prototypes/test.h"
#include "tests/game/prototypes/pieces.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

// Puts a rider on a straight track of known length and compares distance travelled and position
// after a set time. AddRider builds track and rider in the engine it is given, and RunFor then
// advances that engine in whole frames. As the track runs along z from 0 to 150, the expected z is
// simply the distance travelled, less 150 once the end is passed.
constexpr float kTolerance = 1e-3f;

class TestRiderTest : public ::testing::Test {
protected:
    // A straight path 150 long beside the z axis, its object off the origin.
    test& AddRider(engine::Engine& on) {
        auto& path = testing::AddPathComponent(on, "Track", {5, 0, 0}, {{5, 0, 0}, {5, 0, 75}, {5, 0, 150}});
        engine::GameObject& object = on.CreateGameObject("Rider");
        // Starts away from the track and already turned, so the tests can tell that riding sets
        // the position but leaves the rotation.
        object.transform().SetPosition({-3, 2, 1});
        object.transform().SetEulerAngles({10, 30, 0});
        test& rider = *object.AddComponent<test>();
        // Assigned after the component is added but before any tick, so the rider has its path by
        // its first frame.
        rider.mainPath = engine::RefTo(&path);
        return rider;
    }

    engine::LogCapture log;
};

TEST_F(TestRiderTest, RidesAHundredUnitsPerSecondOfPhysicsTimeWhateverTheFrameRate) {
    for (const float dt : testing::kFrameDurations) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        engine::Engine engine;
        test& rider = AddRider(engine);
        // Half a second is 60 frames at 1/120 s but only 2 at 0.25 s; both must end at t = 50.
        testing::RunFor(engine, 0.5f, dt);
        EXPECT_NEAR(rider.t, 50.0f, kTolerance);
        testing::ExpectNear(rider.transform().position(), {5, 0, 50}, kTolerance);
    }
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(TestRiderTest, LeavesTheRotationAsItIs) {
    engine::Engine engine;
    test& rider = AddRider(engine);
    const engine::Quaternion before = rider.transform().rotation();
    testing::RunFor(engine, 0.3f, 1 / 60.f);
    // Makes sure the rider really moved, as an unchanged rotation would prove nothing on one that
    // stood still.
    ASSERT_GT(rider.t, 0.0f);
    EXPECT_EQ(rider.transform().rotation(), before);
}

TEST_F(TestRiderTest, StartsAgainFromThePathsStartAfterItsEnd) {
    engine::Engine engine;
    test& rider = AddRider(engine);
    testing::RunFor(engine, 1.4f, 0.02f);
    testing::ExpectNear(rider.transform().position(), {5, 0, 140}, kTolerance);
    // 1.4 s gives 140 and another 0.2 s gives 160. That is 10 past the end at 150, so the rider is
    // at z = 10 while t stays 160.
    testing::RunFor(engine, 0.2f, 0.02f);
    EXPECT_NEAR(rider.t, 160.0f, kTolerance) << "the distance travelled keeps counting";
    testing::ExpectNear(rider.transform().position(), {5, 0, 10}, kTolerance);
}

TEST_F(TestRiderTest, WithoutAPathItSaysSoOnceAndStaysPut) {
    engine::Engine engine;
    engine::GameObject& object = engine.CreateGameObject("Rider");
    object.transform().SetPosition({1, 2, 3});
    test& rider = *object.AddComponent<test>();
    testing::RunFor(engine, 0.5f, 1 / 60.f);
    EXPECT_EQ(rider.transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(rider.t, 0.0f);
    // Comparing the full list after 30 frames proves that the message is logged once and not in
    // each frame.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"test on \"Rider\" has no mainPath to ride; it stays put"});
}

}  // namespace
}  // namespace game
