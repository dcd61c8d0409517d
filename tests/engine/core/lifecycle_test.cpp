// Creation, start and frame callbacks: which ones run, in what order, in which frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using testing::CallLog;
using testing::CallsOf;
using testing::CodePrefab;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

// 0.02 s frames give exactly one fixed step each.
constexpr float kOneFixedStep = 0.02f;

class Lifecycle : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: recorders freed with the engine
    // can still write here.
    CallLog log;
    Engine engine;
};

// While a batch is open, objects and components are made but not woken. Ending it runs Awake on
// all three, and Start still waits for the next tick.
TEST_F(Lifecycle, BatchRunsEveryCreationStepBeforeAnyStartStep) {
    engine.BeginCreationBatch();
    GameObject& root = engine.CreateGameObject("Root");
    Recorder& rootRecorder = AddRecorder(root, log, "Root");
    GameObject& child = engine.CreateGameObject("Child", &root.transform());
    AddRecorder(child, log, "Child");
    AddRecorder(engine.CreateGameObject("Other"), log, "Other");
    bool childSeenInAwake = false;
    // Set while the batch is open, before any Awake has run. It shows that the root can already
    // find its child by name from its own Awake.
    rootRecorder.onAwake = [&](Recorder& r) {
        childSeenInAwake =
            r.gameObject().GetComponentInChildren<Recorder>() != nullptr && r.transform().Find("Child") != nullptr;
    };
    EXPECT_THAT(log, IsEmpty()) << "nothing wakes while the batch is open";
    engine.EndCreationBatch();
    EXPECT_THAT(log, ElementsAre("Root.Awake", "Child.Awake", "Other.Awake"));
    EXPECT_TRUE(childSeenInAwake);

    log.clear();
    engine.Tick(kOneFixedStep);
    // Each phase goes through all objects before the next phase begins, so no Update runs before
    // the last Start.
    EXPECT_THAT(log, ElementsAre("Root.Start", "Child.Start", "Other.Start",                    //
                                 "Root.FixedUpdate", "Child.FixedUpdate", "Other.FixedUpdate",  //
                                 "Root.Update", "Child.Update", "Other.Update",                 //
                                 "Root.LateUpdate", "Child.LateUpdate", "Other.LateUpdate"));
}

TEST_F(Lifecycle, NestedBatchesWakeWhenTheOutermostEnds) {
    engine.BeginCreationBatch();
    AddRecorder(engine.CreateGameObject("Outer"), log, "Outer");
    engine.BeginCreationBatch();
    AddRecorder(engine.CreateGameObject("Inner"), log, "Inner");
    engine.EndCreationBatch();
    EXPECT_THAT(log, IsEmpty());
    engine.EndCreationBatch();
    EXPECT_THAT(log, ElementsAre("Outer.Awake", "Inner.Awake"));
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
    GameObject& object = engine.CreateGameObject("Object");
    Recorder& a = AddRecorder(object, log, "A");
    EXPECT_THAT(log, ElementsAre("A.Awake"));
    engine.Tick(kOneFixedStep);
    log.clear();

    a.onUpdate = [&](Recorder& r) {
        AddRecorder(r.gameObject(), log, "B");
        // Written after the add returns. B.Awake stands before A.added in the log, so B was woken
        // during the add itself.
        r.Write("added");
        r.onUpdate = nullptr;
    };
    engine.Tick(kOneFixedStep);
    // B is awake but not started, so it misses this frame's LateUpdate; its Start opens the next
    // frame.
    EXPECT_THAT(log, ElementsAre("A.FixedUpdate", "A.Update", "B.Awake", "A.added", "A.LateUpdate"));

    log.clear();
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                 "B.LateUpdate"));
}

TEST_F(Lifecycle, ObjectsInstantiatedInAStartStepStartBeforeTheFrameUpdates) {
    // P is made in A's start step and Q in P's: the start phase repeats until nothing is pending.
    CodePrefab q([&](Engine& e, Transform* parent) -> GameObject& {
        GameObject& go = e.CreateGameObject("Q", parent);
        AddRecorder(go, log, "Q");
        return go;
    });
    // Captures q by reference, so q has to be declared first and outlive the tick that starts P.
    CodePrefab p([&](Engine& e, Transform* parent) -> GameObject& {
        GameObject& go = e.CreateGameObject("P", parent);
        AddRecorder(go, log, "P").onStart = [&](Recorder&) { e.Instantiate(q, {}, Identity()); };
        return go;
    });
    AddRecorder(engine.CreateGameObject("A"), log, "A").onStart = [&](Recorder&) {
        engine.Instantiate(p, {}, Identity());
    };
    log.clear();

    engine.Tick(kOneFixedStep);
    // P.Awake comes inside A's start step and P.Start after it. Both P and Q then take part in the
    // whole frame, fixed steps included.
    EXPECT_THAT(log, ElementsAre("A.Start", "P.Awake", "P.Start", "Q.Awake", "Q.Start",  //
                                 "A.FixedUpdate", "P.FixedUpdate", "Q.FixedUpdate",      //
                                 "A.Update", "P.Update", "Q.Update",                     //
                                 "A.LateUpdate", "P.LateUpdate", "Q.LateUpdate"));
}

TEST_F(Lifecycle, ObjectInstantiatedInUpdateWakesAtOnceAndStartsNextFrame) {
    CodePrefab p([&](Engine& e, Transform* parent) -> GameObject& {
        GameObject& go = e.CreateGameObject("P", parent);
        AddRecorder(go, log, "P");
        return go;
    });
    Recorder& a = AddRecorder(engine.CreateGameObject("A"), log, "A");
    engine.Tick(kOneFixedStep);
    a.onUpdate = [&](Recorder& r) {
        engine.Instantiate(p, {1.0f, 2.0f, 3.0f}, Identity());
        r.onUpdate = nullptr;
    };
    log.clear();

    engine.Tick(kOneFixedStep);
    // Made too late for this frame's start phase: P wakes inside A's update and gets nothing else
    // until the next tick.
    EXPECT_THAT(log, ElementsAre("A.FixedUpdate", "A.Update", "P.Awake", "A.LateUpdate"));
    log.clear();
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(CallsOf(log, "P"), ElementsAre("Start", "FixedUpdate", "Update", "LateUpdate"));
    EXPECT_EQ(engine.Find("P")->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
}

// A component whose named method logs, for the frame-order test's delayed call.
class Pinger : public Component {
public:
    // Ping uses it unchecked, so it has to be set before the call is due.
    CallLog* log = nullptr;
    void Ping() { log->push_back("Ping"); }
    static void Describe(TypeBuilder<Pinger>& type) { type.Method("Ping", &Pinger::Ping); }
};
GK_REGISTER_COMPONENT(Pinger);

// Never finishes: it logs, then waits at co_await until the next frame. The first entry comes as
// soon as the coroutine is started, before the first wait.
Routine LogEachFrame(CallLog* log) {
    for (;;) {
        log->push_back("routine");
        co_await NextFrame{};
    }
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOrder) {
    // Two fixed steps per 0.04 s frame; the delayed call and the routine are due in frame 2.
    GameObject& object = engine.CreateGameObject("A");
    Recorder& a = AddRecorder(object, log, "A");
    auto* pinger = object.AddComponent<Pinger>();
    pinger->log = &log;
    Recorder& doomed = AddRecorder(engine.CreateGameObject("B"), log, "B");
    // Disabled, so its only entry after Awake is the one for being freed.
    doomed.enabled = false;
    engine.AddFrameHook([&] { log.push_back("hook"); });
    a.onStart = [&](Recorder&) {
        // Asked in the first frame, at 0.04 s, so it is due at 0.07 s and runs in the second
        // frame, at 0.08 s.
        pinger->Invoke("Ping", 0.03f);
        pinger->StartCoroutine(LogEachFrame(&log));
    };
    log.clear();

    engine.Tick(0.04f);
    EXPECT_THAT(
        log, ElementsAre("A.Start", "routine", "A.FixedUpdate", "A.FixedUpdate", "A.Update", "hook", "A.LateUpdate"));

    log.clear();
    // Destroy does not free the object at once; B.freed comes last, after the LateUpdate that
    // asked for it.
    a.onLateUpdate = [&](Recorder&) { engine.Destroy(doomed.gameObject()); };
    engine.Tick(0.04f);
    EXPECT_THAT(log, ElementsAre("A.FixedUpdate", "A.FixedUpdate", "A.Update", "Ping", "routine", "hook",
                                 "A.LateUpdate", "B.freed"));
}

struct FixedStepCase {
    float dt;
    // Expected fixed steps in each frame; its length also sets how many frames are run.
    std::vector<int> stepsPerFrame;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, AccumulateFrameTimeIntoSteps) {
    const FixedStepCase& c = GetParam();
    CallLog log;
    Engine engine;
    Recorder& r = AddRecorder(engine.CreateGameObject("R"), log, "R");
    std::vector<float> fixedDeltas, frameDeltas;
    // deltaTime depends on who reads it: the fixed step length inside FixedUpdate, the frame's own
    // length inside Update.
    r.onFixedUpdate = [&](Recorder& self) { fixedDeltas.push_back(self.engine().time().deltaTime); };
    r.onUpdate = [&](Recorder& self) { frameDeltas.push_back(self.engine().time().deltaTime); };

    std::vector<int> steps;
    for (std::size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
        std::size_t before = fixedDeltas.size();
        engine.Tick(c.dt);
        steps.push_back(static_cast<int>(fixedDeltas.size() - before));
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
    for (float d : fixedDeltas) EXPECT_EQ(d, Time::kFixedDeltaTime);
    for (float d : frameDeltas) EXPECT_EQ(d, c.dt);
}

// Time left over carries into the next frame. With 0.05 s frames, the first runs two 0.02 s steps
// and keeps 0.01 s; the second has 0.06 s and runs three. At 1/60 s the first frame is shorter
// than a step and runs none; the seventh runs none either, since 7/60 s is about 0.117 s, still
// five steps in total. Rounding must not cost a step where the sum is an exact multiple, as with
// 0.01 s twice.
INSTANTIATE_TEST_SUITE_P(Lifecycle, FixedSteps,
                         ::testing::Values(FixedStepCase{0.02f, {1, 1, 1, 1}},
                                           FixedStepCase{1.0f / 60.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
                                           FixedStepCase{0.01f, {0, 1, 0, 1}}, FixedStepCase{0.05f, {2, 3, 2, 3}},
                                           FixedStepCase{0.1f, {5, 5, 5}}));

TEST_F(Lifecycle, InactiveObjectGetsNoCallbacksUntilActivated) {
    engine.BeginCreationBatch();
    GameObject& object = engine.CreateGameObject("Hidden");
    AddRecorder(object, log, "H");
    // Set inactive before the batch ends, otherwise Awake would run at EndCreationBatch.
    object.SetActive(false);
    engine.EndCreationBatch();
    for (int i = 0; i < 3; ++i) engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, IsEmpty());

    object.SetActive(true);
    EXPECT_THAT(log, ElementsAre("H.Awake"));
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("H.Awake", "H.Start", "H.FixedUpdate", "H.Update", "H.LateUpdate"));
}

TEST_F(Lifecycle, ActivatingAParentWakesItsInactiveSubtreeParentFirst) {
    GameObject& parent = engine.CreateGameObject("Parent");
    parent.SetActive(false);
    GameObject& child = engine.CreateGameObject("Child", &parent.transform());
    // The child's component is added first, so the parent-first order checked below comes from the
    // hierarchy, not from the order of adding.
    AddRecorder(child, log, "Child");
    AddRecorder(parent, log, "Parent");
    // Switching the child off and on changes its own flag alone: with an inactive parent it must
    // not wake. It ends switched on, so activating the parent is enough later.
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_FALSE(child.activeInHierarchy()) << "its parent is still inactive";
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("Parent.Awake", "Child.Awake"));
    log.clear();
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("Parent.Start", "Child.Start", "Parent.FixedUpdate", "Child.FixedUpdate",
                                 "Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"));
}

// Awake has already run by the time the object is switched off. The pending Start is kept through
// the inactive frames and not lost.
TEST_F(Lifecycle, DeactivatedBeforeItsStartStepStartsOnlyWhenActiveAgain) {
    GameObject& object = engine.CreateGameObject("Object");
    AddRecorder(object, log, "A");
    object.SetActive(false);
    engine.Tick(kOneFixedStep);
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("A.Awake"));

    object.SetActive(true);
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, ReactivatedObjectResumesUpdatesWithoutASecondStart) {
    GameObject& object = engine.CreateGameObject("Object");
    AddRecorder(object, log, "A");
    engine.Tick(kOneFixedStep);
    object.SetActive(false);
    engine.Tick(kOneFixedStep);
    object.SetActive(true);
    engine.Tick(kOneFixedStep);
    // The first three callbacks after Start are from frame 1 and the last three from frame 3; the
    // inactive frame 2 adds nothing.
    EXPECT_THAT(CallsOf(log, "A"), ElementsAre("Awake", "Start", "FixedUpdate", "Update", "LateUpdate",  //
                                               "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(Lifecycle, ObjectDeactivatedMidFrameMissesTheRestOfThatFrame) {
    GameObject& object = engine.CreateGameObject("Object");
    Recorder& a = AddRecorder(object, log, "A");
    AddRecorder(object, log, "B");
    engine.Tick(kOneFixedStep);
    log.clear();
    // A updates before B on the same object, so switching the object off here must also cost B its
    // Update and both their LateUpdates.
    a.onUpdate = [](Recorder& r) { r.gameObject().SetActive(false); };
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update"));
}

TEST_F(Lifecycle, DestroyedBeforeItsStartStepNeverStarts) {
    engine.BeginCreationBatch();
    AddRecorder(engine.CreateGameObject("SelfDestroying"), log, "S").onAwake = [&](Recorder& r) { engine.Destroy(r); };
    Recorder& a = AddRecorder(engine.CreateGameObject("A"), log, "A");
    GameObject& b = engine.CreateGameObject("B");
    AddRecorder(b, log, "B");
    engine.EndCreationBatch();
    // B's Start is pending in the same phase as A's, so being destroyed here must take it out
    // before its turn.
    a.onStart = [&](Recorder&) { engine.Destroy(b); };
    log.clear();
    engine.Tick(kOneFixedStep);
    // Both are freed only at the end of the frame, in the order they were destroyed.
    EXPECT_THAT(log, ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "S.freed", "B.freed"));
}

TEST_F(Lifecycle, DisabledComponentStartsOnceEnabled) {
    GameObject& object = engine.CreateGameObject("Object");
    Recorder& a = AddRecorder(object, log, "A");
    a.enabled = false;
    engine.Tick(kOneFixedStep);
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("A.Awake")) << "a disabled component still wakes, but does not start";

    a.enabled = true;
    engine.Tick(kOneFixedStep);
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
    a.enabled = false;
    engine.Tick(kOneFixedStep);
    // The count is still five: a component disabled after starting gets no callbacks.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(Lifecycle, ApplicationNotificationsReachStartedActiveComponents) {
    class Listener : public Component {
    public:
        std::vector<std::string> heard;
        void OnApplicationFocus(bool focus) override { heard.push_back(focus ? "focus" : "blur"); }
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { heard.push_back("quit"); }
    };
    auto* awake = engine.CreateGameObject("Awake").AddComponent<Listener>();
    GameObject& hidden = engine.CreateGameObject("Hidden");
    auto* inactive = hidden.AddComponent<Listener>();
    engine.Tick(kOneFixedStep);
    // Switched off after a tick has started it, so being inactive is the only reason it hears
    // nothing.
    hidden.SetActive(false);

    engine.NotifyFocus(false);
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    engine.Quit();
    // A second Quit must not notify again: quit is heard once.
    engine.Quit();
    EXPECT_THAT(awake->heard, ElementsAre("blur", "pause", "resume", "quit"));
    EXPECT_THAT(inactive->heard, IsEmpty());
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace engine
