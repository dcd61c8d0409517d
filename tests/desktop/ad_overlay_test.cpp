/*
 * Checks how the overlay treats presses and closing while the ad network shows an ad. A fixture
 * drives both through one engine: a frame updates the overlay, then ticks the engine, and a
 * recorder collects what the network reports to its listeners. The tests put up an ad, let
 * simulated time pass or press the close button, then compare the recorded names. The last two
 * tests need no engine and check the layout rectangles for given screen sizes.
 */
#include "app/render/ad_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/ads/ad_network.h"
#include "tests/platform/ads_listener_recorder.h"

namespace render {
namespace {

using platform::ads::AdKind;
using Names = std::vector<std::string>;

// A quarter second is exact in binary, so whole frames add up to the configured times without
// rounding drift.
constexpr float kFrame = 0.25f;
constexpr engine::Vector2 kScreen{540.0f, 960.0f};

class AdOverlayTest : public ::testing::Test {
protected:
    // The network reads its timings when it is first asked for, by the overlay.
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.settings.Set("ads.loadDelay", 0.5);
        config.settings.Set("ads.rewardedLength", 3.0);
        return config;
    }

    AdOverlayTest() {
        auto& network = platform::ads::AdNetwork::For(engine);
        for (AdKind kind : platform::ads::kAllAdKinds) network.Initialize("key", kind);
        network.SetRewardedVideoListener(recorder);
        network.SetInterstitialListener(recorder);
        // Three frames outlast the 0.5 s load delay, so ads are ready before a test begins; the
        // events heard so far are then dropped.
        Advance(0.75);
        recorder->Clear();
    }

    platform::ads::AdNetwork& network() { return platform::ads::AdNetwork::For(engine); }
    // One desktop frame: the overlay looks at the ad before the engine ticks.
    void Frame() {
        overlay.Update();
        engine.Tick(kFrame);
    }
    void Advance(double seconds) {
        // The cast drops a remainder shorter than one frame, so pass multiples of 0.25.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Frame();
    }
    void Show(AdKind kind) {
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(network().Show(kind));
        Frame();
        recorder->Clear();
    }
    static engine::Vector2 CloseButtonCentre() { return AdOverlay::CloseButton(kScreen).center(); }

    // The engine is declared first because the recorder and the overlay are built from it and must
    // be destroyed before it.
    engine::Engine engine{Config()};
    std::shared_ptr<platform::ads::testing::ListenerRecorder> recorder =
        std::make_shared<platform::ads::testing::ListenerRecorder>(engine);
    AdOverlay overlay{engine};
};

TEST_F(AdOverlayTest, WithoutAFullScreenAdPressesGoToTheGame) {
    EXPECT_FALSE(overlay.covering());
    EXPECT_FALSE(overlay.TakePress(CloseButtonCentre(), kScreen));
    ASSERT_TRUE(network().Show(AdKind::BannerBottom));
    Frame();
    EXPECT_FALSE(overlay.covering()) << "the banner is a strip, not a cover";
    EXPECT_FALSE(overlay.TakePress(AdOverlay::Banner(kScreen).center(), kScreen));
}

TEST_F(AdOverlayTest, AnInterstitialTakesEveryPressAndClosesOnlyByItsButton) {
    Show(AdKind::Interstitial);
    ASSERT_TRUE(overlay.covering());
    EXPECT_TRUE(overlay.TakePress(kScreen * 0.5f, kScreen)) << "a press on the ad never reaches the game";
    Advance(10.0);
    EXPECT_EQ(network().adOnScreen(), AdKind::Interstitial) << "it waits for the player";

    EXPECT_TRUE(overlay.TakePress(CloseButtonCentre(), kScreen));
    Frame();
    EXPECT_EQ(recorder->Names(), (Names{"interstitial closed"}));
    EXPECT_FALSE(overlay.covering());
}

TEST_F(AdOverlayTest, ARewardedVideoCountsDownAndPaysWhenItEndsByItself) {
    Show(AdKind::RewardedVideo);
    // Show already used one frame, so this reaches 2.75 s of the 3 s length; the next two frames
    // pass the end.
    Advance(2.5);
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo) << "still counting down";
    EXPECT_TRUE(recorder->Names().empty());
    Advance(0.5);
    EXPECT_FALSE(overlay.covering()) << "ended once its length has run";
    Frame();
    const Names heard = recorder->Names();
    // Guards the begin() + 2 below; further events may follow the first two.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(Names(heard.begin(), heard.begin() + 2),
              (Names{"rewarded finished 1 reward", "rewarded closed finished"}));
}

TEST_F(AdOverlayTest, ClosingARewardedVideoEarlyPaysNothing) {
    Show(AdKind::RewardedVideo);
    Advance(1.0);
    EXPECT_TRUE(overlay.TakePress(CloseButtonCentre(), kScreen));
    Frame();
    EXPECT_EQ(recorder->Names(), (Names{"rewarded closed early"}));
}

TEST(AdOverlayLayout, TheCloseButtonAndTheBannerStayOnScreenAtAnySize) {
    for (engine::Vector2 screen : {engine::Vector2{540, 960}, engine::Vector2{1080, 1920}, engine::Vector2{300, 900}}) {
        const engine::Rect close = AdOverlay::CloseButton(screen);
        EXPECT_GE(close.xMin(), 0.0f);
        EXPECT_LE(close.xMax(), screen.x);
        EXPECT_LE(close.yMax(), screen.y);
        // Screen y grows upwards: at a height of 960 the button's lower edge must lie above 720.
        EXPECT_GT(close.yMin(), screen.y * 0.75f) << "in the top corner";
        const engine::Rect banner = AdOverlay::Banner(screen);
        EXPECT_EQ(banner.yMin(), 0.0f);
        EXPECT_EQ(banner.width, screen.x);
        EXPECT_LT(banner.height, screen.y * 0.2f);
    }
}

TEST(AdOverlayLayout, ASidewaysScreenKeepsAPortraitWideBannerInTheMiddle) {
    const engine::Vector2 screen{960, 540};
    const engine::Rect banner = AdOverlay::Banner(screen);
    EXPECT_EQ(banner.yMin(), 0.0f);
    EXPECT_NEAR(banner.center().x, screen.x * 0.5f, 1.0f);
    // For 960 by 540 the banner must be narrower than 480 and lower than 54.
    EXPECT_LT(banner.width, screen.x * 0.5f);
    EXPECT_LT(banner.height, screen.y * 0.1f);
}

}  // namespace
}  // namespace render
