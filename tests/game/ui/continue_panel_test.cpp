/*
 * Plays the continue panel of the game-over screen through its three ways out: the countdown, the
 * watch button and the decline button. Build leaves the panel hidden and Show activates it, so the
 * countdown begins with the next Tick. Every way out must remove the panel, bring back the restart
 * button and ask for an interstitial once, which is read from the log. After closing, the tests
 * look at the panel through the root reference, because the plain pointers to it and its children
 * are no longer valid.
 */
#include "game/ui/continue_panel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/ui/ui_controller.h"
#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

using platform::ads::AdKind;

class ContinuePanelTest : public testing::UiSceneTest {
protected:
    // The game-over screen: the restart button beside the continue panel, which is shown later.
    void Build(bool videos = true) {
        AddDataManager();
        AddAdManager(videos);
        ui = Object("UI").AddComponent<UIController>();
        engine::GameObject& gameOver = Element("GameOverPanel");
        restartButton = &Element("RestartButton", &gameOver);
        engine::GameObject& panelObject = Element("ContinuePanel", &gameOver, false);
        engine().BeginCreationBatch();
        panel = panelObject.AddComponent<ContinuePanel>();
        fill = Element("Fill", &panelObject).AddComponent<engine::Image>();
        // A partly filled image makes the first check meaningful: the fill can be nearly full only
        // if the panel resets it when it starts.
        fill->SetFillAmount(0.3f);
        noButton = &Element("NoButton", &panelObject);
        panel->fill = engine::RefTo(fill);
        panel->noButton = engine::RefTo(noButton);
        panel->restartButton = engine::RefTo(restartButton);
        engine().EndCreationBatch();
        root = engine::RefTo(&panelObject);
        Tick();
    }
    // Shows the panel; its start step runs in the next frame.
    void Show() {
        // Drops the messages from building the scene, so that later counts cover only what the
        // shown panel causes.
        log.Clear();
        root->SetActive(true);
    }

    UIController* ui = nullptr;
    ContinuePanel* panel = nullptr;
    engine::Image* fill = nullptr;
    engine::GameObject* noButton = nullptr;
    engine::GameObject* restartButton = nullptr;
    // Tests as false once the object is gone, which makes it the way to see that the panel removed
    // itself.
    engine::Ref<engine::GameObject> root;
};

TEST_F(ContinuePanelTest, UntouchedItCountsDownShowsTheDeclineButtonAtTwoAndClosesAtZero) {
    Build();
    Show();
    Tick();
    EXPECT_FALSE(noButton->activeSelf());
    EXPECT_FALSE(restartButton->activeSelf());
    EXPECT_NEAR(fill->fillAmount(), (5.0f - testing::kFrame) / 5.0f, 1e-6f) << "full at start, then one frame down";

    std::optional<int> declineFrame;
    // Starts at 1 because the Tick above was already the panel's first frame.
    int frame = 1;
    while (root && frame < 400) {
        // The panel decides by the timer as it stood before the frame, so both values are taken
        // before the Tick.
        const float before = panel->timer;
        const bool shownBefore = noButton->activeSelf();
        Tick();
        ++frame;
        // This check has to come first, since the pointers read below belong to the removed panel.
        if (!root) {
            EXPECT_LE(before, 0.0f) << "closes on the first frame with the timer at or below 0";
            break;
        }
        if (!shownBefore && noButton->activeSelf()) {
            declineFrame = frame;
            EXPECT_LE(before, 2.0f);
            EXPECT_EQ(panel->timer, before) << "the frame that shows the button does not count down";
        } else {
            EXPECT_GT(before, 0.0f);
            if (!shownBefore) {
                EXPECT_GT(before, 2.0f) << "the button waits for 2 s";
            }
            // The timer may drop below 0 in the last counting frame, while the fill stops at 0.
            EXPECT_FLOAT_EQ(fill->fillAmount(), std::max(panel->timer, 0.0f) / 5.0f);
        }
    }
    ASSERT_TRUE(declineFrame.has_value());
    // The button comes when 5 s has run down to 2, so about 3 s after the start.
    EXPECT_NEAR(*declineFrame * testing::kFrame, 3.0f, 2 * testing::kFrame);
    EXPECT_FALSE(root) << "the panel removed itself";
    EXPECT_NEAR(frame * testing::kFrame, 5.0f, 3 * testing::kFrame) << "a little over five seconds in all";
    EXPECT_TRUE(restartButton->activeSelf());
    EXPECT_EQ(CountLog(testing::kInterstitialAsked), 1u);
}

TEST_F(ContinuePanelTest, WatchPressedAtOnceRequestsTheVideoThenTheInterstitialThenGoes) {
    Build();
    ASSERT_TRUE(WaitForVideo());
    Show();
    Tick();
    log.Clear();
    panel->OnPressWatchAdButton();
    const std::vector<std::string> lines = log.Texts();
    // Gives the position of the line, or the number of lines if it is absent. Both positions are
    // therefore checked against the size first; otherwise a missing interstitial would pass as
    // coming later.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    ASSERT_LT(at(testing::kRewardedShown), static_cast<long>(lines.size()));
    ASSERT_LT(at(testing::kInterstitialAsked), static_cast<long>(lines.size()));
    EXPECT_LT(at(testing::kRewardedShown), at(testing::kInterstitialAsked));
    // No frame runs between the press and this check, so the removal must already be requested,
    // although the object itself still exists.
    EXPECT_TRUE(root->destroyPending()) << "removed in the same call";
    EXPECT_TRUE(restartButton->activeSelf());
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
}

TEST_F(ContinuePanelTest, WatchPressedWithoutAVideoStillCloses) {
    Build(/*videos=*/false);
    Show();
    Tick();
    panel->OnPressWatchAdButton();
    Tick();
    EXPECT_FALSE(root);
    EXPECT_EQ(CountLog(testing::kRewardedShown), 0u);
    EXPECT_EQ(CountLog(testing::kInterstitialAsked), 1u);
    EXPECT_TRUE(restartButton->activeSelf()) << "the restart button is the way on";
}

TEST_F(ContinuePanelTest, TheDeclineButtonClosesThePanel) {
    Build();
    Show();
    auto* button = noButton->AddComponent<engine::Button>();
    button->onClick.push_back({root, "ContinuePanel", "ClosePanel", std::nullopt});
    // Just past the 3 s at which the button appears and well before the countdown ends at 5 s, so
    // the closing below comes from the click.
    RunFor(3.1f);
    ASSERT_TRUE(noButton->activeSelf());
    button->Click();
    Tick();
    EXPECT_FALSE(root);
    EXPECT_TRUE(restartButton->activeSelf());
    EXPECT_EQ(CountLog(testing::kInterstitialAsked), 1u);
}

}  // namespace
}  // namespace game
