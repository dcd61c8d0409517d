// Routines: when they resume, and every way they end (their frames must be freed, never resumed).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using testing::CallLog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::Recorder;

// Starts coroutines on components, ticks the engine and records the frame number at each resume,
// so timing can be compared as plain lists. A routine runs inside StartCoroutine up to its first
// wait, and later resumes happen within Tick, after Update and before LateUpdate. A guard object
// inside the routine clears a flag when its coroutine frame is destroyed, which tells a routine
// that was freed from one that is merely no longer resumed. The routines write through raw
// pointers, so their targets must outlive them.
constexpr float kFrame60 = 1.0f / 60.0f;

// Clears its flag when the routine's frame is freed.
struct FrameAlive {
    bool* alive;
    explicit FrameAlive(bool* flag) : alive(flag) { *alive = true; }
    ~FrameAlive() { *alive = false; }
    // Not copyable, because a copy's destructor would clear the flag while the routine was still
    // alive.
    FrameAlive(const FrameAlive&) = delete;
    FrameAlive& operator=(const FrameAlive&) = delete;
};

// Logs the frame it runs in, at start and after each of `waits` next-frame waits.
Routine FramesSeen(Engine* engine, std::vector<int64_t>* frames, int waits, bool* alive) {
    // A local of a coroutine lives in its frame, so this is destroyed both when the body finishes
    // and when the engine drops the routine at a wait.
    FrameAlive guard(alive);
    frames->push_back(engine->time().frameCount);
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        // Read after the resume, so a full run leaves `waits` + 1 entries: the starting frame,
        // then one for each resume.
        frames->push_back(engine->time().frameCount);
    }
}

// Leaves *resumedAt untouched until the wait is over, so the caller's initial value shows a
// routine that never resumed.
Routine WaitThenRecord(Engine* engine, float seconds, int64_t* resumedAt) {
    co_await WaitForSeconds{seconds};
    *resumedAt = engine->time().frameCount;
}

class Routines : public ::testing::Test {
protected:
    // Uses the name for both the object and its log label. A null parent makes the object a root.
    Component& MakeOwner(const std::string& name, Transform* parent = nullptr) {
        return AddRecorder(engine.CreateGameObject(name, parent), log, name);
    }

    CallLog log;
    std::vector<int64_t> frames;
    bool alive = false;
    std::vector<int64_t> framesB;
    bool aliveB = false;
    // Last, so that it goes first: the routines it still holds write to the flags above as they end.
    Engine engine;
};

TEST_F(Routines, RunAtOnceUpToTheirFirstWaitThenOncePerFrame) {
    Component& owner = MakeOwner("A");
    owner.StartCoroutine(FramesSeen(&engine, &frames, 3, &alive));
    EXPECT_THAT(frames, ElementsAre(0));
    // Three waits are used up by frame 3; the two further ticks would expose an extra resume.
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame60);
    EXPECT_THAT(frames, ElementsAre(0, 1, 2, 3));
    EXPECT_FALSE(alive) << "a finished routine's frame is freed";
}

TEST_F(Routines, ResumeAfterTheUpdatesAndDelayedCallsOfTheFrame) {
    Recorder& owner = AddRecorder(engine.CreateGameObject("A"), log, "A");
    engine.Tick(0.02f);
    // The lambda takes the log as a parameter instead of capturing it. Parameters are copied into
    // the coroutine frame, while captures stay in the lambda object, a temporary that is gone
    // before the routine resumes.
    owner.StartCoroutine([](CallLog* l) -> Routine {
        co_await NextFrame{};
        l->push_back("resumed");
    }(&log));
    log.clear();
    engine.Tick(0.02f);
    EXPECT_THAT(log, ElementsAre("A.FixedUpdate", "A.Update", "resumed", "A.LateUpdate"));
}

struct WaitCase {
    float dt;
    float seconds;
    // The smallest n, at least 1, for which n * dt reaches `seconds`. With dt 0.3 and a wait of
    // 0.4, one frame gives 0.3 and two give 0.6, so n is 2.
    int framesAfterStart;
};

class WaitForSecondsFrames : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitForSecondsFrames, ResumeInTheFirstFrameAtOrAfterTheWait) {
    const WaitCase& c = GetParam();
    CallLog log;
    Engine engine;
    // With both at -1, a routine that never resumes gives a negative difference after a start in
    // frame 1, which matches no case.
    int64_t startedAt = -1, resumedAt = -1;
    // Starting from the Start callback puts the beginning of the wait inside frame 1 instead of
    // before the first tick.
    AddRecorder(engine.CreateGameObject("A"), log, "A").onStart = [&](Recorder& r) {
        startedAt = engine.time().frameCount;
        r.StartCoroutine(WaitThenRecord(&engine, c.seconds, &resumedAt));
    };
    for (int i = 0; i < c.framesAfterStart + 5; ++i) engine.Tick(c.dt);
    EXPECT_EQ(startedAt, 1);
    EXPECT_EQ(resumedAt - startedAt, c.framesAfterStart);
}

// Several waits are whole multiples of dt, such as 24 / 60 = 0.4, where a rounding error in the
// clock would cost a frame. The zero wait still takes one frame.
INSTANTIATE_TEST_SUITE_P(Routines, WaitForSecondsFrames,
                         ::testing::Values(WaitCase{kFrame60, 0.4f, 24}, WaitCase{0.1f, 0.4f, 4},
                                           WaitCase{0.02f, 0.4f, 20}, WaitCase{0.3f, 0.4f, 2}, WaitCase{0.25f, 1.0f, 4},
                                           WaitCase{kFrame60, 2.0f, 120}, WaitCase{kFrame60, 0.0f, 1}));

TEST_F(Routines, WaitsChainFromTheTimeEachOneBegins) {
    Component& owner = MakeOwner("A");
    std::vector<int64_t> marks;
    owner.StartCoroutine([](Engine* e, std::vector<int64_t>* m) -> Routine {
        co_await WaitForSeconds{0.1f};
        m->push_back(e->time().frameCount);
        co_await NextFrame{};
        m->push_back(e->time().frameCount);
        co_await WaitForSeconds{0.05f};
        m->push_back(e->time().frameCount);
    }(&engine, &marks));
    for (int i = 0; i < 20; ++i) engine.Tick(0.02f);
    // 0.1 s is reached in frame 5 and the next frame is 6, at 0.12 s. The last wait counts from
    // there, so it is due at 0.17 s and ends in frame 9 (0.18 s). Counting it from the end of the
    // first wait would give frame 8.
    EXPECT_THAT(marks, ElementsAre(5, 6, 9));
}

TEST_F(Routines, EndWithTheirComponent) {
    Component& owner = MakeOwner("A");
    owner.StartCoroutine(FramesSeen(&engine, &frames, 100, &alive));
    engine.Tick(kFrame60);
    engine.Destroy(owner);
    EXPECT_TRUE(alive) << "freed with the component, at the end of the frame";
    engine.Tick(kFrame60);
    engine.Tick(kFrame60);
    // No entry for frame 2: once its component is marked for destruction the routine is not
    // resumed, although its coroutine frame exists until that tick ends.
    EXPECT_THAT(frames, ElementsAre(0, 1));
    EXPECT_FALSE(alive);
}

TEST_F(Routines, EndWhenAnAncestorIsDeactivatedAndStayEnded) {
    Component& parent = MakeOwner("Parent");
    Component& owner = MakeOwner("Child", &parent.transform());
    owner.StartCoroutine(FramesSeen(&engine, &frames, 100, &alive));
    engine.Tick(kFrame60);
    // Only the parent is switched off; the child that owns the routine goes inactive through it.
    parent.gameObject().SetActive(false);
    EXPECT_THAT(frames, ElementsAre(0, 1));
    engine.Tick(kFrame60);
    EXPECT_FALSE(alive);
    parent.gameObject().SetActive(true);
    engine.Tick(kFrame60);
    // Reactivation does not revive the routine, which would otherwise have added another frame
    // number.
    EXPECT_THAT(frames, ElementsAre(0, 1));
}

TEST_F(Routines, StopAllCoroutinesEndsOnlyThatComponentsRoutines) {
    Component& a = MakeOwner("A");
    Component& b = MakeOwner("B");
    a.StartCoroutine(FramesSeen(&engine, &frames, 100, &alive));
    a.StartCoroutine(FramesSeen(&engine, &frames, 100, &alive));
    b.StartCoroutine(FramesSeen(&engine, &framesB, 100, &aliveB));
    engine.Tick(kFrame60);
    a.StopAllCoroutines();
    engine.Tick(kFrame60);
    // The two routines of `a` share one vector, so frames 0 and 1 each appear twice and nothing
    // follows the stop.
    EXPECT_THAT(frames, ElementsAre(0, 0, 1, 1));
    EXPECT_FALSE(alive);
    EXPECT_THAT(framesB, ElementsAre(0, 1, 2));
    EXPECT_TRUE(aliveB);

    a.StartCoroutine(FramesSeen(&engine, &frames, 100, &alive));
    engine.Tick(kFrame60);
    // The new routine logs 2 as it starts, since two ticks have passed, and 3 in the next tick.
    EXPECT_THAT(frames, ElementsAre(0, 0, 1, 1, 2, 3)) << "a routine started after the stop runs";
}

// A routine that ends its own run mid-way: it reaches its next wait and is never resumed.
struct SelfEndCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to and which is copied
    // into the coroutine frame.
    void (*end)(Component& self);
};

class RoutineEndingItself : public ::testing::TestWithParam<SelfEndCase> {};

TEST_P(RoutineEndingItself, IsNotResumedAndIsFreed) {
    CallLog log;
    Engine engine;
    Component& owner = AddRecorder(engine.CreateGameObject("A"), log, "A");
    std::vector<std::string> steps;
    bool alive = false;
    owner.StartCoroutine([](Component* self, std::vector<std::string>* s, bool* a, void (*end)(Component&)) -> Routine {
        FrameAlive guard(a);
        co_await NextFrame{};
        // This call comes from the routine that it ends. The coroutine frame must survive until
        // the next wait, because destroying a coroutine that is not suspended is undefined
        // behaviour; "after end" shows that the body went on.
        end(*self);
        s->push_back("after end");
        co_await NextFrame{};
        s->push_back("resumed again");
    }(&owner, &steps, &alive, GetParam().end));
    for (int i = 0; i < 4; ++i) engine.Tick(kFrame60);
    EXPECT_THAT(steps, ElementsAre("after end"));
    EXPECT_FALSE(alive);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineEndingItself,
    ::testing::Values(SelfEndCase{"DeactivatesItsObject", [](Component& c) { c.gameObject().SetActive(false); }},
                      SelfEndCase{"DestroysItsObject", [](Component& c) { c.engine().Destroy(c.gameObject()); }},
                      SelfEndCase{"DestroysItsComponent", [](Component& c) { c.engine().Destroy(c); }},
                      SelfEndCase{"StopsAllCoroutines", [](Component& c) { c.StopAllCoroutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, DeactivatingItsObjectInItsFirstRunEndsIt) {
    Component& owner = MakeOwner("A");
    owner.StartCoroutine([](Component* self, bool* a) -> Routine {
        FrameAlive guard(a);
        // Runs while StartCoroutine is still on the stack, so the routine has to be ended although
        // it has not reached a wait yet.
        self->gameObject().SetActive(false);
        co_await NextFrame{};
        // ASSERT_ and FAIL macros contain a plain return, which a coroutine may not have;
        // ADD_FAILURE does not.
        ADD_FAILURE() << "resumed after its object was deactivated";
    }(&owner, &alive));
    engine.Tick(kFrame60);
    EXPECT_FALSE(alive);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    Component& owner = MakeOwner("A");
    owner.gameObject().SetActive(false);
    LogCapture capture;
    // Calling FramesSeen creates the routine without running its body, so a refused start leaves
    // no frame number and never sets the flag.
    owner.StartCoroutine(FramesSeen(&engine, &frames, 1, &alive));
    EXPECT_THAT(frames, IsEmpty());
    EXPECT_FALSE(alive);
    EXPECT_TRUE(capture.Contains("Coroutine couldn't be started because the game object 'A' is inactive!"));
    // Shows that the refused start was dropped and not kept for when the object becomes active.
    owner.gameObject().SetActive(true);
    engine.Tick(kFrame60);
    EXPECT_THAT(frames, IsEmpty());
}

TEST_F(Routines, StartedByARoutineRunAtOnceAndResumeFromTheNextFrame) {
    Component& owner = MakeOwner("A");
    owner.StartCoroutine([](Component* self, Engine* e, std::vector<int64_t>* f, bool* a) -> Routine {
        co_await NextFrame{};
        self->StartCoroutine(FramesSeen(e, f, 2, a));
    }(&owner, &engine, &frames, &alive));
    engine.Tick(kFrame60);
    // The inner routine is added during the engine's walk in frame 1 and logs 1 at once, but must
    // not be resumed again by that same walk.
    EXPECT_THAT(frames, ElementsAre(1));
    engine.Tick(kFrame60);
    engine.Tick(kFrame60);
    EXPECT_THAT(frames, ElementsAre(1, 2, 3));
}

TEST_F(Routines, ManyRoutinesStartingEachOtherKeepTheirOwnClocks) {
    // Starting routines from routines grows the engine's list while it is walked.
    Component& owner = MakeOwner("A");
    std::vector<int64_t> all;
    for (int i = 0; i < 8; ++i)
        owner.StartCoroutine([](Component* self, Engine* e, std::vector<int64_t>* f) -> Routine {
            // The first pass waits before it starts anything, so the inner routines begin in
            // frames 1 to 7.
            for (int k = 0; k < 7; ++k) {
                co_await NextFrame{};
                self->StartCoroutine([](Engine* en, std::vector<int64_t>* out) -> Routine {
                    co_await WaitForSeconds{0.05f};
                    out->push_back(en->time().frameCount);
                }(e, f));
            }
        }(&owner, &engine, &all));
    for (int i = 0; i < 20; ++i) engine.Tick(0.02f);
    // Eight outer routines start seven each. The results come in groups of eight per frame:
    // all[17] is in group 2, started in frame 3 and resumed in frame 6.
    ASSERT_EQ(all.size(), 56u);
    // Started in frames 1..7, each resumes 3 frames later (0.06 s is the first frame at or after 0.05 s).
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], static_cast<int64_t>(i / 8) + 1 + 3);
}

}  // namespace
}  // namespace engine
