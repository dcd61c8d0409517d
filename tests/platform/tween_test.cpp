/*
 * Steps an engine through fixed frames and checks what tweens write, when their callbacks run and
 * when they end. A test starts a tween on an object or component, ticks the engine, then reads the
 * property back along with callback counters and the Tweener's running count. Values along the way
 * are compared within a tolerance, while a completed tween must have landed exactly on its final
 * value. The callbacks capture test locals by reference, so those locals must outlive the ticks
 * that may run them.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweener.h"

namespace platform::tween {
namespace {

using engine::Vector2;
using engine::Vector3;

// Tests count time in whole frames of this step: a 0.1 s tween is expected to end on the sixth
// tick and a 0.5 s one on the thirtieth, whatever rounding the summed steps carry.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }
    // Reads x alone, which is enough for timing checks because ScaleTo is expected to scale
    // evenly; ExpectUniformScale covers all three axes.
    [[nodiscard]] float Scale() const { return panel.transform().localScale().x; }
    void ExpectUniformScale(float expected, float tolerance = 1e-5f) const {
        const Vector3 s = panel.transform().localScale();
        EXPECT_NEAR(s.x, expected, tolerance);
        EXPECT_NEAR(s.y, expected, tolerance);
        EXPECT_NEAR(s.z, expected, tolerance);
    }

    // Must stay above panel: members are initialised in declaration order, and panel's initialiser
    // creates its object in this engine.
    engine::Engine engine;
    // Once a test has destroyed this object, it checks only counters, handles and the Tweener, not
    // this reference.
    engine::GameObject& panel = engine.CreateGameObject("Panel");
};

TEST(Ease, OutQuadStartsFastAndSettlesOnTheTarget) {
    // The values follow 1 - (1 - t)^2: at t = 0.25 that is 1 - 0.5625 = 0.4375.
    const struct {
        float t, value;
    } points[] = {{0.0f, 0.0f}, {0.25f, 0.4375f}, {0.5f, 0.75f}, {0.75f, 0.9375f}, {1.0f, 1.0f}};
    for (const auto& point : points) EXPECT_FLOAT_EQ(OutQuad(point.t), point.value) << "t = " << point.t;
}

TEST_F(TweenTest, ScaleFollowsTheDefaultEasing) {
    panel.transform().SetLocalScale(Vector3(0.0f));
    ScaleTo(engine, panel.transform(), 2.0f, 1.0f);
    // One second is 60 frames, so frame 15 is t = 0.25 and the scale is 2 * 0.4375 = 0.875.
    const struct {
        int frame;
        float scale;
    } samples[] = {{15, 2.0f * 0.4375f}, {30, 2.0f * 0.75f}, {45, 2.0f * 0.9375f}, {60, 2.0f}};
    int frame = 0;
    for (const auto& sample : samples) {
        // Sample frames count from the start of the tween, so only the difference from the
        // previous sample is ticked, 15 frames each time.
        Frames(sample.frame - frame);
        frame = sample.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ExpectUniformScale(sample.scale, 1e-4f);
    }
}

// Two chained scale tweens, as the pop-up panels run them: the second starts in the first's
// completion callback, and an end step runs when the second completes.
struct PopSequence {
    const char* name;
    float startScale;
    float firstScale, firstDuration;
    float secondScale, secondDuration;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const PopSequence& pop, std::ostream* os) { *os << pop.name; }

class PopSequenceTest : public TweenTest, public ::testing::WithParamInterface<PopSequence> {};

TEST_P(PopSequenceTest, RunsLegByLegWithEachFinalValueSetBeforeItsCallback) {
    const PopSequence& pop = GetParam();
    panel.transform().SetLocalScale(Vector3(pop.startScale));
    std::vector<std::string> log;
    // The second tween is created only inside this callback. The nested lambda's references reach
    // the test's own locals, not the outer closure, so it does not depend on the first callback
    // staying alive.
    ScaleTo(engine, panel.transform(), pop.firstScale, pop.firstDuration).OnComplete([&] {
        log.push_back("first at " + std::to_string(Scale()));
        ScaleTo(engine, panel.transform(), pop.secondScale, pop.secondDuration).OnComplete([&] {
            log.push_back("second at " + std::to_string(Scale()));
        });
    });
    // Adding one half before the cast rounds to the nearest frame, so a product just under a whole
    // number is not cut down by one: 0.3 s gives 18 frames and 0.1 s gives 6.
    const int firstFrames = static_cast<int>(pop.firstDuration * 60.0f + 0.5f);
    const int secondFrames = static_cast<int>(pop.secondDuration * 60.0f + 0.5f);

    // Stops one frame short of the end, where neither the callback nor the exact target may have
    // appeared yet.
    Frames(firstFrames - 1);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(Scale(), pop.firstScale);
    Frames(1);
    // The callback logged the scale it saw, so this fails if the callback ran before the final
    // value was written.
    EXPECT_EQ(log, std::vector<std::string>{"first at " + std::to_string(pop.firstScale)});
    EXPECT_EQ(panel.transform().localScale(), Vector3(pop.firstScale));

    // The chained tween moves from the next frame on, away from the first target.
    Frames(1);
    EXPECT_NE(Scale(), pop.firstScale);
    // One frame of the second leg has been spent above and one is kept for the end: with 6 frames
    // that is 1 + 4 + 1.
    Frames(secondFrames - 2);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first at " + std::to_string(pop.firstScale),
                                             "second at " + std::to_string(pop.secondScale)}));
    EXPECT_EQ(panel.transform().localScale(), Vector3(pop.secondScale));

    // Half a second more shows that neither callback repeats, the scale stays put and no ended
    // tween lingers in the Tweener.
    Frames(30);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(panel.transform().localScale(), Vector3(pop.secondScale));
    EXPECT_EQ(Tweener::For(engine).runningCount(), 0u);
}

// The case names become part of the test names, where GoogleTest does not accept spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Panels, PopSequenceTest,
                         ::testing::Values(PopSequence{"PopIn", 0.0f, 1.1f, 0.3f, 1.0f, 0.1f},
                                           PopSequence{"PopOut", 1.0f, 1.1f, 0.1f, 0.0f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoopCase {
    const char* name;
    // 0 and 1 both mean a single leg.
    int loops;
    LoopType type;
    float legDuration;
    float from, to;
    // Where the last leg ends: a yoyo with an even number of legs finishes back at `from`, an odd
    // number at `to`, and a restart at `to`.
    float finalValue;
    // Legs times frames per leg, for example 4 * 45 = 180; it has to be changed together with
    // `loops` and `legDuration`.
    int totalFrames;
};

void PrintTo(const LoopCase& loop, std::ostream* os) { *os << loop.name; }

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, RunsEveryLegThenCompletesOnceOnTheLastFrame) {
    const LoopCase& c = GetParam();
    panel.transform().SetLocalScale(Vector3(c.from));
    int completions = 0;
    // No case ends at -1, so a callback that never ran cannot pass for one that saw the right
    // scale.
    float scaleAtCompletion = -1.0f;
    ScaleTo(engine, panel.transform(), c.to, c.legDuration).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
        scaleAtCompletion = Scale();
    });

    const int legFrames = static_cast<int>(c.legDuration * 60.0f + 0.5f);
    // Leaves out the last frame, which is ticked separately below because only there may the
    // callback run.
    for (int frame = 1; frame < c.totalFrames; ++frame) {
        engine.Tick(kFrame);
        ASSERT_EQ(completions, 0) << "frame " << frame;
        // Scales are compared only where a leg ends. With 45-frame legs that is frame 45 at `to`,
        // 90 at `from` and 135 at `to`.
        if (frame % legFrames != 0) continue;
        // A leg boundary: a yoyo has just turned at one end; a restart jumps back to the start.
        const bool atTarget = c.type == LoopType::Yoyo && (frame / legFrames) % 2 == 1;
        EXPECT_NEAR(Scale(), atTarget ? c.to : c.from, 1e-4f) << "frame " << frame;
    }
    engine.Tick(kFrame);
    EXPECT_EQ(completions, 1);
    // The scale recorded inside the callback must already be the final one, exactly.
    EXPECT_EQ(scaleAtCompletion, c.finalValue);
    EXPECT_EQ(panel.transform().localScale(), Vector3(c.finalValue));
    Frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(panel.transform().localScale(), Vector3(c.finalValue));
}

INSTANTIATE_TEST_SUITE_P(Counts, LoopTest,
                         ::testing::Values(
                             // The dance offer's button pulse: out, back, out, back, 3 s, ending at its start scale.
                             LoopCase{"FourYoyoLegsEndAtTheStart", 4, LoopType::Yoyo, 0.75f, 1.0f, 1.1f, 1.0f, 180},
                             LoopCase{"ThreeYoyoLegsEndAtTheTarget", 3, LoopType::Yoyo, 0.3f, 0.0f, 1.0f, 1.0f, 54},
                             LoopCase{"RestartLegsAllEndAtTheTarget", 2, LoopType::Restart, 0.5f, 0.0f, 1.0f, 1.0f, 60},
                             LoopCase{"NoLoopsIsOneLeg", 0, LoopType::Yoyo, 0.5f, 1.0f, 2.0f, 2.0f, 30},
                             LoopCase{"OneLoopIsOneLeg", 1, LoopType::Yoyo, 0.5f, 1.0f, 2.0f, 2.0f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, YoyoLegBackPlaysTheEasingInReverse) {
    ScaleTo(engine, panel.transform(), 2.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    // Frame 75 is t = 0.25 of the second leg, read as 0.75 of the first: 1 + 0.9375 = 1.9375.
    // Easing the way back afresh would give 2 - 0.4375 = 1.5625 instead.
    Frames(60 + 15);
    // A quarter into the way back is where the way out was three quarters in.
    ExpectUniformScale(1.0f + OutQuad(0.75f), 1e-4f);
}

TEST_F(TweenTest, EndlessPulseIsStillRunningAfterAHundredSeconds) {
    // The store's watch button: 1.2 over 1.5 s, back and forth for ever.
    int completions = 0;
    Tween pulse =
        ScaleTo(engine, panel.transform(), 1.2f, 1.5f).SetLoops(kInfiniteLoops, LoopType::Yoyo).OnComplete([&] {
            ++completions;
        });
    float lowest = Scale();
    float highest = Scale();
    // 6000 frames are 100 s. A leg is 90 frames, so both turning points fall on whole frames and
    // the extremes come within the tolerance of 1.0 and 1.2.
    for (int frame = 0; frame < 6000; ++frame) {
        engine.Tick(kFrame);
        lowest = std::min(lowest, Scale());
        highest = std::max(highest, Scale());
    }
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_NEAR(lowest, 1.0f, 1e-4f);
    EXPECT_NEAR(highest, 1.2f, 1e-4f);
    // 100 s is 66 legs and two thirds: on an outward leg.
    ExpectUniformScale(1.0f + 0.2f * OutQuad(2.0f / 3.0f), 1e-4f);
    // 60 of the current leg's 90 frames are done, so ten more stay on the same outward leg and the
    // scale must still grow.
    const float before = Scale();
    Frames(10);
    EXPECT_GT(Scale(), before);
}

TEST_F(TweenTest, ALongFrameSkipsWholeLegs) {
    int completions = 0;
    ScaleTo(engine, panel.transform(), 1.1f, 0.75f).SetLoops(4, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // 2.0 s less two legs of 0.75 s leaves 0.5 s, which is t = 2/3 and eases to 8/9: a scale of
    // about 1.0889.
    engine.Tick(2.0f);  // two legs and two thirds of the third, an outward one
    ExpectUniformScale(1.0f + 0.1f * OutQuad(0.5f / 0.75f), 1e-4f);
    EXPECT_EQ(completions, 0);
    // Runs far past the 3 s total in one tick; the callback still fires once, and the fourth leg
    // ends at the starting scale.
    engine.Tick(5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(panel.transform().localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, ZeroDurationLandsOnItsFinalValueInTheFirstFrame) {
    const struct {
        int loops;
        // The parity of the leg count decides even when no time passes: one or three legs end at
        // the target 3, two legs back at 1.
        float finalScale;
    } cases[] = {{1, 3.0f}, {2, 1.0f}, {3, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops));
        // The previous case may have left the scale at 3, and the two-leg case needs a start of 1
        // to return to.
        panel.transform().SetLocalScale(Vector3(1.0f));
        int completions = 0;
        ScaleTo(engine, panel.transform(), 3.0f, 0.0f).SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] {
            ++completions;
        });
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(panel.transform().localScale(), Vector3(c.finalScale));
        EXPECT_EQ(Tweener::For(engine).runningCount(), 0u);
    }

    // Endless still means no completion: it holds its target.
    int completions = 0;
    ScaleTo(engine, panel.transform(), 3.0f, 0.0f).SetLoops(kInfiniteLoops, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    // The last case left the scale at 3 already. Moving it away before the ticks means that the 3
    // read below must have been written by the tween.
    panel.transform().SetLocalScale(Vector3(1.0f));
    Frames(3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(panel.transform().localScale(), Vector3(3.0f));
    // An endless tween stays registered even though its value no longer changes.
    EXPECT_EQ(Tweener::For(engine).runningCount(), 1u);
}

TEST_F(TweenTest, RatingPanelPopsInThenFillsItsStarsToFull) {
    // The rating panel: pop-in, then the stars' fill out, back and out again.
    auto& stars = engine.CreateGameObject("Fill", &panel.transform());
    auto* fill = stars.AddComponent<engine::Image>();
    fill->SetFillAmount(0.0f);
    panel.transform().SetLocalScale(Vector3(0.0f));
    bool filled = false;
    ScaleTo(engine, panel.transform(), 1.1f, 0.3f).OnComplete([&] {
        ScaleTo(engine, panel.transform(), 1.0f, 0.1f).OnComplete([&] {
            FillAmountTo(engine, *fill, 1.0f, 0.3f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { filled = true; });
        });
    });
    // 18 frames for the first scale and 6 for the second. The fill tween has only just been
    // created in the last callback, so the fill is still 0.
    Frames(24);
    EXPECT_EQ(panel.transform().localScale(), Vector3(1.0f));
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    const struct {
        int frames;
        float fill;
    } legs[] = {{9, OutQuad(0.5f)}, {9, 1.0f}, {9, OutQuad(0.5f)}, {9, 0.0f}, {9, OutQuad(0.5f)}};
    for (const auto& leg : legs) {
        Frames(leg.frames);
        EXPECT_NEAR(fill->fillAmount(), leg.fill, 1e-4f);
        EXPECT_FALSE(filled);
    }
    // The third leg's second half, ending on frame 54 of the fill, is the only place where the
    // callback may run.
    Frames(9);
    EXPECT_TRUE(filled);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
}

TEST_F(TweenTest, FillTweenEndsWhenItsImageIsDestroyed) {
    auto* fill = panel.AddComponent<engine::Image>();
    int completions = 0;
    FillAmountTo(engine, *fill, 0.0f, 0.3f).OnComplete([&] { ++completions; });
    // Two of 18 frames, so the tween is still running when its target goes.
    Frames(2);
    // Destroys the owner rather than the image itself; the tween must end because its component
    // goes with the object.
    engine.Destroy(panel);
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweener::For(engine).runningCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsWithoutItsCallback) {
    int completions = 0;
    Tween tween = ScaleTo(engine, panel.transform(), 1.1f, 0.3f).OnComplete([&] { ++completions; });
    Frames(5);
    engine.Destroy(panel);
    // Long past the 18 frames the tween would have taken, so a callback that was merely late would
    // show up here.
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweener::For(engine).runningCount(), 0u);
}

TEST_F(TweenTest, AnchoredPositionTweenEndsWhenItsRectangleIsDestroyed) {
    auto* rect = panel.AddComponent<engine::RectTransform>();
    int completions = 0;
    AnchorPosTo(engine, *rect, Vector2(100.0f, 0.0f), 0.1f).OnComplete([&] { ++completions; });
    Frames(2);
    // Only the component goes and the panel stays, so the tween has to follow the life of the
    // rectangle it writes, not just that of the object.
    engine.Destroy(*rect);
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweener::For(engine).runningCount(), 0u);
}

TEST_F(TweenTest, TweenOfAnInactiveObjectRunsToItsEnd) {
    // The carousel hides the item that wraps around and shows it again when its move completes.
    auto* rect = panel.AddComponent<engine::RectTransform>();
    panel.SetActive(false);
    AnchorPosTo(engine, *rect, Vector2(-239.0f, 0.0f), 0.1f).OnComplete([&] { panel.SetActive(true); });
    // 0.1 s is six frames. If a tween paused while its object is inactive, this callback would
    // never run and the panel would stay hidden.
    Frames(6);
    EXPECT_EQ(rect->anchoredPosition, Vector2(-239.0f, 0.0f));
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(TweenTest, ANewTweenStartsFromWhereAnEarlierOneLeftTheTarget) {
    // A carousel turn started while the previous turn's move still runs.
    auto* rect = panel.AddComponent<engine::RectTransform>();
    AnchorPosTo(engine, *rect, Vector2(120.0f, 0.0f), 0.1f);
    Frames(3);
    const Vector2 midway = rect->anchoredPosition;
    ASSERT_GT(midway.x, 0.0f);
    ASSERT_LT(midway.x, 120.0f);
    // Does not stop the first move, so from here both tweens write the same field each frame until
    // the first one ends.
    AnchorPosTo(engine, *rect, Vector2(0.0f, 0.0f), 0.1f);
    Frames(1);
    // Both run; the later one writes last.
    EXPECT_NEAR(rect->anchoredPosition.x, midway.x * (1.0f - OutQuad(1.0f / 6.0f)), 1e-3f);
    Frames(2);
    // The first has ended at 120 by now, but the second still writes after it.
    EXPECT_NEAR(rect->anchoredPosition.x, midway.x * (1.0f - OutQuad(0.5f)), 1e-3f);
    Frames(3);
    EXPECT_EQ(rect->anchoredPosition, Vector2(0.0f, 0.0f));
}

TEST_F(TweenTest, TweensThatEndInOneFrameCallBackInTheOrderTheyStarted) {
    auto& other = engine.CreateGameObject("Other");
    std::vector<std::string> order;
    ScaleTo(engine, panel.transform(), 2.0f, 0.5f).OnComplete([&] { order.push_back("panel"); });
    ScaleTo(engine, other.transform(), 2.0f, 0.5f).OnComplete([&] { order.push_back("other"); });
    // A second tween on the panel ending in the same frame: it started last, so its value is
    // written last and the scale ends at 3, not 2.
    ScaleTo(engine, panel.transform(), 3.0f, 0.5f).OnComplete([&] { order.push_back("panel again"); });
    Frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "other", "panel again"}));
    EXPECT_EQ(panel.transform().localScale(), Vector3(3.0f));
}

TEST_F(TweenTest, HandleOfAnEndedTweenChangesNothing) {
    int completions = 0;
    Tween tween = ScaleTo(engine, panel.transform(), 2.0f, 0.1f);
    Frames(6);
    EXPECT_FALSE(tween.IsActive());
    // Both calls go through a handle whose tween is over: the callback must not be stored and run
    // later, and asking for endless loops must not revive the tween.
    tween.OnComplete([&] { ++completions; }).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(panel.transform().localScale(), Vector3(2.0f));
    // A handle that never belonged to a tween can be queried too.
    EXPECT_FALSE(Tween().IsActive());
}

TEST(Tweener, EachEngineRunsItsOwnTweensOnItsOwnClock) {
    engine::Engine fast;
    engine::Engine slow;
    auto& a = fast.CreateGameObject("A");
    auto& b = slow.CreateGameObject("B");
    ScaleTo(fast, a.transform(), 2.0f, 0.5f);
    ScaleTo(slow, b.transform(), 2.0f, 0.5f);
    EXPECT_NE(&Tweener::For(fast), &Tweener::For(slow));
    for (int i = 0; i < 30; ++i) fast.Tick(kFrame);
    slow.Tick(kFrame);
    EXPECT_EQ(a.transform().localScale(), Vector3(2.0f));
    // One frame of 1/60 s in a 0.5 s tween is t = 1/30. The 30 ticks of the other engine must not
    // have moved this one.
    EXPECT_NEAR(b.transform().localScale().x, 1.0f + OutQuad(kFrame / 0.5f), 1e-5f);
}

TEST(Tweener, AnEngineGoesWithItsRunningTweensAndTheirCallbacks) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    {
        engine::Engine engine;
        auto& go = engine.CreateGameObject("Go");
        // Moves the only strong reference into the callback, so `watch` expires exactly when the
        // stored callback is destroyed. Ten seconds keep the tween running when the engine goes
        // out of scope.
        ScaleTo(engine, go.transform(), 2.0f, 10.0f).OnComplete([alive = std::move(alive)] { ++*alive; });
        engine.Tick(kFrame);
    }
    EXPECT_TRUE(watch.expired());
    // A new engine has to begin without tweens, whatever an earlier engine was still running when
    // it ended.
    engine::Engine next;
    EXPECT_EQ(Tweener::For(next).runningCount(), 0u);
}

}  // namespace
}  // namespace platform::tween
