/*
 * Runs an AdManager against the AdNetwork that belongs to the test's engine and checks its #ADS
 * log lines, its public fields and what the network recorded. The engine clock moves by Tick alone
 * here, so a test creates the component, steps to a chosen second, calls a show method and reads
 * the outcome. News from the network, such as a closed or finished ad, reaches the component
 * during a later frame, which is why a Step follows it. AdManager::instance is static and shared
 * by whatever engine a test builds, while the ad network is looked up per engine.
 */
#include "game/services/ad_manager.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/ads/ad_network.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

using platform::ads::AdKind;
using platform::ads::AdNetwork;
using Lines = std::vector<std::string>;

// The clocks given to AdvanceTo are multiples of this step, so its loop stops on the wanted second
// itself and not a frame past it.
constexpr float kFrame = 0.5f;  // exact in binary: the game clock lands on whole seconds

// Keeps the order of the log and drops lines with another prefix, so whole lists can be compared
// without other engine messages getting in the way.
Lines AdsLines(const engine::LogCapture& log) {
    Lines lines;
    for (const auto& line : log.lines())
        if (line.text.starts_with("#ADS")) lines.push_back(line.text);
    return lines;
}

// The batch holds back the component's creation step until EndCreationBatch, so a field written
// between the two calls is in place when creation reads it.
AdManager& CreateAdManager(engine::Engine& engine, const std::string& appKey = "scene-key") {
    engine::GameObject& object = engine.CreateGameObject("AdManager");
    engine.BeginCreationBatch();
    auto* ads = object.AddComponent<AdManager>();
    ads->app_key = appKey;
    engine.EndCreationBatch();
    return *ads;
}

class AdManagerTest : public ::testing::Test {
protected:
    // Set before a test creates the component, because loading begins at its start. With the first
    // frame at 0.5 s and this delay of 0.5 s, ads are loaded at 1.0 s.
    AdManagerTest() { engine.settings().Set("ads.loadDelay", 0.5); }

    AdNetwork& network() { return AdNetwork::For(engine); }
    void Step() { engine.Tick(kFrame); }
    // Runs no frame when the clock already stands at or past the target.
    void AdvanceTo(float clock) {
        while (engine.time().time < clock) Step();
    }
    // The availability lines of one interstitial check.
    static Lines InterstitialCheck(const std::string& elapsed, bool timeCondition, bool available) {
        // The elapsed time comes in as text because its formatting is part of what is compared.
        // The two flags are separate, since a pause that is long enough still ends in a refusal
        // when no ad is loaded.
        return {"#ADS interstitial availability checking..",
                "#ADS interstitial, elapsed time is: #" + elapsed +
                    "#, And elapsed time condition is <===" + (timeCondition ? "True" : "False") + "==>",
                available ? "#ADS interstitial availibility is <===TRUE===>"
                          : "#ADS interstitial availibility is <===FALSE===>"};
    }
    // Takes the first list by value, so appending leaves the caller's list as it was.
    static Lines Joined(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Declared ahead of the log, so the engine is constructed first and destroyed last.
    engine::Engine engine;
    engine::LogCapture log;
};

// --- creation and start ---

struct KeyCase {
    const char* name;
    engine::RuntimePlatform platform;
    const char* sceneAndroid;
    const char* sceneIos;
    const char* settingsAndroid;
    const char* settingsIos;
    const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Not derived from AdManagerTest, whose engine is default-built: the platform is part of
// EngineConfig and must be known when the engine is constructed.
class AdManagerKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The key is settled at creation and handed to the network at start, so the test looks once before
// the first frame and once after it.
TEST_P(AdManagerKeyTest, InitialisesEveryKindWithThePlatformsKey) {
    const KeyCase& c = GetParam();
    engine::EngineConfig config;
    config.platform = c.platform;
    // Written only when the case gives some text, so a case can leave the setting absent instead
    // of present and empty.
    if (*c.settingsAndroid) config.settings.Set("ads.appKeyAndroid", c.settingsAndroid);
    if (*c.settingsIos) config.settings.Set("ads.appKeyIos", c.settingsIos);
    engine::Engine engine(std::move(config));
    engine::LogCapture log;
    engine::GameObject& object = engine.CreateGameObject("AdManager");
    engine.BeginCreationBatch();
    auto* ads = object.AddComponent<AdManager>();
    ads->app_key_android = c.sceneAndroid;
    ads->app_key_ios = c.sceneIos;
    ads->app_key = "scene-key";
    engine.EndCreationBatch();
    EXPECT_EQ(ads->app_key, c.expected);
    EXPECT_TRUE(AdNetwork::For(engine).initialisations().empty()) << "initialised at start, not at creation";

    engine.Tick(kFrame);
    EXPECT_EQ(AdsLines(log), Lines{"#ADS ads are initializing..."});
    const auto& inits = AdNetwork::For(engine).initialisations();
    // Ends the test on any other count, since the loop below indexes three entries.
    ASSERT_EQ(inits.size(), 3u);
    const AdKind order[] = {AdKind::Interstitial, AdKind::RewardedVideo, AdKind::BannerBottom};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(inits[i].kind, order[i]);
        EXPECT_EQ(inits[i].appKey, c.expected);
    }
}

// After the platform come the scene's Android and iOS keys, the same two from the settings, and
// the expected key. With "droid" in the scene and "s-droid" in the settings, Android gets "droid";
// on another platform none of the four is used and app_key keeps "scene-key". The names become
// test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdManagerKeyTest,
    ::testing::Values(KeyCase{"Android", engine::RuntimePlatform::Android, "droid", "apple", "", "", "droid"},
                      KeyCase{"iOS", engine::RuntimePlatform::IPhonePlayer, "droid", "apple", "", "", "apple"},
                      KeyCase{"OtherKeepsTheScenesKey", engine::RuntimePlatform::Other, "droid", "apple", "s-droid",
                              "s-apple", "scene-key"},
                      KeyCase{"AndroidKeyFromTheSettings", engine::RuntimePlatform::Android, "", "apple", "s-droid",
                              "s-apple", "s-droid"},
                      KeyCase{"IosKeyFromTheSettings", engine::RuntimePlatform::IPhonePlayer, "droid", "", "s-droid",
                              "s-apple", "s-apple"},
                      KeyCase{"SceneKeyWinsOverTheSettings", engine::RuntimePlatform::Android, "droid", "", "s-droid",
                              "", "droid"}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs after creation, so the values checked here are set by creation itself. The pause
// counts from 10 s, not from 0, which makes a freshly created manager wait its full 60 s before a
// first interstitial.
TEST_F(AdManagerTest, CreationSetsTheSingletonAndStartsThePauseAtTheGameClock) {
    AdvanceTo(10.0f);
    AdManager& ads = CreateAdManager(engine);
    EXPECT_EQ(AdManager::instance.get(), &ads);
    EXPECT_FLOAT_EQ(ads.lastAdShownTime, 10.0f);
    EXPECT_DOUBLE_EQ(ads.adShownFrequency, 60.0);
    EXPECT_FALSE(ads.deservedReward);
}

// The first manager starts at 0.5 s and its banner loads at 1.0 s, so its routine is still waiting
// while the second manager is created and destroyed.
TEST_F(AdManagerTest, ASecondAdManagerRemovesItselfAndTheFirstGoesOn) {
    AdManager& first = CreateAdManager(engine);
    Step();
    first.ShowBannerBottom();  // waits for the banner
    first.deservedReward = true;
    AdManager& second = CreateAdManager(engine, "other-key");
    EXPECT_EQ(AdManager::instance.get(), &first);
    // Taken before the frame that destroys the object. Afterwards the plain reference `second`
    // must not be touched, while this one can still be asked and reads false.
    const auto secondRef = engine::RefTo(&second);
    Step();
    EXPECT_FALSE(secondRef) << "destroyed at the end of its first frame";
    EXPECT_EQ(network().initialisations().size(), 3u) << "the copy never initialises the network";
    AdvanceTo(2.0f);
    EXPECT_TRUE(network().bannerVisible()) << "the first one's banner routine went on";
    EXPECT_TRUE(first.deservedReward);
    // The first was created at 0 s and the second at 0.5 s, so a zero here shows that the second
    // left the first one's clock alone.
    EXPECT_FLOAT_EQ(first.lastAdShownTime, 0.0f);
}

// Builds its own engine, which hides the fixture's. The scene file itself holds an AdManager, so a
// reload brings in another copy that has to give way to the surviving one.
TEST_F(AdManagerTest, SurvivesSceneReloadsWithItsClockFlagAndBannerRoutine) {
    support::TempContent content;
    content.Write("Scenes/Main",
                  {{"objects",
                    {{{"name", "AdManager"},
                      {"components", {{{"type", "AdManager"}, {"app_key", "k"}, {"adShownFrequency", 30}}}}}}}});
    engine::EngineConfig config;
    config.contentDir = content.dir();
    // Long enough for both reloads to happen while the banner routine still waits: start is at 0.5
    // s, the reloads are over by 2.5 s and the banner loads at 5.5 s.
    config.settings.Set("ads.loadDelay", 5.0);
    engine::Engine engine(std::move(config));
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    AdManager* first = AdManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->adShownFrequency, 30.0);
    engine.Tick(kFrame);
    first->ShowBannerBottom();
    first->deservedReward = true;
    for (int reload = 0; reload < 2; ++reload) {
        engine.ReloadScene();
        engine.Tick(kFrame);
        engine.Tick(kFrame);
    }
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_EQ(engine.FindObjectsOfType<AdManager>().size(), 1u);
    EXPECT_TRUE(first->deservedReward);
    EXPECT_FLOAT_EQ(first->lastAdShownTime, 0.0f);
    // Three is one initialisation per ad kind, so the copies from the reloads added none.
    EXPECT_EQ(AdNetwork::For(engine).initialisations().size(), 3u);
    while (engine.time().time < 6.0f) engine.Tick(kFrame);
    EXPECT_TRUE(AdNetwork::For(engine).bannerVisible());
    EXPECT_EQ(AdNetwork::For(engine).showCount(AdKind::BannerBottom), 1);
}

// --- interstitials ---

TEST_F(AdManagerTest, InterstitialIsRefusedBeforeSixtySecondsAndShownAtExactlySixty) {
    AdvanceTo(10.0f);
    AdManager& ads = CreateAdManager(engine);
    // 69.5 - 10 = 59.5 s since creation, one frame short of the pause.
    AdvanceTo(69.5f);
    ASSERT_TRUE(network().IsLoaded(AdKind::Interstitial));
    log.Clear();
    ads.ShowInterstitial();
    EXPECT_EQ(AdsLines(log), InterstitialCheck("59.5", false, false));
    EXPECT_EQ(network().adOnScreen(), std::nullopt) << "refused although one is loaded";

    Step();  // 70 s: 60.0 s after creation
    // Cleared before each check, because the comparison covers the whole list of #ADS lines.
    log.Clear();
    ads.ShowInterstitial();
    EXPECT_EQ(AdsLines(log), Joined(InterstitialCheck("60", true, true), {"#ADS interstitial ads shown."}));
    EXPECT_EQ(network().adOnScreen(), AdKind::Interstitial);
    EXPECT_FLOAT_EQ(ads.lastAdShownTime, 10.0f) << "showing moves nothing";
}

TEST_F(AdManagerTest, PauseRestartsAtTheCloseAndRewardedVideosDoNotMoveIt) {
    // The pause is measured from the frame in which the close arrives. CloseInterstitial is called
    // at 80 s and heard at 80.5 s, so 140 s gives 59.5 s and a refusal, and 140.5 s gives exactly
    // 60 s.
    AdManager& ads = CreateAdManager(engine);
    AdvanceTo(60.0f);
    ads.ShowInterstitial();
    ASSERT_EQ(network().adOnScreen(), AdKind::Interstitial);
    AdvanceTo(80.0f);
    EXPECT_FLOAT_EQ(ads.lastAdShownTime, 0.0f) << "an interstitial still on screen has not closed";
    ASSERT_TRUE(network().CloseInterstitial());
    log.Clear();
    Step();  // 80.5 s: the close arrives
    EXPECT_FLOAT_EQ(ads.lastAdShownTime, 80.5f);
    EXPECT_EQ(AdsLines(log), Lines{"#ADS interstitial closed. Last ad shown time updated"});

    AdvanceTo(100.0f);
    // Had the rewarded video moved the clock, the elapsed time at 140 s would be about 39.5 s and
    // not the 59.5 s expected below.
    ads.ShowRewarded();
    ASSERT_TRUE(network().FinishRewarded());
    Step();
    EXPECT_FLOAT_EQ(ads.lastAdShownTime, 80.5f);

    AdvanceTo(140.0f);
    log.Clear();
    ads.ShowInterstitial();
    EXPECT_EQ(AdsLines(log), InterstitialCheck("59.5", false, false));
    Step();  // 140.5 s
    log.Clear();
    ads.ShowInterstitial();
    EXPECT_EQ(AdsLines(log), Joined(InterstitialCheck("60", true, true), {"#ADS interstitial ads shown."}));
}

TEST_F(AdManagerTest, InterstitialPastThePauseButNotLoadedIsRefused) {
    // Set before the manager exists, so that the load begun at its start already finds no ad.
    network().SetFill(AdKind::Interstitial, false);
    AdManager& ads = CreateAdManager(engine);
    AdvanceTo(75.0f);
    log.Clear();
    ads.ShowInterstitial();
    EXPECT_EQ(AdsLines(log), InterstitialCheck("75", true, false));
    EXPECT_EQ(network().showCount(AdKind::Interstitial), 0);
}

TEST_F(AdManagerTest, SceneMaySetAnotherPause) {
    AdManager& ads = CreateAdManager(engine);
    // Written after creation, so the check must read the field itself and not a value copied at
    // creation. 12.25 s lies between two frames: 12.0 s is too early and 12.5 s is enough.
    ads.adShownFrequency = 12.25;
    AdvanceTo(12.0f);
    EXPECT_FALSE(ads.IsAvailableInterstitial());
    Step();
    EXPECT_TRUE(ads.IsAvailableInterstitial());
}

struct ElapsedCase {
    const char* name;
    float frame;  // one frame after creation at 0
    const char* text;
    bool timeCondition;
};
void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }

class AdManagerElapsedTest : public ::testing::TestWithParam<ElapsedCase> {};

// Creation happens at clock 0, so the length of the single frame is the elapsed time. Index 1
// below is the middle line of the three that a check writes.
TEST_P(AdManagerElapsedTest, WritesTheElapsedTimeInGeneralFormat) {
    engine::Engine engine;
    engine::LogCapture log;
    AdManager& ads = CreateAdManager(engine);
    engine.Tick(GetParam().frame);
    log.Clear();
    EXPECT_FALSE(ads.IsAvailableInterstitial()) << "nothing is loaded yet";
    const Lines lines = AdsLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string("#ADS interstitial, elapsed time is: #") + GetParam().text +
                            "#, And elapsed time condition is <===" + (GetParam().timeCondition ? "True" : "False") +
                            "==>");
}

// Seven significant digits at most, without trailing zeros: 100/3 gives 33.33333 and 1/60 gives
// 0.01666667. A very small value switches to an exponent with a capital E and two digits, as in
// 1E-05.
INSTANTIATE_TEST_SUITE_P(Values, AdManagerElapsedTest,
                         ::testing::Values(ElapsedCase{"Whole", 60.0f, "60", true},
                                           ElapsedCase{"JustShort", 59.75f, "59.75", false},
                                           ElapsedCase{"OneFrame", 1.0f / 60.0f, "0.01666667", false},
                                           ElapsedCase{"SevenDigits", 123.456f, "123.456", true},
                                           ElapsedCase{"Rounded", 100.0f / 3.0f, "33.33333", false},
                                           ElapsedCase{"Tiny", 1e-5f, "1E-05", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- rewarded videos ---

TEST_F(AdManagerTest, RewardedAvailabilityLogsTheAnswer) {
    // The first query comes at 0.5 s, in the frame of the start, and the second at 1.0 s, when the
    // load delay has run out.
    AdManager& ads = CreateAdManager(engine);
    Step();
    log.Clear();
    EXPECT_FALSE(ads.IsAvailableRewarded());
    AdvanceTo(1.0f);
    EXPECT_TRUE(ads.IsAvailableRewarded());
    EXPECT_EQ(AdsLines(log), (Lines{"#ADS rewarded availability checking.....Result is:  <===False===>",
                                    "#ADS rewarded availability checking.....Result is:  <===True===>"}));
}

TEST_F(AdManagerTest, ShowRewardedWithoutAVideoLogsOnlyTheAvailabilityLine) {
    network().SetFill(AdKind::RewardedVideo, false);
    AdManager& ads = CreateAdManager(engine);
    AdvanceTo(5.0f);
    // Raised beforehand, so that a refused show which cleared the flag would be noticed.
    ads.deservedReward = true;
    log.Clear();
    ads.ShowRewarded();
    // Counts the whole log and not just the #ADS lines, so a warning from elsewhere would fail the
    // test too.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "#ADS rewarded availability checking.....Result is:  <===False===>");
    EXPECT_EQ(network().showCount(AdKind::RewardedVideo), 0);
    EXPECT_TRUE(ads.deservedReward) << "the flag keeps its value";
}

TEST_F(AdManagerTest, RewardedVideoWatchedToItsEndSetsTheFlagAtTheNextFrame) {
    AdManager& ads = CreateAdManager(engine);
    AdvanceTo(1.0f);
    log.Clear();
    ads.ShowRewarded();
    EXPECT_EQ(AdsLines(log),
              (Lines{"#ADS rewarded availability checking.....Result is:  <===True===>", "#ADS rewarded video shown"}));
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
    EXPECT_FALSE(ads.deservedReward) << "showing does not touch the flag";
    // The network records the end of the video at once, but deservedReward changes only when the
    // next frame delivers the notice.
    ASSERT_TRUE(network().FinishRewarded());
    EXPECT_FALSE(ads.deservedReward) << "the notice reaches the game at a frame";
    log.Clear();
    Step();
    EXPECT_TRUE(ads.deservedReward);
    EXPECT_EQ(AdsLines(log), Lines{"#ADS rewarded video finished"});
}

TEST_F(AdManagerTest, RewardedVideoClosedEarlyGivesNothing) {
    AdManager& ads = CreateAdManager(engine);
    AdvanceTo(1.0f);
    ads.ShowRewarded();
    log.Clear();
    ASSERT_TRUE(network().SkipRewarded());
    // Runs many frames and not just one, so a reward that came late would still be caught.
    AdvanceTo(10.0f);
    EXPECT_FALSE(ads.deservedReward);
    EXPECT_TRUE(AdsLines(log).empty());
}

// Polls the flag once per frame, grants, and clears it, as the reward routines do.
class RewardConsumer : public engine::Component {
public:
    int grants = 0;
    void Start() override { StartCoroutine(Wait()); }

private:
    engine::Routine Wait() {
        while (true) {
            // The instance is tested first, because this routine may run when no AdManager is
            // there.
            if (AdManager::instance && AdManager::instance->deservedReward) {
                AdManager::instance->deservedReward = false;
                ++grants;
            }
            // Stands outside the if, so the loop gives up the frame whether or not it granted
            // something. Without it the loop would never return to the engine.
            co_await engine::NextFrame{};
        }
    }
};

TEST_F(AdManagerTest, TwoFinishedVideosWithoutAConsumerGiveOneGrantAndTwoCounts) {
    // deservedReward is a flag and not a counter: the second video finds it already true, so the
    // two finishes, heard at 1.5 s and 3.5 s, leave one reward to collect.
    AdManager& ads = CreateAdManager(engine);
    for (float at : {1.0f, 3.0f}) {
        AdvanceTo(at);
        ads.ShowRewarded();
        ASSERT_TRUE(network().FinishRewarded());
        Step();
    }
    EXPECT_TRUE(ads.deservedReward);
    const Lines lines = AdsLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#ADS rewarded video finished"), 2);

    auto* consumer = engine.CreateGameObject("Consumer").AddComponent<RewardConsumer>();
    AdvanceTo(6.0f);
    EXPECT_EQ(consumer->grants, 1) << "granted at once, and only once";
    EXPECT_FALSE(ads.deservedReward);
}

// --- banner ---

TEST_F(AdManagerTest, BannerWithoutInternetIsNotRequestedUntilTheNextCall) {
    // A call without internet starts no routine. The banner has been loaded since 1.0 s, yet it is
    // still hidden at 5.0 s, until ShowBannerBottom is called again.
    AdManager& ads = CreateAdManager(engine);
    Step();
    engine.application().internetReachability = engine::NetworkReachability::NotReachable;
    log.Clear();
    ads.ShowBannerBottom();
    EXPECT_EQ(AdsLines(log), Lines{"#ADS there is no internet access for banner ads"});
    engine.application().internetReachability = engine::NetworkReachability::ReachableViaCarrier;
    AdvanceTo(5.0f);
    EXPECT_FALSE(network().bannerVisible()) << "no retry";
    log.Clear();
    ads.ShowBannerBottom();
    EXPECT_EQ(AdsLines(log),
              (Lines{"#ADS banner ads requesting..", "#ADS banner ads numerator runned", "#ADS bottom banner shown"}))
        << "a loaded banner is shown at once";
    EXPECT_TRUE(network().bannerVisible());
}

TEST_F(AdManagerTest, BannerRoutinesPollEachFrameUntilTheBannerLoads) {
    // Replaces the fixture's delay and must come before the first frame, where loading begins.
    engine.settings().Set("ads.loadDelay", 3.0);
    AdManager& ads = CreateAdManager(engine);
    Step();  // start at 0.5 s: the banner loads at 3.5 s
    log.Clear();
    ads.ShowBannerBottom();
    ads.ShowBannerBottom();
    EXPECT_EQ(AdsLines(log), (Lines{"#ADS banner ads requesting..", "#ADS banner ads numerator runned",
                                    "#ADS banner ads requesting..", "#ADS banner ads numerator runned"}));
    // After the frame at 3.5 s the banner is not up yet; both routines find it loaded in the frame
    // at 4.0 s.
    AdvanceTo(3.5f);
    EXPECT_FALSE(network().bannerVisible());
    Step();
    EXPECT_TRUE(network().bannerVisible());
    EXPECT_EQ(network().showCount(AdKind::BannerBottom), 2) << "each routine shows it once";
    AdvanceTo(10.0f);
    const Lines lines = AdsLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#ADS bottom banner shown"), 2);
    EXPECT_EQ(network().showCount(AdKind::BannerBottom), 2) << "the routines ended";
}

}  // namespace
}  // namespace game
