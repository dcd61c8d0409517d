// The game-time rule every timer decides with: a moment is due on the frame whose summed frame
// times reach it, however the binary sum of those times rounds; never a frame late, never early.

#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr float kFrame60 = 1.0f / 60.0f;

struct DueCase {
    float dt;
    int64_t frame;  // the frame on which `at` is reached
    float at;
};
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.at << " s in frames of " << c.dt << " s"; }

class DueOnTheFrame : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueOnTheFrame, ByTheEngineClock) {
    const DueCase c = GetParam();
    Engine engine;
    for (int64_t frame = 1; frame < c.frame; ++frame) {
        engine.Tick(c.dt);
        ASSERT_FALSE(IsDue(engine.time().elapsed, c.at)) << "early, on frame " << frame;
    }
    engine.Tick(c.dt);
    EXPECT_TRUE(IsDue(engine.time().elapsed, c.at)) << "late: the sum is " << engine.time().elapsed;
}

// Asks for a delayed call and a wait of the same length in its creation step.
class DueTimers : public Component {
public:
    float delay = 0.0f;
    int64_t calledOn = 0;
    int64_t resumedOn = 0;

    void Awake() override {
        Invoke("Mark", delay);
        StartCoroutine(Wait());
    }
    void Mark() { calledOn = engine().time().frameCount; }
    static void Describe(TypeBuilder<DueTimers>& type) { type.Method("Mark", &DueTimers::Mark); }

private:
    Routine Wait() {
        co_await WaitForSeconds{delay};
        resumedOn = engine().time().frameCount;
    }
};
GK_REGISTER_COMPONENT(DueTimers);

TEST_P(DueOnTheFrame, ForTheDelayedCallsAndWaitsAskedAtTimeZero) {
    const DueCase c = GetParam();
    Engine engine;
    GameObject& object = engine.CreateGameObject("Timers");
    object.SetActive(false);
    auto* timers = object.AddComponent<DueTimers>();
    timers->delay = c.at;
    object.SetActive(true);
    for (int64_t frame = 0; frame < c.frame + 2; ++frame) engine.Tick(c.dt);
    EXPECT_EQ(timers->calledOn, c.frame);
    EXPECT_EQ(timers->resumedOn, c.frame);
}

// 1/60 s and 0.1 s round up in binary and 0.02 s rounds down, so the plain sum of 50 frames of
// 0.02 s falls short of 1 s; a millisecond frame shows the slack is too small to fire a frame early.
INSTANTIATE_TEST_SUITE_P(Time, DueOnTheFrame,
                         ::testing::Values(DueCase{kFrame60, 24, 0.4f}, DueCase{kFrame60, 60, 1.0f},
                                           DueCase{kFrame60, 3600, 60.0f}, DueCase{0.1f, 5, 0.5f},
                                           DueCase{0.1f, 600, 60.0f}, DueCase{0.02f, 50, 1.0f},
                                           DueCase{0.02f, 1500, 30.0f}, DueCase{0.001f, 1000, 1.0f}));

}  // namespace
}  // namespace engine
