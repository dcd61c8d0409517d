/*
 * Plays clips through an Animator and checks where the bones stand after an exact number of ticks.
 * The fixture tests build a dancer in code, tick the engine in fixed steps and read the bones'
 * local transforms; the content tests load the same kind of setup from JSON. Frame counts follow
 * one timing rule: the first tick already plays clip time, while the tick that changes state
 * starts the new state at time 0. A fade therefore begins to show one tick after its change.
 */
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/temp_content.h"

namespace engine {
namespace {

// 0.02 s a frame: 25 frames make half a second and 50 a whole one, which the expected values build
// on.
constexpr float kFrame = 1.0f / 50.0f;

// A clip that moves the bone "Arm" along x from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> Slide(float from, float to, float length, bool loop, std::string bone = "Arm") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Slide";
    clip->length = length;
    clip->loop = loop;
    ClipCurve curve;
    curve.bone = std::move(bone);
    curve.property = ClipProperty::Position;
    // The interpolation stays at its default, which the tests' numbers take as linear. Equal
    // `from` and `to` give a clip that holds the bone in one place. y and z are keyed as 0, so a
    // playing clip also replaces the arm's rest height of 1.
    curve.keys = {{0.0f, {from, 0, 0}}, {length, {to, 0, 0}}};
    clip->curves.push_back(curve);
    return clip;
}

// A looping second of turns of Body/Leg, as Euler degrees at the keys.
std::shared_ptr<AnimationClip> Turns(std::string name, std::vector<ClipKey> keys) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->loop = true;
    ClipCurve curve;
    // The bone is a path below the animated object, one name for each level.
    curve.bone = "Body/Leg";
    curve.property = ClipProperty::Rotation;
    curve.keys = std::move(keys);
    clip->curves.push_back(curve);
    return clip;
}

// A single key at time 0 holds the same angle for the whole loop.
std::shared_ptr<AnimationClip> Turn(float degrees) { return Turns("Turn", {{0.0f, {degrees, 0, 0}}}); }

// Make builds the dancer and must run before Frames or ArmX mean anything. Bones are read through
// their local transforms, so where the dancer itself stands has no effect.
class AnimatorMotion : public ::testing::Test {
protected:
    // A dancer with the bones Arm and Body/Leg; Arm rests at (0, 1, 0).
    Animator& Make(std::vector<std::string> states, std::vector<AnimatorTransition> transitions,
                   std::vector<StateMotion> motions) {
        GameObject& dancer = engine.CreateGameObject("Dancer");
        // The object stays inactive until its bones and the Animator's three lists are in place.
        // The Animator checks those lists when it is activated, and would otherwise find them
        // empty.
        dancer.SetActive(false);
        GameObject& arm = engine.CreateGameObject("Arm");
        arm.transform().SetParent(&dancer.transform(), false);
        arm.transform().SetLocalPosition({0, 1, 0});
        GameObject& body = engine.CreateGameObject("Body");
        body.transform().SetParent(&dancer.transform(), false);
        GameObject& leg = engine.CreateGameObject("Leg");
        leg.transform().SetParent(&body.transform(), false);
        auto* animator = dancer.AddComponent<Animator>();
        animator->states = std::move(states);
        animator->transitions = std::move(transitions);
        animator->motions = std::move(motions);
        dancer.SetActive(true);
        arm_ = &arm.transform();
        leg_ = &leg.transform();
        return *animator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    [[nodiscard]] float ArmX() const { return arm_->localPosition().x; }

    Engine engine;
    // Both point into objects that the engine owns. They are null until Make sets them, and a
    // second Make would point them at the newer dancer.
    Transform* arm_ = nullptr;
    Transform* leg_ = nullptr;
};

TEST_F(AnimatorMotion, ALoopingClipMovesItsBoneInGameTimeAndStartsOver) {
    // The clip covers 10 units a second. After 25 frames x is 5; after 55 frames 1.1 s have run,
    // the loop wraps to 0.1 s and x is back at 1.
    Make({"Wave"}, {}, {{"Wave", Slide(0, 10, 1.0f, true)}});
    Frames(1);
    EXPECT_NEAR(ArmX(), 0.2f, 1e-4f);  // the first frame counts
    Frames(24);
    EXPECT_NEAR(ArmX(), 5.0f, 1e-3f);
    Frames(30);  // 1.1 s in
    EXPECT_NEAR(ArmX(), 1.0f, 1e-3f);
    EXPECT_EQ(arm_->localPosition().y, 0.0f);  // the curve keys the whole position
}

TEST_F(AnimatorMotion, RotationKeysAreEulerDegreesOnANestedBone) {
    Make({"Kneel"}, {}, {{"Kneel", Turn(90.0f)}});
    Frames(1);
    EXPECT_NEAR(glm::length(leg_->localEulerAngles() - Vector3{90, 0, 0}), 0.0f, 1e-3f);
}

// A turn that holds still, turns, holds again and turns about another axis: the bone follows
// every change of the curve, through the holds and round the loop.
TEST_F(AnimatorMotion, ARotationFollowsItsCurveThroughHoldsAndTurns) {
    // The first hold runs from -0 to 0, two values that compare equal but differ in their bits.
    // The last key returns to the first pose, so the loop closes without a jump.
    const auto clip = Turns("Nod", {{0.0f, {-0.0f, 0, 0}},
                                    {0.2f, {0, 0, 0}},
                                    {0.4f, {60, 0, 0}},
                                    {0.6f, {60, 0, 0}},
                                    {0.8f, {0, 30, 0}},
                                    {1.0f, {-0.0f, 0, 0}}});
    const ClipCurve& curve = clip->curves.front();
    Make({"Nod"}, {}, {{"Nod", clip}});
    // 120 frames are 2.4 s, so the one-second clip wraps twice on the way.
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        // The expected turn is sampled from the curve itself at the same play time, so the test
        // checks the Animator and not the curve's own arithmetic.
        const Quaternion expected = Euler(curve.Sample(clip->LocalTime(frame * kFrame)));
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts; 1 means equal.
        EXPECT_NEAR(std::abs(glm::dot(leg_->localRotation(), expected)), 1.0f, 1e-5f) << "frame " << frame;
    }
}

// The clip holds the leg still, and something else moves it between frames: the next frame puts
// it back, to the bit, whichever of its local values was set (even to what it already was).
TEST_F(AnimatorMotion, ABoneMovedByOthersWhileItsPoseHoldsIsPutBack) {
    // The clip keys only the rotation, yet a changed position or scale must be undone as well. One
    // move goes through the world position, which alters the local one indirectly.
    const std::vector<std::function<void(Transform&)>> moves = {
        [](Transform& t) { t.SetLocalRotation(Identity()); },
        [](Transform& t) {
            t.SetLocalPosition({0, 2, 0});
        },
        [](Transform& t) {
            t.SetLocalScale({1, 3, 1});
        },
        [](Transform& t) {
            t.SetPosition({4, 0, 0});
        },
    };
    Make({"Kneel"}, {}, {{"Kneel", Turn(90.0f)}});
    Frames(2);
    // The pose after two frames is the reference for every move. Each move is undone before the
    // next, so they all start from the same pose.
    const Quaternion held = leg_->localRotation();
    const Vector3 place = leg_->localPosition();
    const Vector3 size = leg_->localScale();
    for (std::size_t m = 0; m < moves.size(); ++m) {
        moves[m](*leg_);
        Frames(1);
        EXPECT_TRUE(SameBits(leg_->localPosition(), place) && SameBits(leg_->localScale(), size)) << "move " << m;
        const Quaternion now = leg_->localRotation();
        // Comparing bytes is stricter than comparing floats, for which -0 and 0 would pass as
        // equal.
        EXPECT_EQ(std::memcmp(&held, &now, sizeof(Quaternion)), 0) << "move " << m;
    }
}

TEST_F(AnimatorMotion, AClipPlayedOnceEndsInItsNextStateAndFadesIntoIt) {
    Animator& animator =
        Make({"Start", "Ride"}, {},
             {{"Start", Slide(0, 10, 0.5f, false), "Ride", 0.2f}, {"Ride", Slide(20, 20, 1.0f, true)}});
    // Start covers 20 units a second, so 24 frames, or 0.48 s, give 9.6. The 25th reaches the
    // clip's length and changes the state. The fade of 0.2 s then takes 10 frames, so after 5 of
    // them x is half way between 10 and 20.
    Frames(24);
    EXPECT_EQ(animator.currentState(), "Start");
    EXPECT_NEAR(ArmX(), 9.6f, 1e-3f);
    Frames(1);  // 0.5 s: the clip has ended
    EXPECT_EQ(animator.currentState(), "Ride");
    EXPECT_NEAR(ArmX(), 10.0f, 1e-3f) << "the change shows the pose it left";
    Frames(5);  // half the fade from 10 to 20
    EXPECT_NEAR(ArmX(), 15.0f, 1e-3f);
    Frames(5);
    EXPECT_NEAR(ArmX(), 20.0f, 1e-3f);
}

// framesAfterChange counts the ticks after the one that changes the state. The expected x is 10
// times the share of the fade that has run, at most 1: 10 frames are 0.2 s of 0.5 s, so 0.4 and x
// = 4.
struct FadeCase {
    const char* name;
    float duration;
    int framesAfterChange;
    float expectedX;
};

// AnimatorMotion is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnimatorCrossFade : public AnimatorMotion, public ::testing::WithParamInterface<FadeCase> {};

// From a pose at x = 0 to one at x = 10, over the transition's duration.
TEST_P(AnimatorCrossFade, BlendsByTheShareOfItsDurationThatHasRun) {
    const FadeCase& c = GetParam();
    // Both clips hold still, so an x between 0 and 10 can come only from the fade.
    Animator& animator = Make({"Low", "High"}, {{"Low", "High", "isDance1", c.duration}},
                              {{"Low", Slide(0, 0, 1.0f, true)}, {"High", Slide(10, 10, 1.0f, true)}});
    Frames(3);
    animator.SetTrigger("isDance1");
    // This tick takes the trigger and changes the state. With a duration of 0 it already shows the
    // new pose; otherwise it still shows the old one.
    Frames(1);
    EXPECT_EQ(animator.currentState(), "High");
    Frames(c.framesAfterChange);
    EXPECT_NEAR(ArmX(), c.expectedX, 1e-3f);
}

// The last case runs for 4 s, far past the fade, to show that the share stops at 1 and x doesn't
// overshoot.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorCrossFade,
                         ::testing::Values(FadeCase{"NoFadeSnaps", 0.0f, 0, 10.0f},
                                           FadeCase{"AtTheChange", 0.5f, 0, 0.0f},
                                           FadeCase{"TwoFifths", 0.5f, 10, 4.0f}, FadeCase{"Done", 0.5f, 25, 10.0f},
                                           FadeCase{"LongDone", 0.5f, 200, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorMotion, AFadeCutShortStartsFromThePoseOnShow) {
    Animator& animator = Make(
        {"Low", "High", "Back"}, {{"Low", "High", "isDance1", 0.4f}, {"High", "Back", "isDance2", 0.4f}},
        {{"Low", Slide(0, 0, 1.0f, true)}, {"High", Slide(10, 10, 1.0f, true)}, {"Back", Slide(0, 0, 1.0f, true)}});
    animator.SetTrigger("isDance1");
    // The first of the 11 frames is the change itself; the other 10 are 0.2 s of the 0.4 s fade.
    Frames(11);  // half way: x = 5
    EXPECT_NEAR(ArmX(), 5.0f, 1e-3f);
    animator.SetTrigger("isDance2");
    Frames(1);
    EXPECT_NEAR(ArmX(), 5.0f, 1e-3f) << "no jump at the second change";
    // Half of the second fade leads from 5 towards 0, so x is 2.5. Had it started from High's full
    // pose, x would be 5 here.
    Frames(10);
    EXPECT_NEAR(ArmX(), 2.5f, 1e-3f);
}

// An instant change to a state holding the bone where the last one did still blends from the
// pose on show, to the last bit.
TEST_F(AnimatorMotion, AnInstantChangeBlendsFromThePoseOnShow) {
    // Turning the floats into integers makes the comparison exact, down to the last bit and the
    // sign of a zero.
    auto bits = [](Quaternion q) { return std::bit_cast<std::array<uint32_t, 4>>(q); };
    const Quaternion held = Euler({10.0f, 0.0f, 0.0f});
    // Even a blend at full share goes through Slerp's arithmetic, so its result may differ from
    // the target in the last bits.
    const Quaternion shown = Slerp(Identity(), held, 1.0f);  // the first state's, from the rest pose
    // If a second blend left the bits as they were, the final check couldn't tell a blend from a
    // kept pose, so the test stops here.
    ASSERT_NE(bits(Slerp(shown, held, 1.0f)), bits(shown)) << "the case needs a blend that moves the bits";
    Animator& animator = Make({"Hold", "HoldAgain"}, {AnimatorTransition("Hold", "HoldAgain", "go", 0.0f)},
                              {StateMotion("Hold", Turn(10.0f)), StateMotion("HoldAgain", Turn(10.0f))});
    Frames(2);
    EXPECT_EQ(bits(leg_->localRotation()), bits(shown));
    animator.SetTrigger("go");
    Frames(1);
    ASSERT_EQ(animator.currentState(), "HoldAgain");
    // With no fade time the share is 1 at once, but the blend still starts from the pose on show.
    // The result is one more Slerp, not the clip's own rotation.
    EXPECT_EQ(bits(leg_->localRotation()), bits(Slerp(shown, held, 1.0f)));
}

TEST_F(AnimatorMotion, BoolTransitionsFollowTheValueBothWays) {
    // Stand has no motion, so being in it means showing the rest pose.
    Animator& animator = Make({"Stand", "Ride"},
                              {AnimatorTransition::OnBool("Stand", "Ride", "isMove", true, 0.0f),
                               AnimatorTransition::OnBool("Ride", "Stand", "isMove", false, 0.0f)},
                              {{"Ride", Slide(4, 4, 1.0f, true)}});
    Frames(2);
    EXPECT_EQ(animator.currentState(), "Stand");
    EXPECT_NEAR(ArmX(), 0.0f, 1e-5f);
    animator.SetBool("isMove", true);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Ride");
    EXPECT_NEAR(ArmX(), 4.0f, 1e-5f);
    // The tick that entered Ride left its time at 0, and 30 more make 0.6 s. Entering again while
    // the bool stays true would have set the time back.
    Frames(30);
    EXPECT_EQ(animator.currentState(), "Ride");
    EXPECT_NEAR(animator.stateTime(), 0.6f, 1e-4f) << "a held bool does not re-enter its state";
    animator.SetBool("isMove", false);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Stand");
    EXPECT_NEAR(ArmX(), 0.0f, 1e-5f) << "a state without a clip stands at rest";
    // Ride's clip had keyed y as 0, so a height of 1 shows that the whole rest position came back,
    // not just x.
    EXPECT_NEAR(arm_->localPosition().y, 1.0f, 1e-5f);
}

TEST_F(AnimatorMotion, SpeedRunsTheClipsFaster) {
    Animator& animator = Make({"Wave"}, {}, {{"Wave", Slide(0, 10, 1.0f, true)}});
    // Speed scales clip time: 10 frames are 0.2 s of game time but 0.4 s of the clip, so x is 4.
    animator.speed = 2.0f;
    Frames(10);
    EXPECT_NEAR(ArmX(), 4.0f, 1e-3f);
}

TEST_F(AnimatorMotion, ABoneThatIsNotThereIsReportedOnceAndTheOthersStillMove) {
    auto clip = Slide(0, 10, 1.0f, true);
    clip->name = "Wave";
    // The copy keeps the same keys and differs only in its bone, which the dancer doesn't have.
    ClipCurve missing = clip->curves[0];
    missing.bone = "Tail";
    clip->curves.push_back(missing);
    LogCapture log;
    Make({"Wave"}, {}, {{"Wave", clip}});
    Frames(25);
    EXPECT_NEAR(ArmX(), 5.0f, 1e-3f);
    // After 25 frames the log holds exactly one line, so the missing bone isn't reported again on
    // every tick.
    EXPECT_EQ(
        log.Texts(),
        (std::vector<std::string>{"Animator on \"Dancer\": clip \"Wave\" moves \"Tail\", which is not below it"}));
}

TEST_F(AnimatorMotion, MotionsThatNameNoStateAreReported) {
    LogCapture log;
    // No frame is run, so both names must be checked while the dancer is activated in Make, and
    // the first bad one must not hide the second. The capture therefore starts before Make.
    Make({"Idle"}, {}, {{"Idel", Slide(0, 1, 1.0f, true)}, {"Idle", Slide(0, 1, 0.5f, false), "Dnace1"}});
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Animator on \"Dancer\": motions[0].state names no state: \"Idel\"",
                                        "Animator on \"Dancer\": motions[1].then names no state: \"Dnace1\""}));
}

using support::TempContent;
using testing::ContentConfig;

TEST(AnimatorClipContent, AStateNamesItsClipByResourcePath) {
    TempContent content;
    content.WriteFile("Animations/Wave.json",
                      R"({"length": 1, "loop": true, "curves": [{"bone": "Arm", "property": "position",
                      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})");
    content.WriteFile("Dancer.json",
                      R"({"name": "Dancer", "components": [{"type": "Animator", "states": ["Idle", "Wave"],
        "transitions": [{"from": "Idle", "to": "Wave", "bool": "isMove", "value": true, "duration": 0}],
        "motions": [{"state": "Wave", "clip": "Animations/Wave"}]}], "children": [{"name": "Arm"}]})");
    Engine engine(ContentConfig(content.dir()));
    const auto prefab = engine.resources().LoadPrefab("Dancer");
    ASSERT_TRUE(prefab);
    GameObject* dancer = engine.Instantiate(*prefab, Vector3{0.0f}, Identity()).get();
    dancer->GetComponent<Animator>()->SetBool("isMove", true);
    // The first tick only changes Idle to Wave and leaves its time at 0. The other 25 play 0.5 s
    // of a clip that covers 10 units a second, so x is 5.
    for (int i = 0; i < 26; ++i) engine.Tick(kFrame);
    EXPECT_NEAR(dancer->transform().Find("Arm")->localPosition().x, 5.0f, 1e-3f);
}

// `animator` is the JSON of a single component, which the test wraps in an otherwise valid Dancer
// template.
struct BrokenMotion {
    const char* name;
    const char* animator;
    std::vector<std::string> errors;  // before the template's own summary line
};

class BrokenAnimatorContent : public ::testing::TestWithParam<BrokenMotion> {};

TEST_P(BrokenAnimatorContent, FailsWithLinesNamingTheField) {
    const BrokenMotion& c = GetParam();
    TempContent content;
    content.WriteFile("Dancer.json", std::string(R"({"name": "Dancer", "components": [)") + c.animator + "]}");
    Engine engine(ContentConfig(content.dir()));
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadPrefab("Dancer"));
    std::vector<std::string> expected = c.errors;
    // The summary is fixed at one error, so each case may contain just one fault.
    expected.push_back("Cannot load template \"Dancer\": 1 error in content/Dancer.json");
    EXPECT_EQ(log.Texts(), expected);
}

// The paths count list entries from 0, so /components/0/motions/0 is the first motion of the first
// component. A missing clip logs two lines, one from loading the clip and one naming the field,
// but counts as one error in the template. A bool transition has no default value, and a fade may
// be 0 but not negative.
INSTANTIATE_TEST_SUITE_P(
    AnimatorClipContent, BrokenAnimatorContent,
    ::testing::Values(
        BrokenMotion{
            "MissingClip",
            R"({"type": "Animator", "states": ["Wave"], "motions": [{"state": "Wave", "clip": "Animations/None"}]})",
            {"Cannot load animation clip \"Animations/None\": no file content/Animations/None.json",
             "content/Dancer.json: /components/0/motions/0/clip: missing animation clip \"Animations/None\""}},
        BrokenMotion{"MotionWithoutClip",
                     R"({"type": "Animator", "states": ["Wave"], "motions": [{"state": "Wave"}]})",
                     {"content/Dancer.json: /components/0/motions/0: missing \"clip\""}},
        BrokenMotion{"TriggerAndBool",
                     R"({"type": "Animator", "states": ["A", "B"],
                         "transitions": [{"from": "A", "to": "B", "trigger": "isRun", "bool": "isMove", "value": true}]})",
                     {"content/Dancer.json: /components/0/transitions/0: expected either \"trigger\" or \"bool\""}},
        BrokenMotion{
            "BoolWithoutValue",
            R"({"type": "Animator", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "bool": "isMove"}]})",
            {"content/Dancer.json: /components/0/transitions/0: missing \"value\" (true or false) for the bool"}},
        BrokenMotion{"NegativeFade",
                     R"({"type": "Animator", "states": ["A", "B"],
                         "transitions": [{"from": "A", "to": "B", "trigger": "isRun", "duration": -1}]})",
                     {"content/Dancer.json: /components/0/transitions/0/duration: expected 0 seconds or more"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
