// The interface's feedback pieces: a coin bar that swells when its label's number goes up, and
// the short entrance of the game-over and success screens.

#include <gtest/gtest.h>

#include "game/ui/counter_pulse.h"
#include "game/ui/panel_entrance.h"
#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

class ScreenFeedbackTest : public testing::UiSceneTest {
protected:
    // A coin bar whose label reads `coins`, after its first frame.
    CounterPulse& CoinBar(const std::string& coins) {
        engine::GameObject& bar = Element("CoinBar");
        auto* pulse = bar.AddComponent<CounterPulse>();
        label_ = &Label("MoneyText", &bar, coins);
        pulse->label = engine::RefTo(label_);
        // The label is wired before this frame, so the frame records the starting number and later
        // texts are compared with it.
        Tick();
        return *pulse;
    }
    [[nodiscard]] static float Scale(const engine::Component& c) { return c.transform().localScale().x; }

    // Set by CoinBar. Tests write to its text to stand in for a changed balance.
    engine::Text* label_ = nullptr;
};

TEST_F(ScreenFeedbackTest, CreditedCoinsSwellTheBarAndItSettlesBack) {
    CounterPulse& bar = CoinBar("100");
    EXPECT_FLOAT_EQ(Scale(bar), 1.0f) << "the first number seen is no credit";
    label_->text = "2600";
    // The pulse notices the rise from 100 to 2600 in this frame, and the swell is timed from here.
    // The peak below gets a tolerance because a frame need not land exactly on it.
    Tick();
    RunFor(CounterPulse::kSwellSeconds);
    EXPECT_NEAR(Scale(bar), CounterPulse::kSwellScale, 0.02f);
    RunFor(CounterPulse::kSettleSeconds + 0.05f);
    EXPECT_FLOAT_EQ(Scale(bar), 1.0f);
}

TEST_F(ScreenFeedbackTest, SpentCoinsAndAWordInTheLabelLeaveTheBarAlone) {
    CounterPulse& bar = CoinBar("1000");
    // 400 is a drop from 1000. The second 400 follows two texts that are no number: if either
    // counted as zero, it would look like a credit of 400.
    for (const char* text : {"400", "", "lots", "400"}) {
        label_->text = text;
        RunFor(0.1f);
        EXPECT_FLOAT_EQ(Scale(bar), 1.0f) << "after \"" << text << "\"";
    }
}

TEST_F(ScreenFeedbackTest, APanelPieceGrowsToItsOwnSizeWhenFirstShown) {
    engine::GameObject& title = Element("Title", nullptr, false);
    // A size other than 1 shows that the entrance works relative to the piece's own scale: it
    // grows from 2 times fromScale up to 2.
    title.transform().SetLocalScale(engine::Vector3(2.0f));
    auto* entrance = title.AddComponent<PanelEntrance>();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Scale(*entrance), 2.0f) << "nothing happens while it is hidden";

    title.SetActive(true);
    Tick();
    EXPECT_LT(Scale(*entrance), 2.0f);
    EXPECT_GE(Scale(*entrance), 2.0f * entrance->fromScale);
    RunFor(entrance->seconds + 0.05f);
    EXPECT_FLOAT_EQ(Scale(*entrance), 2.0f);
}

}  // namespace
}  // namespace game
