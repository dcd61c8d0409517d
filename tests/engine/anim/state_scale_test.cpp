// Animator states shown as scales: the snap on the first frame, the blend over game time, states
// without a pose, the missing animator, content, and what a scaled element does to presses.

#include "engine/anim/state_scale.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/temp_content.h"

namespace engine {
namespace {

constexpr float kFrame = 0.025f;  // ten frames to a blend of 0.25 s
// The two poses differ in y alone, so a check of the whole vector also shows that a blend leaves x
// and z at 1.
const Vector3 kClosed{1.0f, 0.0f, 1.0f};
const Vector3 kOpen{1.0f, 1.0f, 1.0f};

// Runs a StateScale beside a real Animator in a real engine. The tests set triggers, move time
// with Frames and read the result from the Transform, so no inner state of the component is looked
// at.
class StateScaleTest : public ::testing::Test {
protected:
    // Plain pointers into objects the engine holds. They must not be used once the panel has been
    // destroyed.
    struct Panel {
        Animator* animator = nullptr;
        StateScale* scale = nullptr;
        Transform* transform = nullptr;
    };

    // A panel that opens and closes on "isRun" (and gets stuck on "isStick"), built as a scene
    // load builds it: content first, then the creation step.
    Panel Make(std::vector<StatePose> poses, bool animatorFirst = true, Vector3 startScale = Vector3{1.0f}) {
        // The object is switched off before it gets its components, so their creation step waits
        // until states, transitions and poses are filled in.
        GameObject& go = engine.CreateGameObject("SettingsPanel");
        go.SetActive(false);
        go.transform().SetLocalScale(startScale);
        Panel panel;
        // Exactly one of the two AddComponent calls for StateScale runs. The order of the
        // components decides whether it sees a change of state in the same frame or one frame
        // later.
        if (!animatorFirst) panel.scale = go.AddComponent<StateScale>();
        panel.animator = go.AddComponent<Animator>();
        if (animatorFirst) panel.scale = go.AddComponent<StateScale>();
        panel.animator->states = {"Closed", "Open", "Stuck"};
        // One trigger works as a toggle, since each state answers "isRun" by going to the other.
        // "Any" lets "isStick" fire from wherever the panel is, and nothing leads out of "Stuck".
        panel.animator->transitions = {
            {"Closed", "Open", "isRun"}, {"Open", "Closed", "isRun"}, {"Any", "Stuck", "isStick"}};
        panel.scale->poses = std::move(poses);
        panel.transform = &go.transform();
        // Switching on starts the components with their content in place. Fields set after this
        // point, such as blendTime in one test, must be set before the first frame.
        go.SetActive(true);
        return panel;
    }
    // Each tick passes 0.025 s, so Frames(10) is 0.25 s of game time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }

    Engine engine;
};

// For values in the middle of a blend, which carry float rounding. The ends of a blend are
// compared with EXPECT_EQ instead, because there the scale has to be the pose itself.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The panel is made with scale 1, so a flat panel after one frame can only come from a snap; a
// blend would still stand at 0.9. The 20 further frames are two blend lengths and show that
// nothing moves while the state stays the same.
TEST_F(StateScaleTest, SnapsToTheStartingStatesPoseOnItsFirstFrame) {
    Panel panel = Make({{"Closed", kClosed}, {"Open", kOpen}});
    Frames(1);
    EXPECT_EQ(panel.transform->localScale(), kClosed);
    Frames(20);
    EXPECT_EQ(panel.transform->localScale(), kClosed);
}

// A blend of 0.25 s moves 0.1 in each frame of 0.025 s. Counted from the first frame that sees the
// move, y is 0.1 after one frame, 0.5 after five, 0.9 after nine and exactly 1 after ten. The two
// cases differ only in when that first frame comes.
TEST_F(StateScaleTest, BlendsLinearlyOverBlendTimeOnceTheAnimatorMoves) {
    struct Case {
        bool animatorFirst;
        int framesLate;  // placed before the animator, it sees the move a frame later
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.animatorFirst ? "animator first" : "state scale first");
        Panel panel = Make({{"Closed", kClosed}, {"Open", kOpen}}, c.animatorFirst);
        Frames(1);
        panel.animator->SetTrigger("isRun");
        // With the state scale placed first, the frame of the trigger passes before it can see the
        // new state. The extra frame brings both cases to the same point, so the checks below hold
        // for either.
        Frames(1 + c.framesLate);
        ExpectNear(panel.transform->localScale(), {1.0f, 0.1f, 1.0f});  // the trigger's frame counts
        Frames(4);
        ExpectNear(panel.transform->localScale(), {1.0f, 0.5f, 1.0f});
        Frames(4);
        // Nine frames in, the panel must not be open yet, so a blend that ends a frame early fails
        // here.
        EXPECT_LT(panel.transform->localScale().y, 1.0f);
        Frames(1);
        EXPECT_EQ(panel.transform->localScale(), kOpen);
        // Half a blend more, to show that the scale stops at the pose and does not run past it.
        Frames(5);
        EXPECT_EQ(panel.transform->localScale(), kOpen);
        // Both cases share one engine, so each panel is removed before the next is made.
        engine.Destroy(panel.transform->gameObject());
    }
}

// The blend keeps its speed and not its length. Five frames open the panel to 0.5, and the second
// trigger sends it back at 0.1 a frame: 0.3 after two frames, closed after five. If the way back
// took the full blend time, it would stand at 0.4 after two frames.
TEST_F(StateScaleTest, ATurnBackHalfwayTakesHalfTheTime) {
    Panel panel = Make({{"Closed", kClosed}, {"Open", kOpen}});
    Frames(1);
    panel.animator->SetTrigger("isRun");
    Frames(5);
    panel.animator->SetTrigger("isRun");
    Frames(2);
    ExpectNear(panel.transform->localScale(), {1.0f, 0.3f, 1.0f});
    Frames(3);
    EXPECT_EQ(panel.transform->localScale(), kClosed);
}

// The single frame after the trigger must land on the open pose exactly; with the usual blend time
// it would only reach 0.1.
TEST_F(StateScaleTest, ABlendTimeOfZeroSnaps) {
    Panel panel = Make({{"Closed", kClosed}, {"Open", kOpen}});
    panel.scale->blendTime = 0.0f;
    Frames(1);
    panel.animator->SetTrigger("isRun");
    Frames(1);
    EXPECT_EQ(panel.transform->localScale(), kOpen);
}

TEST_F(StateScaleTest, AStateWithoutAPoseLeavesTheScaleWhereItIs) {
    // At the start: the object keeps the scale it was made with.
    Panel unposed = Make({{"Open", kOpen}}, true, Vector3{2.0f});
    // The panel starts in "Closed", which has no entry in its poses. The pose for "Open" must not
    // be used in its place, and the start scale of 2 differs from it so that a mix-up would show.
    Frames(3);
    EXPECT_EQ(unposed.transform->localScale(), Vector3{2.0f});

    // Halfway through a blend: it stops there, and the next pose is a full blend away.
    Panel panel = Make({{"Closed", kClosed}, {"Open", kOpen}});
    Frames(1);
    panel.animator->SetTrigger("isRun");
    Frames(5);
    panel.animator->SetTrigger("isStick");
    // Ten frames are a full blend, so a blend still running towards "Open" would have ended at 1.
    // The scale has to stay at the 0.5 it had when the panel went to "Stuck".
    Frames(10);
    ExpectNear(panel.transform->localScale(), {1.0f, 0.5f, 1.0f});
}

TEST_F(StateScaleTest, WithoutAnAnimatorItWarnsOnceNamingTheObjectAndLeavesTheScale) {
    LogCapture log;
    GameObject& go = engine.CreateGameObject("MainPanel");
    go.transform().SetLocalScale(Vector3{3.0f});
    go.AddComponent<StateScale>()->poses = {{"Shown", kOpen}};
    // Ten frames, yet the list below holds a single line: the warning must not come back with
    // every frame.
    Frames(10);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"StateScale on \"MainPanel\": no Animator beside it, so nothing to show"}));
    EXPECT_EQ(log.lines().front().level, LogLevel::Warning);
    EXPECT_EQ(go.transform().localScale(), Vector3{3.0f});
}

TEST_F(StateScaleTest, APoseNamingNoStateOfTheAnimatorIsReported) {
    // Capturing starts before the panel is made, so the report is caught whether it comes at
    // creation or in the first frame.
    LogCapture log;
    // The first pose names a real state, so the expected index 1 shows that the message points at
    // the faulty entry and not just at the list.
    Make({{"Closed", kClosed}, {"Opne", kOpen}});
    Frames(1);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "StateScale on \"SettingsPanel\": poses[1].state names no state of its Animator: \"Opne\""}));
}

// --- content and presses ---

// A settings panel that unrolls down from its top edge, with one button in it.
constexpr const char* kPanelTemplate = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "SettingsPanel", "components": [
     {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [95, -160],
      "sizeDelta": [150, 420], "pivot": [0.5, 1]},
     {"type": "Image", "raycastTarget": false},
     {"type": "Animator", "states": ["Closed", "Open"],
      "transitions": [{"from": "Closed", "to": "Open", "trigger": "isRun"}, {"from": "Open", "to": "Closed", "trigger": "isRun"}]},
     {"type": "StateScale", "poses": [{"state": "Closed", "scale": [1, 0, 1]}, {"state": "Open", "scale": [1, 1, 1]}],
      "blendTime": 0.5}],
   "children": [{"name": "SoundFXButton", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -75],
      "sizeDelta": [120, 120]},
     {"type": "Image"}, {"type": "Button"}]}]}]})";

// Loads panels through the content system and not by hand. The engine is empty until Build runs,
// so Frames and PressTargetAt may only be called after it. Members are destroyed in reverse order,
// so the content folder object outlives the engine that reads from it.
class StateScaleContent : public ::testing::Test {
protected:
    // The template's copy, on a screen of the canvas's own size (one pixel per unit).
    GameObject* Build(const std::string& json) {
        // The file is written before the engine is made and before the prefab is asked for.
        content.WriteFile("Panel.json", json);
        engine = std::make_unique<Engine>(engine::testing::ContentConfig(content.dir()));
        engine->eventSystem().SetScreenSize({1080.0f, 1920.0f});
        auto prefab = engine->resources().LoadPrefab("Panel");
        // A template with errors gives no prefab. Passing null on lets the bad field tests check
        // for it, and the other tests must check for it before they go on.
        if (!prefab) return nullptr;
        return engine->Instantiate(*prefab, Vector3{0.0f}, Identity()).get();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick(kFrame);
    }
    [[nodiscard]] GameObject* PressTargetAt(Vector2 point) const { return engine->eventSystem().PressTargetAt(point); }

    support::TempContent content;
    std::unique_ptr<Engine> engine;
    LogCapture log;
};

TEST_F(StateScaleContent, AClosedPanelCatchesNoPressAndUnrollsFromItsTopEdge) {
    GameObject* canvas = Build(kPanelTemplate);
    ASSERT_NE(canvas, nullptr) << ::testing::PrintToString(log.Texts());
    GameObject* panel = engine->FindByPath("Canvas/SettingsPanel");
    GameObject* button = engine->FindByPath("Canvas/SettingsPanel/SoundFXButton");
    ASSERT_TRUE(panel && button);
    const auto* panelRect = panel->GetComponent<RectTransform>();
    const auto* buttonRect = button->GetComponent<RectTransform>();
    // The panel's anchor is the top left corner of the screen, (0, 1920). Adding (95, -160) puts
    // its pivot, the middle of its top edge, at (95, 1760). The button hangs 75 below that edge,
    // so its centre is at (95, 1685) once the panel is fully open.
    const Vector2 openButtonCenter{95.0f, 1685.0f};

    Frames(1);
    EXPECT_EQ(panel->transform().localScale(), kClosed);
    EXPECT_EQ(panelRect->ScreenRect().height, 0.0f);
    EXPECT_EQ(PressTargetAt(openButtonCenter), nullptr);
    // This point is taken from the squashed rectangle itself, so it lies where the closed button
    // now is and not only where the open one would be.
    EXPECT_EQ(PressTargetAt(buttonRect->ScreenRect().min()), nullptr) << "a rectangle of no height holds no point";

    panel->GetComponent<Animator>()->SetTrigger("isRun");
    // Ten frames are 0.25 s, half of this panel's blend time of 0.5 s. Half of 420 is 210, and
    // since the pivot is on the top edge, that edge stays at 1760 while the lower one moves down.
    Frames(10);
    const Rect half = panelRect->ScreenRect();
    EXPECT_NEAR(half.yMax(), 1760.0f, 1e-3f);
    EXPECT_NEAR(half.height, 210.0f, 1e-3f);

    Frames(10);
    // Fully open, the panel is 150 wide around x = 95, so it starts at 20, and it reaches from
    // 1760 down 420 to 1340. The blend ends on the pose itself, so the rectangle can be compared
    // exactly.
    EXPECT_EQ(panelRect->ScreenRect(), (Rect{20.0f, 1340.0f, 150.0f, 420.0f}));
    EXPECT_EQ(PressTargetAt(openButtonCenter), button);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(StateScaleContent, PosesWriteBackInTheirContentForm) {
    ASSERT_NE(Build(kPanelTemplate), nullptr) << ::testing::PrintToString(log.Texts());
    const auto* scale = engine->FindByPath("Canvas/SettingsPanel")->GetComponent<StateScale>();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->blendTime, 0.5f);
    // The comparison is between JSON values, where the whole numbers in the text equal the floats
    // that are written, so 1 matches 1.0.
    EXPECT_EQ(
        scale->typeInfo()->FindField("poses")->write(*scale),
        nlohmann::json::parse(R"([{"state": "Closed", "scale": [1, 0, 1]}, {"state": "Open", "scale": [1, 1, 1]}])"));
}

// One faulty set of fields and the end of the error line it must give.
struct BadField {
    const char* fields;  // the StateScale's fields
    const char* error;   // after "content/Panel.json: /components/1/"
};

// Joins the content fixture with a parameter, so each case gets its own folder, engine and log.
class StateScaleBadField : public StateScaleContent, public ::testing::WithParamInterface<BadField> {};

TEST_P(StateScaleBadField, FailsTheLoadNamingTheField) {
    // The Animator is component 0 and the StateScale component 1, which is where "/components/1/"
    // in the expected line comes from. The case's text is pasted in as it stands, so it must be
    // valid JSON members without outer braces.
    const std::string json =
        std::string(R"({"name": "Panel", "components": [{"type": "Animator", "states": ["Closed"]},)") +
        R"( {"type": "StateScale", )" + GetParam().fields + "}]}";
    EXPECT_EQ(Build(json), nullptr);
    // The whole log is compared, so a case must cause exactly one error, followed by the line that
    // sums up the failed load.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{std::string("content/Panel.json: /components/1/") + GetParam().error,
                                        "Cannot load template \"Panel\": 1 error in content/Panel.json"}));
}

// The cases go from the outside in: the type of a field, the shape of an entry, its missing keys,
// the values in it, then unknown keys. Each has one fault only; the entry with "time", for
// instance, is complete otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateScaleBadField,
    ::testing::Values(
        BadField{R"("blendTime": "fast")", "blendTime: expected a number"},
        BadField{R"("poses": {"state": "Closed"})", "poses: expected an array"},
        BadField{R"("poses": ["Closed"])", R"(poses/0: expected an object with "state" and "scale")"},
        BadField{R"("poses": [{"state": "Closed"}])", R"(poses/0: missing "scale")"},
        BadField{R"("poses": [{"scale": [1, 0, 1]}])", R"(poses/0: missing "state")"},
        BadField{R"("poses": [{"state": "", "scale": [1, 0, 1]}])",
                 "poses/0/state: expected a name, not an empty string"},
        BadField{R"("poses": [{"state": "Closed", "scale": [1, 0]}])", "poses/0/scale: expected an array of 3 numbers"},
        BadField{R"("poses": [{"state": "Closed", "scale": [1, 0, 1], "time": 2}])", "poses/0/time: unknown key"},
        BadField{R"("blend": 0.5)", R"(blend: StateScale has no field "blend")"}));

}  // namespace
}  // namespace engine
