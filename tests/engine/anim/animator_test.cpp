/*
 * Exercises the animator's state machine from two sides: how it moves over engine frames, and how
 * its fields are read from content. The frame tests build an animator with ready states and
 * transitions, set triggers or other parameters, tick the engine by a fixed step, then look at the
 * current state, the pending triggers and the time in the state. A trigger takes effect in a tick,
 * not in the call that sets it. The content tests go through the type registry, reading single
 * fields from JSON into a fresh component and comparing the result or the captured log lines.
 */
#include "engine/anim/animator.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Googletest builds a new fixture, and so a new engine, for each test; triggers and counts don't
// carry over between tests.
class AnimatorTest : public testing::Test {
protected:
    // An animator whose content is set before its creation step, as a scene load does it.
    Animator& Make(std::vector<std::string> states, std::vector<AnimatorTransition> transitions) {
        GameObject& go = engine.CreateGameObject("SettingsPanel");
        // While the object is inactive the creation step waits, so the lists can be filled first.
        // SetActive(true) then runs it, which picks the starting state and checks the state names.
        go.SetActive(false);
        auto* animator = go.AddComponent<Animator>();
        animator->states = std::move(states);
        animator->transitions = std::move(transitions);
        go.SetActive(true);
        return *animator;
    }
    // The fixed step makes times exact to reason about: at speed 2 one frame adds 2/60 of a
    // second.
    void Frame() { engine.Tick(1.0f / 60.0f); }

    Engine engine;
};

TEST_F(AnimatorTest, RecordsAndCountsTriggersEvenOnceConsumed) {
    Animator& panel = Make({"Closed", "Open"}, {{"Closed", "Open", "isRun"}});
    EXPECT_FALSE(panel.WasTriggerSet("isRun"));

    panel.SetTrigger("isRun");
    panel.SetTrigger("isRun");
    Frame();
    // The first two calls fall before the frame that consumes the trigger and this one after it.
    // The count is of calls, so it reaches 3 although the machine moved once.
    panel.SetTrigger("isRun");

    EXPECT_TRUE(panel.WasTriggerSet("isRun"));
    EXPECT_EQ(panel.TriggerCount("isRun"), 3);
    EXPECT_FALSE(panel.WasTriggerSet("isDance1"));
    EXPECT_EQ(panel.TriggerCount("isDance1"), 0);
}

TEST_F(AnimatorTest, BoolsAndIntegersReadBackWithDefaultsWhenUnset) {
    Animator& animator = Make({}, {});
    EXPECT_FALSE(animator.GetBool("isMove"));
    EXPECT_EQ(animator.GetInteger("dance"), 0);

    animator.SetBool("isMove", true);
    animator.SetInteger("dance", 5);
    EXPECT_TRUE(animator.GetBool("isMove"));
    EXPECT_EQ(animator.GetInteger("dance"), 5);

    animator.SetBool("isMove", false);
    animator.SetInteger("dance", -2);
    EXPECT_FALSE(animator.GetBool("isMove"));
    EXPECT_EQ(animator.GetInteger("dance"), -2);
}

TEST_F(AnimatorTest, PanelOpensAndClosesOnOneTrigger) {
    // Both directions share one trigger, so a trigger left pending after the first move would
    // close the panel again in the next frame.
    Animator& panel = Make({"Closed", "Open"}, {{"Closed", "Open", "isRun"}, {"Open", "Closed", "isRun"}});
    EXPECT_EQ(panel.currentState(), "Closed");

    panel.SetTrigger("isRun");
    Frame();
    EXPECT_EQ(panel.currentState(), "Open");
    EXPECT_FALSE(panel.IsTriggerPending("isRun"));
    Frame();
    EXPECT_EQ(panel.currentState(), "Open");  // consumed: one press, one move

    panel.SetTrigger("isRun");
    Frame();
    EXPECT_EQ(panel.currentState(), "Closed");
}

TEST_F(AnimatorTest, TriggerNoTransitionTakesStaysPendingUntilReset) {
    Animator& dancer = Make({"Idle", "Dance1"}, {{"Idle", "Dance1", "isDance1"}});
    dancer.SetTrigger("isDance7");
    // Several frames show that a trigger without a matching transition doesn't expire with time.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(dancer.IsTriggerPending("isDance7"));
    EXPECT_EQ(dancer.currentState(), "Idle");

    dancer.ResetTrigger("isDance7");
    EXPECT_FALSE(dancer.IsTriggerPending("isDance7"));
    // Resetting clears the pending mark only; the record of past calls stays at 1.
    EXPECT_EQ(dancer.TriggerCount("isDance7"), 1);
}

TEST_F(AnimatorTest, ResetTriggerBeforeTheStepCancelsTheMove) {
    Animator& panel = Make({"Closed", "Open"}, {{"Closed", "Open", "isRun"}});
    panel.SetTrigger("isRun");
    panel.ResetTrigger("isRun");
    Frame();
    EXPECT_EQ(panel.currentState(), "Closed");
}

TEST_F(AnimatorTest, PendingTriggerIsTakenByALaterStateOneMovePerFrame) {
    Animator& chest =
        Make({"Closed", "Opening", "Open"}, {{"Closed", "Opening", "isRun"}, {"Opening", "Open", "isDone"}});
    chest.SetTrigger("isDone");  // nothing leaves Closed on it yet
    Frame();
    EXPECT_EQ(chest.currentState(), "Closed");

    chest.SetTrigger("isRun");
    Frame();
    EXPECT_EQ(chest.currentState(), "Opening");
    EXPECT_TRUE(chest.IsTriggerPending("isDone"));
    // "isDone" was set while the chest was still in Closed and has waited since. It isn't used in
    // the same frame as "isRun", since a frame makes one move at most.
    Frame();
    EXPECT_EQ(chest.currentState(), "Open");
    EXPECT_FALSE(chest.IsTriggerPending("isDone"));
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndTheFirstInListWins) {
    // From Idle both of the first two transitions match "isDance5"; the one to Dance5 stands
    // earlier in the list and wins. Swapping them would end in Dance1.
    Animator& dancer =
        Make({"Idle", "Dance1", "Dance5"},
             {{"Any", "Dance5", "isDance5"}, {"Idle", "Dance1", "isDance5"}, {"Any", "Dance1", "isDance1"}});
    dancer.SetTrigger("isDance5");
    Frame();
    EXPECT_EQ(dancer.currentState(), "Dance5");
    dancer.SetTrigger("isDance1");
    Frame();
    EXPECT_EQ(dancer.currentState(), "Dance1");
    // The state name can't show that this move happened, as it starts and ends in Dance1; the
    // consumed trigger does.
    dancer.SetTrigger("isDance1");  // Any includes the state itself
    Frame();
    EXPECT_EQ(dancer.currentState(), "Dance1");
    EXPECT_FALSE(dancer.IsTriggerPending("isDance1"));
}

// Sets a trigger from its frame update.
class TriggerSetter : public Component {
public:
    // Must be set before the first frame, because Update dereferences it without a check.
    Animator* target = nullptr;
    void Update() override { target->SetTrigger("isRun"); }
};

TEST_F(AnimatorTest, TriggerSetInAnUpdateMovesTheMachineInThatFrame) {
    // The setter is created before and after the animator: the move comes in the same frame.
    for (bool setterFirst : {true, false}) {
        GameObject& go = engine.CreateGameObject("MainPanel");
        go.SetActive(false);
        // Null in the second round, where the setter is added after the animator instead. The
        // result must be the same, so the machine has to step after both components' updates,
        // whatever their order.
        TriggerSetter* setter = setterFirst ? go.AddComponent<TriggerSetter>() : nullptr;
        auto* animator = go.AddComponent<Animator>();
        animator->states = {"Shown", "Hidden"};
        animator->transitions = {{"Shown", "Hidden", "isRun"}};
        if (!setter) setter = go.AddComponent<TriggerSetter>();
        setter->target = animator;
        go.SetActive(true);
        Frame();
        EXPECT_EQ(animator->currentState(), "Hidden") << "setter first: " << setterFirst;
        // Removes this round's object so that its setter and animator take no part in the next
        // round's frame.
        engine.Destroy(go);
    }
}

TEST_F(AnimatorTest, InactiveAnimatorKeepsItsTriggerForWhenItIsBack) {
    Animator& panel = Make({"Closed", "Open"}, {{"Closed", "Open", "isRun"}});
    panel.gameObject().SetActive(false);
    panel.SetTrigger("isRun");
    // A frame passes with the trigger set but the object inactive: the machine must neither move
    // nor drop the trigger.
    Frame();
    EXPECT_EQ(panel.currentState(), "Closed");
    panel.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(panel.currentState(), "Open");
}

TEST_F(AnimatorTest, StateTimeRunsAtSpeedAndRestartsOnAMove) {
    Animator& panel = Make({"Closed", "Open"}, {{"Closed", "Open", "isRun"}});
    panel.speed = 2.0f;
    // 30 frames of 1/60 s at speed 2 give 30 * 2/60 = 1 second. The tolerance covers the rounding
    // of 30 float additions.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(panel.stateTime(), 1.0f, 1e-4f);

    panel.SetTrigger("isRun");
    Frame();
    // The frame that makes the move adds none of its own time to the new state, so the value is
    // exactly zero; counting starts with the next frame.
    EXPECT_EQ(panel.stateTime(), 0.0f);
    Frame();
    EXPECT_NEAR(panel.stateTime(), 2.0f / 60.0f, 1e-6f);
}

TEST_F(AnimatorTest, WithoutStatesTheStateIsEmptyAndParametersStillWork) {
    Animator& animator = Make({}, {});
    animator.SetTrigger("isRun");
    Frame();
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_TRUE(animator.IsTriggerPending("isRun"));
}

TEST_F(AnimatorTest, TransitionNamingAnUnknownStateIsReportedAtCreation) {
    LogCapture capture;
    // The first two transitions have one unknown name each and give one line each, in list order.
    // The third is silent: "Any" is accepted as a source without being in the list of states.
    Make({"Closed", "Open"}, {{"Closed", "Opened", "isRun"}, {"Shut", "Closed", "isRun"}, {"Any", "Open", "x"}});
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "Animator on \"SettingsPanel\": transitions[0].to names no state: \"Opened\"",
                                   "Animator on \"SettingsPanel\": transitions[1].from names no state: \"Shut\""}));
}

// --- content ---

class AnimatorContent : public testing::Test {
protected:
    // Reads one field of a fresh animator from JSON, as a scene load does.
    bool Read(const char* field, const nlohmann::json& value) {
        const TypeInfo* type = TypeRegistry::Global().Find("Animator");
        // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
        // function returning bool.
        EXPECT_NE(type, nullptr);
        // Each call replaces the component, so fields from an earlier Read are gone and references
        // from animator() no longer hold. Read must come before the first animator() call.
        component = type->create();
        LoadContext ctx(engine.resources(), "content/Scenes/Main.json");
        return type->FindField(field)->read(*component, value, ctx);
    }
    Animator& animator() { return static_cast<Animator&>(*component); }

    Engine engine;
    std::shared_ptr<Component> component;
};

TEST_F(AnimatorContent, StatesTransitionsAndSpeedAreContentFields) {
    EXPECT_TRUE(Read("states", nlohmann::json::parse(R"(["Closed", "Open"])")));
    EXPECT_EQ(animator().states, (std::vector<std::string>{"Closed", "Open"}));

    EXPECT_TRUE(Read("transitions", nlohmann::json::parse(R"([{"from": "Any", "to": "Open", "trigger": "isRun"}])")));
    ASSERT_EQ(animator().transitions.size(), 1u);
    EXPECT_EQ(animator().transitions[0].from, "Any");
    EXPECT_EQ(animator().transitions[0].to, "Open");
    EXPECT_EQ(animator().transitions[0].trigger, "isRun");
    // Writes back the component of the latest Read, so this has to stand before "speed" is read
    // into a new one.
    const nlohmann::json written = TypeRegistry::Global().Find("Animator")->FindField("transitions")->write(*component);
    EXPECT_EQ(written, nlohmann::json::parse(R"([{"from": "Any", "to": "Open", "trigger": "isRun"}])"));

    EXPECT_TRUE(Read("speed", 0.5));
    EXPECT_EQ(animator().speed, 0.5f);
}

// One faulty list element and the single log line it must cause.
struct BadTransition {
    const char* json;
    const char* error;
};

class AnimatorBadTransition : public AnimatorContent, public testing::WithParamInterface<BadTransition> {};

TEST_P(AnimatorBadTransition, IsAnErrorNamingFileAndPlace) {
    LogCapture capture;
    const std::string good = R"({"from": "A", "to": "B", "trigger": "t"})";
    // The faulty element follows a good one, so the reported place must be /1. A reader that
    // always named the first element, or stopped after it, would fail here.
    EXPECT_FALSE(Read("transitions", nlohmann::json::parse("[" + good + ", " + GetParam().json + "]")));
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{GetParam().error}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadTransition,
    testing::Values(
        BadTransition{R"("A")", R"(content/Scenes/Main.json: /1: expected an object with "from", "to" and "trigger")"},
        BadTransition{R"({"from": "A", "trigger": "t"})", R"(content/Scenes/Main.json: /1: missing "to")"},
        BadTransition{R"({"from": "A", "to": "B", "trigger": ""})",
                      "content/Scenes/Main.json: /1/trigger: expected a name, not an empty string"},
        BadTransition{R"({"from": "A", "to": "B", "trigger": "t", "when": 1})",
                      "content/Scenes/Main.json: /1/when: unknown key"}));

}  // namespace
}  // namespace engine
