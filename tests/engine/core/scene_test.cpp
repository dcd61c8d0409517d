// Scene loads, objects kept across them, and finding objects and components in the scene.

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using testing::CallLog;
using testing::CallsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

// Builds scenes in code and checks what a scene load frees, what it keeps and what the lookups
// return. LoadScene and ReloadScene only leave a request that the next Tick carries out at its
// end, while LoadSceneNow acts at once unless component code calls it. There is no content to
// build from, so a load shows itself as vanished objects, a changed scene name and one logged
// error. The load tests begin after one tick, so their frame counts start from 1; the lookup tests
// use a tree of numbered markers and never tick.
constexpr float kFrame = 0.02f;

// Endless, so it stops only when the engine ends it; the last recorded number is the last frame
// its owner lived through. It waits before recording, so the starting frame is not in the list.
Routine CountFrames(std::vector<int64_t>* frames, Engine* engine) {
    for (;;) {
        co_await NextFrame{};
        frames->push_back(engine->time().frameCount);
    }
}

class SceneBeacon : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    // Publishes Ping under the same string that SetUp hands to Invoke; the two have to stay equal.
    static void Describe(TypeBuilder<SceneBeacon>& type) { type.Method("Ping", &SceneBeacon::Ping); }
};
GK_REGISTER_COMPONENT(SceneBeacon);

// A scene built in code (no content folder): a level object and a kept one, each with a routine
// and a delayed call.
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Every object is made inside one batch, as in a content load, and the batch is closed
        // before routines and delayed calls are started.
        engine.BeginCreationBatch();
        GameObject& level = engine.CreateGameObject("Level");
        levelRecorder = &AddRecorder(level, log, "Level");
        levelBeacon = level.AddComponent<SceneBeacon>();
        AddRecorder(engine.CreateGameObject("LevelChild", &level.transform()), log, "LevelChild");
        GameObject& keeper = engine.CreateGameObject("Keeper");
        AddRecorder(keeper, log, "Keeper");
        keeperBeacon = keeper.AddComponent<SceneBeacon>();
        keeperChild = &engine.CreateGameObject("KeeperChild", &keeper.transform());
        engine.EndCreationBatch();
        engine.DontDestroyOnLoad(*keeperChild);  // keeps its root, and so itself

        levelBeacon->StartCoroutine(CountFrames(&levelFrames, &engine));
        keeperBeacon->StartCoroutine(CountFrames(&keeperFrames, &engine));
        // Due after about five ticks of 0.02 s, so both calls are still pending when a test takes
        // over and a load has to drop one and keep the other.
        levelBeacon->Invoke("Ping", 0.1f);
        keeperBeacon->Invoke("Ping", 0.1f);
        // Takes both routines through their first resume, so each list holds just 1 when the test
        // begins.
        engine.Tick(kFrame);
    }

    CallLog log;
    Engine engine;  // empty content folder: scenes are built here, and a load finds nothing
    // The two level pointers dangle once a load has run; the keeper pointers stay valid.
    Recorder* levelRecorder = nullptr;
    SceneBeacon* levelBeacon = nullptr;
    SceneBeacon* keeperBeacon = nullptr;
    GameObject* keeperChild = nullptr;
    std::vector<int64_t> levelFrames, keeperFrames;
};

TEST_F(SceneLoad, RequestedReloadUnloadsTheSceneAtTheEndOfTheFrame) {
    Ref<GameObject> level = RefTo(engine.Find("Level"));
    Ref<GameObject> madeLate;
    bool presentInLateUpdate = false;
    levelRecorder->onUpdate = [&](Recorder&) { engine.ReloadScene(); };
    levelRecorder->onLateUpdate = [&](Recorder&) {
        // Besides being present, the object must not be marked for destruction: the request alone
        // touches nothing in the scene.
        presentInLateUpdate = bool(level) && !level->destroyPending();
        // Created after the request but before the load, so it still belongs to the old scene and
        // goes with it.
        madeLate = RefTo(&engine.CreateGameObject("MadeAfterTheRequest"));
    };
    log.clear();
    // Opened after the setup, so the error count covers only what the load reports.
    LogCapture capture;
    engine.Tick(kFrame);

    EXPECT_TRUE(presentInLateUpdate) << "the load waits for the end of the frame";
    EXPECT_THAT(CallsOf(log, "Level"), ElementsAre("FixedUpdate", "Update", "LateUpdate", "freed"));
    EXPECT_THAT(CallsOf(log, "LevelChild"), ElementsAre("FixedUpdate", "Update", "LateUpdate", "freed"));
    EXPECT_FALSE(level);
    EXPECT_FALSE(madeLate);
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots().front()->name(), "Keeper");
    EXPECT_EQ(engine.FindByPath("Keeper/KeeperChild"), keeperChild);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "a scene that cannot be built is reported";

    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    // The level's routine still ran in frame 2, since resumes come before the unloading at the end
    // of that frame.
    EXPECT_THAT(levelFrames, ElementsAre(1, 2));
    // One tick in SetUp, one with the load and ten after it make 12.
    EXPECT_EQ(keeperFrames.size(), 12u) << "the kept object's routine runs on";
    EXPECT_EQ(keeperBeacon->pings, 1) << "and its delayed call still comes";
    // The log was cleared after the SetUp tick, hence 11 updates and not 12.
    EXPECT_THAT(CallsOf(log, "Keeper"), ::testing::Contains("Update").Times(11));
}

TEST_F(SceneLoad, LastRequestOfTheFrameWinsAndNamesTheActiveScene) {
    EXPECT_EQ(engine.activeSceneName(), "");
    engine.LoadScene("First");
    engine.LoadScene("Second");
    EXPECT_EQ(engine.activeSceneName(), "") << "nothing happens before the end of the frame";
    EXPECT_NE(engine.Find("Level"), nullptr);
    LogCapture capture;
    engine.Tick(kFrame);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_EQ(engine.Find("Level"), nullptr);
    // Each attempted load logs one error here, so a count of 1 means that the request for "First"
    // was replaced and not queued.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "only one load ran";
    engine.Tick(kFrame);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "a request is carried out once";
}

TEST_F(SceneLoad, ALoadedSceneAwaitsItsStartStepsUntilTheNextFrameRunsThem) {
    LogCapture capture;
    EXPECT_FALSE(engine.sceneAwaitsStart()) << "the scene built in code has started";
    engine.ReloadScene();
    EXPECT_FALSE(engine.sceneAwaitsStart()) << "a request alone changes nothing";
    // The load comes at the end of this tick, after its start steps have had their turn, so the
    // new scene has to wait for the next one.
    engine.Tick(kFrame);
    EXPECT_TRUE(engine.sceneAwaitsStart()) << "loaded at the end of the frame, not started";
    engine.Tick(kFrame);
    // Cleared by the tick even though the load produced no objects to start.
    EXPECT_FALSE(engine.sceneAwaitsStart());
    (void)engine.LoadSceneNow("NoSuchScene");
    EXPECT_TRUE(engine.sceneAwaitsStart());
}

TEST_F(SceneLoad, LoadNowUnloadsAtOnce) {
    LogCapture capture;
    // False because the scene could not be built. The old one is unloaded all the same, so a
    // failed load does not leave the level in place.
    EXPECT_FALSE(engine.LoadSceneNow("NoSuchScene"));
    EXPECT_EQ(engine.Find("Level"), nullptr);
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    engine.Tick(kFrame);
    // No entry for frame 2: the routine ended with its object before this tick, while the keeper's
    // went on.
    EXPECT_THAT(levelFrames, ElementsAre(1));
    EXPECT_THAT(keeperFrames, ElementsAre(1, 2));
}

TEST_F(SceneLoad, LoadNowFromAComponentWaitsForTheEndOfTheFrame) {
    // Unloading at once would free the very component that asked, and the frame's walk with it.
    struct Case {
        const char* name;
        // Arranges for `load` to be called from one kind of component code. It is passed by value
        // because a hook may keep it after `ask` returns.
        std::function<void(Recorder&, CallLog&, std::function<void()>)> ask;
    };
    const Case cases[] = {
        {"Update",
         [](Recorder& r, CallLog&, std::function<void()> load) { r.onUpdate = [load](Recorder&) { load(); }; }},
        {"Awake",
         [](Recorder& r, CallLog& calls, std::function<void()> load) {
             // The hook is set before the component is attached, so its creation step asks.
             auto asker = std::make_shared<Recorder>(calls, "Asker");
             asker->onAwake = [load](Recorder&) { load(); };
             r.gameObject().AddComponent(asker);
         }},
        {"routine",
         [](Recorder& r, CallLog&, std::function<void()> load) {
             r.StartCoroutine([](std::function<void()> l) -> Routine {
                 // Runs inside StartCoroutine, before the Tick below, and still counts as a call
                 // from a component.
                 l();
                 // With no co_await in the body, this is what makes the lambda a coroutine.
                 co_return;
             }(load));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog calls;
        // A new engine for each case, because the load removes the level that the next case needs.
        Engine e;
        Recorder& level = AddRecorder(e.CreateGameObject("Level"), calls, "Level");
        e.Tick(kFrame);
        LogCapture capture;
        // Starts as true so that the check also fails if the load is never asked for.
        bool loadedAtOnce = true;
        c.ask(level, calls, [&] { loadedAtOnce = e.LoadSceneNow("Other"); });
        // Runs the Update hook in the first case and carries out the postponed load in all three.
        e.Tick(kFrame);
        EXPECT_FALSE(loadedAtOnce);
        EXPECT_TRUE(
            capture.Contains("LoadSceneNow(\"Other\") called from a component: it loads at the end of the frame"));
        EXPECT_EQ(e.Find("Level"), nullptr);
        EXPECT_EQ(e.activeSceneName(), "Other");
    }
}

TEST_F(SceneLoad, KeepingAChildKeepsItsWholeRoot) {
    GameObject& root = engine.CreateGameObject("Root");
    GameObject& leaf = engine.CreateGameObject("Leaf", &engine.CreateGameObject("Mid", &root.transform()).transform());
    engine.DontDestroyOnLoad(leaf);
    LogCapture capture;
    engine.ReloadScene();
    engine.Tick(kFrame);
    EXPECT_EQ(engine.FindByPath("Root/Mid/Leaf"), &leaf);
    // Root and the fixture's Keeper; Level is gone.
    EXPECT_EQ(engine.roots().size(), 2u);
}

class Marker : public Component {
public:
    int id = 0;
};

// Returns the marker so that the caller can go on to change it, as the setup does to disable
// number 7.
Marker& AddMarker(GameObject& object, int id) {
    auto* marker = object.AddComponent<Marker>();
    marker->id = id;
    return *marker;
}

// Keeps the order of the input, because the tests compare the order of the results as well as
// their content.
std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (const Marker* m : markers) ids.push_back(m->id);
    return ids;
}

class SceneQueries : public ::testing::Test {
protected:
    // Root(1) / A(2, 3) / A1(4)
    //        / B [inactive] (5) / B1(6)
    //        / C (disabled 7)
    // Other(8)
    void SetUp() override {
        root = &engine.CreateGameObject("Root");
        AddMarker(*root, 1);
        a = &engine.CreateGameObject("A", &root->transform());
        AddMarker(*a, 2);
        AddMarker(*a, 3);
        a1 = &engine.CreateGameObject("A1", &a->transform());
        AddMarker(*a1, 4);
        b = &engine.CreateGameObject("B", &root->transform());
        AddMarker(*b, 5);
        AddMarker(engine.CreateGameObject("B1", &b->transform()), 6);
        // Only B's own switch is turned off; B1 becomes inactive through its parent.
        b->SetActive(false);
        // The component is disabled but its object stays active, which the lookups treat
        // differently from an inactive object.
        AddMarker(engine.CreateGameObject("C", &root->transform()), 7).enabled = false;
        AddMarker(engine.CreateGameObject("Other"), 8);
    }

    Engine engine;
    GameObject *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr;
};

TEST_F(SceneQueries, FindObjectsOfTypeSeesActiveEnabledOnesInHierarchyOrder) {
    // Leaves out 5 and 6 for their inactive objects and 7 for being disabled; passing true brings
    // all three back.
    EXPECT_THAT(Ids(engine.FindObjectsOfType<Marker>()), ElementsAre(1, 2, 3, 4, 8));
    EXPECT_THAT(Ids(engine.FindObjectsOfType<Marker>(true)), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(engine.FindObjectOfType<Marker>()->id, 1);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    engine.Destroy(*a);
    // Takes 2 and 3 on A and 4 on its child. Lookups skip things marked for destruction without
    // waiting for the end of the frame, whereas a Ref still reads them as present until then.
    EXPECT_THAT(Ids(engine.FindObjectsOfType<Marker>()), ElementsAre(1, 8)) << "a destroyed object is gone at once";
}

TEST_F(SceneQueries, GetComponentsInChildrenWalksDepthFirstFromItself) {
    // Number 7 is included: this walk goes by whether the object is active and ignores the
    // component's enabled flag, unlike FindObjectsOfType.
    EXPECT_THAT(Ids(root->GetComponentsInChildren<Marker>()), ElementsAre(1, 2, 3, 4, 7));
    EXPECT_THAT(Ids(root->GetComponentsInChildren<Marker>(true)), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_THAT(Ids(a->GetComponentsInChildren<Marker>()), ElementsAre(2, 3, 4));
    EXPECT_THAT(Ids(b->GetComponentsInChildren<Marker>()), IsEmpty()) << "an inactive object is skipped";
    EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->id, 5);
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_THAT(Ids(a->GetComponents<Marker>()), ElementsAre(2, 3));
    EXPECT_EQ(a->GetComponent<Marker>()->id, 2);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    // Only the two markers are counted, so the object's Transform is not among its components
    // here.
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u) << "found through a base type";
}

TEST_F(SceneQueries, GetComponentInParentTakesTheNearestFromItselfUp) {
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 4) << "itself first";
    // Has no marker of its own, so the search has to climb to A1.
    Transform& bare = engine.CreateGameObject("Bare", &a1->transform()).transform();
    EXPECT_EQ(bare.gameObject().GetComponentInParent<Marker>()->id, 4);
    engine.Destroy(*a1->GetComponent<Marker>());
    // Number 4 is only marked, as no tick has run. The search goes on up to A and takes the first
    // of its two markers.
    EXPECT_EQ(bare.gameObject().GetComponentInParent<Marker>()->id, 2) << "a destroyed one is passed over";
    EXPECT_EQ(engine.Find("Other")->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(a1->GetComponent<Marker>(), nullptr);
}

}  // namespace
}  // namespace engine
