/*
 * Drives an AdNetwork frame by frame and checks loading, showing, closing and the notices sent to
 * its listeners. The fixture sets the ad times through the engine settings, registers one
 * ListenerRecorder for both full-screen kinds and moves game time with Tick. Show and the closing
 * controls change the network's state at once, while their notices reach the recorder in the next
 * frame, which is why many tests take one more Step before they compare names. Banner events do
 * not appear among the recorded names, so the banner is checked through state alone. The last
 * tests check AdTimings and the kind names without an engine.
 */
#include "platform/ads/ad_network.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/platform/ads_listener_recorder.h"

namespace platform::ads {
namespace {

using Names = std::vector<std::string>;

constexpr float kFrame = 0.25f;  // exact in binary, so game time adds up without rounding

class AdNetworkTest : public ::testing::Test {
protected:
    // The arithmetic of the tests rests on these values: at 0.25 s a frame a load takes 4 frames,
    // and in auto mode a rewarded video runs 12 and an interstitial 8. They are set before a test
    // first asks for the network.
    AdNetworkTest() {
        engine.settings().Set("ads.loadDelay", 1.0);
        engine.settings().Set("ads.rewardedLength", 3.0);
        engine.settings().Set("ads.interstitialLength", 2.0);
    }

    // For gives the same network for the same engine, so calls made through this helper in one
    // test share their state.
    AdNetwork& network() { return AdNetwork::For(engine); }

    // Initialises every kind and registers the recorder, then lets the first loads land.
    void InitialiseAndLoad() {
        Initialise();
        Advance(1.0);
        Step();  // the loaded notices arrive
        recorder->Clear();
    }
    void Initialise() {
        for (AdKind kind : kAllAdKinds) network().Initialize("key", kind);
        network().SetRewardedVideoListener(recorder);
        network().SetInterstitialListener(recorder);
    }

    void Step() { engine.Tick(kFrame); }
    void Advance(double seconds) {
        // A rest smaller than a frame is dropped: Advance(0.75) makes 3 steps, and Advance(0.8)
        // would too.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Step();
    }

    // Declared before the recorder, whose initialiser takes a reference to the engine; members are
    // destroyed in reverse order, so the engine also goes last.
    engine::Engine engine;
    std::shared_ptr<testing::ListenerRecorder> recorder = std::make_shared<testing::ListenerRecorder>(engine);
};

TEST_F(AdNetworkTest, EachKindLoadsAfterTheDelayInGameTime) {
    Initialise();
    Advance(0.75);
    for (AdKind kind : kAllAdKinds) EXPECT_FALSE(network().IsLoaded(kind)) << ToString(kind);
    Step();  // 1.0 s
    for (AdKind kind : kAllAdKinds) EXPECT_TRUE(network().IsLoaded(kind)) << ToString(kind);
}

TEST_F(AdNetworkTest, CallbacksArriveOnTheMainThreadOnlyAtTheNextFrame) {
    Initialise();
    Advance(1.0);
    EXPECT_TRUE(recorder->calls().empty()) << "the loads of this frame are told at the next one";
    // The loads land in this frame and their notices come in loadFrame + 1. Show and
    // FinishRewarded are then called between frames, so their notices come in loadFrame + 2.
    const int64_t loadFrame = engine.time().frameCount;
    Step();
    ASSERT_EQ(recorder->Names(), (Names{"interstitial loaded full", "rewarded loaded full"}));

    recorder->Clear();
    ASSERT_TRUE(network().Show(AdKind::RewardedVideo));
    ASSERT_TRUE(network().FinishRewarded());
    EXPECT_TRUE(recorder->calls().empty()) << "no listener runs inside the call that caused it";
    Step();
    EXPECT_EQ(recorder->Names(), (Names{"rewarded shown", "rewarded finished 1 reward", "rewarded closed finished"}));
    for (const auto& call : recorder->calls()) {
        EXPECT_EQ(call.frame, loadFrame + 2) << call.what;
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.what;
    }
}

TEST_F(AdNetworkTest, RewardedVideoEndsAsTheViewerChooses) {
    struct Case {
        const char* name;
        bool (AdNetwork::*control)();
        Names heard;
    };
    const Case cases[] = {
        {"watched to its end", &AdNetwork::FinishRewarded, {"rewarded finished 1 reward", "rewarded closed finished"}},
        {"closed early", &AdNetwork::SkipRewarded, {"rewarded closed early"}},
    };
    InitialiseAndLoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(network().IsLoaded(AdKind::RewardedVideo));
        ASSERT_TRUE(network().Show(AdKind::RewardedVideo));
        EXPECT_FALSE(network().IsLoaded(AdKind::RewardedVideo)) << "a shown ad is used up";
        Advance(30.0);
        EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo) << "it waits for the viewer";
        // Drops the shown notice, and in the second round also the loaded notice of the refill, so
        // that just the notices of the ending are left to compare.
        recorder->Clear();
        ASSERT_TRUE((network().*c.control)());
        EXPECT_EQ(network().adOnScreen(), std::nullopt);
        Step();
        EXPECT_EQ(recorder->Names(), c.heard);
        // Together with the Step above this makes 1.25 s since the close, longer than the 1 s
        // delay, so the next round finds a video loaded.
        Advance(1.0);  // the refill
    }
    EXPECT_EQ(network().showCount(AdKind::RewardedVideo), 2);
}

TEST_F(AdNetworkTest, InterstitialStaysUntilClosedAndRefillsAfterTheDelay) {
    InitialiseAndLoad();
    ASSERT_TRUE(network().Show(AdKind::Interstitial));
    // Without auto mode the 2 s interstitial length must not close the ad, and 60 s is far beyond
    // it.
    Advance(60.0);
    EXPECT_EQ(network().adOnScreen(), AdKind::Interstitial);
    EXPECT_DOUBLE_EQ(network().onScreenFor(), 60.0);
    ASSERT_TRUE(network().CloseInterstitial());
    Advance(0.75);
    EXPECT_EQ(recorder->Names(), (Names{"interstitial shown", "interstitial closed"}));
    EXPECT_FALSE(network().IsLoaded(AdKind::Interstitial));
    Step();
    EXPECT_TRUE(network().IsLoaded(AdKind::Interstitial)) << "loaded again one delay after the close";
}

TEST_F(AdNetworkTest, ControlsWithoutTheirAdOnScreenDoNothing) {
    InitialiseAndLoad();
    EXPECT_FALSE(network().FinishRewarded());
    EXPECT_FALSE(network().SkipRewarded());
    EXPECT_FALSE(network().CloseInterstitial());
    ASSERT_TRUE(network().Show(AdKind::Interstitial));
    EXPECT_FALSE(network().FinishRewarded()) << "an interstitial is not a rewarded video";
    EXPECT_EQ(network().adOnScreen(), AdKind::Interstitial);
    ASSERT_TRUE(network().Show(AdKind::BannerBottom)) << "the banner is not full-screen";
    Step();
    EXPECT_EQ(recorder->Names(), (Names{"interstitial shown"}));
}

TEST_F(AdNetworkTest, ShowFailsWhenNothingIsLoadedOrAnotherAdIsOnScreen) {
    Initialise();
    EXPECT_FALSE(network().Show(AdKind::Interstitial));
    EXPECT_FALSE(network().Show(AdKind::RewardedVideo));
    EXPECT_FALSE(network().Show(AdKind::BannerBottom));
    // The banner's failed show gives no notice, so three refusals leave two names.
    Step();
    EXPECT_EQ(recorder->Names(), (Names{"interstitial show failed", "rewarded show failed"}));

    Advance(1.0);
    Step();
    recorder->Clear();
    ASSERT_TRUE(network().Show(AdKind::RewardedVideo));
    EXPECT_FALSE(network().Show(AdKind::Interstitial));
    EXPECT_TRUE(network().IsLoaded(AdKind::Interstitial)) << "a refused show keeps the ad";
    Step();
    EXPECT_EQ(recorder->Names(), (Names{"rewarded shown", "interstitial show failed"}));
}

TEST_F(AdNetworkTest, BannerStaysLoadedAndVisibleOnceShown) {
    InitialiseAndLoad();
    EXPECT_FALSE(network().bannerVisible());
    ASSERT_TRUE(network().Show(AdKind::BannerBottom));
    EXPECT_TRUE(network().bannerVisible());
    EXPECT_TRUE(network().IsLoaded(AdKind::BannerBottom));
    EXPECT_TRUE(network().Show(AdKind::BannerBottom)) << "shown again at once";
    EXPECT_EQ(network().showCount(AdKind::BannerBottom), 2);
}

TEST_F(AdNetworkTest, KindWithoutFillNeverLoadsAndKeepsRetrying) {
    for (AdKind kind : kAllAdKinds) {
        SCOPED_TRACE(std::string(ToString(kind)));
        // Each kind gets a new engine and so a new network with nothing loaded or initialised yet.
        engine::Engine fresh;
        fresh.settings().Set("ads.loadDelay", 1.0);
        AdNetwork& net = AdNetwork::For(fresh);
        auto listener = std::make_shared<testing::ListenerRecorder>(fresh);
        net.SetFill(kind, false);
        for (AdKind k : kAllAdKinds) net.Initialize("key", k);
        net.SetRewardedVideoListener(listener);
        net.SetInterstitialListener(listener);
        for (int i = 0; i < 400; ++i) fresh.Tick(kFrame);  // 100 s
        EXPECT_FALSE(net.fill(kind));
        for (AdKind other : kAllAdKinds) EXPECT_EQ(net.IsLoaded(other), other != kind) << ToString(other);

        net.SetFill(kind, true);
        // Four frames are one load delay, so wherever in the retry cycle the 100 s ended, one
        // retry falls in this span.
        for (int i = 0; i < 4; ++i) fresh.Tick(kFrame);
        EXPECT_TRUE(net.IsLoaded(kind)) << "the next retry loads";
    }
}

TEST_F(AdNetworkTest, FailedLoadsAreToldOncePerAttempt) {
    network().SetFill(AdKind::RewardedVideo, false);
    Initialise();
    Advance(3.0);
    // Attempts fall at 1, 2 and 3 s, and the notice of the last one needs this extra frame. At
    // 3.25 s a fourth attempt is not yet due.
    Step();
    int failures = 0;
    for (const auto& name : recorder->Names()) failures += name == "rewarded failed to load";
    EXPECT_EQ(failures, 3) << "one attempt per load delay";
}

TEST_F(AdNetworkTest, FillOffLetsTheLoadedAdExpire) {
    InitialiseAndLoad();
    ASSERT_TRUE(network().Show(AdKind::BannerBottom));
    // The loaded ads are lost at once, the visible banner included, while the notices for the
    // other two kinds wait for the next Step.
    for (AdKind kind : kAllAdKinds) network().SetFill(kind, false);
    for (AdKind kind : kAllAdKinds) EXPECT_FALSE(network().IsLoaded(kind)) << ToString(kind);
    EXPECT_FALSE(network().bannerVisible());
    Step();
    EXPECT_EQ(recorder->Names(), (Names{"interstitial expired", "rewarded expired"}));
    EXPECT_FALSE(network().Show(AdKind::RewardedVideo));
}

TEST_F(AdNetworkTest, AutoModeRunsEveryAdItsLengthAndClosesIt) {
    InitialiseAndLoad();
    network().SetAutoMode(true);
    ASSERT_TRUE(network().Show(AdKind::RewardedVideo));
    Advance(2.75);
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
    Step();  // 3 s: the rewarded length
    EXPECT_EQ(network().adOnScreen(), std::nullopt);
    Step();
    EXPECT_EQ(recorder->Names(), (Names{"rewarded shown", "rewarded finished 1 reward", "rewarded closed finished"}));

    recorder->Clear();
    ASSERT_TRUE(network().Show(AdKind::Interstitial));
    Advance(1.75);
    EXPECT_EQ(network().adOnScreen(), AdKind::Interstitial);
    Step();  // 2 s: the interstitial length
    Step();
    // The video closed one frame before this Show. Its refill lands 0.75 s into the interstitial
    // and is told at 1 s, while the interstitial closes at 2 s, so the loaded notice sits between
    // shown and closed.
    EXPECT_EQ(recorder->Names(), (Names{"interstitial shown", "rewarded loaded full", "interstitial closed"}))
        << "the video refilled one delay after its close";
}

TEST_F(AdNetworkTest, AnEmptyAppKeyIsAnErrorAndThatKindNeverLoads) {
    engine::LogCapture log;
    network().Initialize("", AdKind::Interstitial);
    network().Initialize("key", AdKind::RewardedVideo);
    Advance(10.0);
    EXPECT_FALSE(network().IsLoaded(AdKind::Interstitial));
    EXPECT_TRUE(network().IsLoaded(AdKind::RewardedVideo));
    // Ten load delays have gone by and the count is still one, so the error is not repeated with
    // each attempt.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Ad network: interstitial initialised without an app key; it will not load"));
}

TEST_F(AdNetworkTest, RecordsEachInitialisationWithItsKey) {
    network().Initialize("k1", AdKind::Interstitial);
    network().Initialize("k2", AdKind::RewardedVideo);
    network().Initialize("k1", AdKind::Interstitial);
    // The repeated k1 call gets an entry of its own, and entries keep the order of the calls, so
    // index 1 is the k2 call.
    ASSERT_EQ(network().initialisations().size(), 3u);
    EXPECT_EQ(network().initialisations()[1].kind, AdKind::RewardedVideo);
    EXPECT_EQ(network().initialisations()[1].appKey, "k2");
    Advance(1.0);
    EXPECT_TRUE(network().IsLoaded(AdKind::Interstitial)) << "initialising again does not put the load off";
}

TEST_F(AdNetworkTest, AListenerThatIsGoneHearsNothing) {
    Initialise();
    // Gives up the fixture's reference before a load lands; loading must go on without a listener.
    recorder.reset();
    Advance(2.0);  // loads told to nobody
    EXPECT_TRUE(network().IsLoaded(AdKind::RewardedVideo));
}

TEST(AdTimingsTest, ReadsTheSettingsAndKeepsDefaultsForBadValues) {
    engine::Settings settings;
    settings.Set("ads.loadDelay", 0.5);
    settings.Set("ads.rewardedLength", -1.0);
    settings.Set("ads.interstitialLength", "long");
    engine::LogCapture log;
    const AdTimings timings = AdTimings::FromSettings(settings);
    EXPECT_DOUBLE_EQ(timings.loadDelay, 0.5);
    // Compared with a default-built AdTimings instead of fixed numbers, so the check still holds
    // if the defaults change. The negative number and the text are each refused with one warning,
    // which makes the two counted below.
    EXPECT_DOUBLE_EQ(timings.rewardedLength, AdTimings{}.rewardedLength);
    EXPECT_DOUBLE_EQ(timings.interstitialLength, AdTimings{}.interstitialLength);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("ads.rewardedLength"));
}

TEST(AdKindTest, NamesRoundTrip) {
    // ParseAdKind must undo ToString for each kind, and an unknown name gives nullopt instead of
    // some default kind.
    for (AdKind kind : kAllAdKinds) EXPECT_EQ(ParseAdKind(ToString(kind)), kind);
    EXPECT_EQ(ParseAdKind("video"), std::nullopt);
}

}  // namespace
}  // namespace platform::ads
