/*
 * Drives the interface controller through a whole round: the menu with its settings, the crash
 * with its continue offer, and the finished level with its claims. Tests write preferences first,
 * start the main scene, call the controller's methods directly and then compare panels, stored
 * values and log lines. Rewards take a longer path: a method shows a video and starts a waiting
 * coroutine, the finished video sets the deservedReward flag, and the coroutine takes the flag and
 * pays. Offers depend on whether a video is loaded when the screen is called for, so tests wait
 * for the video before that call. A claim ends in a scene reload, which removes the controller but
 * keeps the progress store.
 */
#include "game/ui/ui_controller.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/routine.h"
#include "platform/haptics/haptics.h"
#include "tests/game/ui/main_ui.h"

namespace game {
namespace {

using platform::ads::AdKind;
using testing::MainUi;
using testing::MainUiTest;

// --- start-up and menu ---

struct RatingCase {
    // Zero-based, as stored: 6 here is shown to the player as level 7.
    int32_t level;
    std::optional<int32_t> ratedGame;   // "RatedGame", absent when empty
    std::optional<int32_t> ratedLevel;  // "rated_level", absent when empty
    bool panel;
};

class RatingPromptTest : public MainUiTest, public ::testing::WithParamInterface<RatingCase> {};

// The cases fix three conditions. The stored level must be 6, 15, 49, 74 or 99; RatedGame must not
// be 1; and rated_level must differ from the current level. So level 6 with rated_level 6 shows
// nothing, with rated_level 5 it shows the panel, and with RatedGame 1 no panel appears, whichever
// level was rated.
TEST_P(RatingPromptTest, AppearsOnlyOnRatingLevelsNotYetRated) {
    const RatingCase& c = GetParam();
    Store("CurrentLevel", c.level);
    // Absent values are left unwritten instead of being stored as 0, so the missing key itself is
    // tested.
    if (c.ratedGame) Store("RatedGame", *c.ratedGame);
    if (c.ratedLevel) Store("rated_level", *c.ratedLevel);
    const MainUi& m = StartMainScene();
    EXPECT_EQ(m.RatingPanels(), c.panel ? 1u : 0u) << "stored level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(Levels, RatingPromptTest,
                         ::testing::Values(RatingCase{6, {}, {}, true}, RatingCase{15, {}, {}, true},
                                           RatingCase{49, {}, {}, true}, RatingCase{74, {}, {}, true},
                                           RatingCase{99, {}, {}, true}, RatingCase{6, {}, 6, false},
                                           RatingCase{6, {}, 5, true}, RatingCase{15, 0, 6, true},
                                           RatingCase{6, 1, {}, false}, RatingCase{99, 1, 15, false},
                                           RatingCase{7, {}, {}, false}, RatingCase{0, {}, {}, false},
                                           RatingCase{100, {}, {}, false}));

TEST_F(MainUiTest, StartShowsTheLevelAndBalanceAndRequestsTheBanner) {
    Store("CurrentLevel", 0);
    Store("CurrentMoney", 320);
    const MainUi& m = StartMainScene();
    EXPECT_EQ(m.levelText->text, "LEVEL 1");
    EXPECT_EQ(m.menuMoneyText->text, "320");
    // The field keeps the stored index 0, while the text above it adds one.
    EXPECT_EQ(m.ui->levelIndex, 0);
    EXPECT_EQ(m.ui->moneyAmount, 320);
    EXPECT_EQ(CountLog("#ADS banner ads requesting.."), 1u);
}

TEST_F(MainUiTest, MenuTextsFollowTheStoreWithinOnePhysicsStep) {
    Store("CurrentLevel", 8);
    const MainUi& m = StartMainScene();
    ASSERT_EQ(m.levelText->text, "LEVEL 9");

    // Changes the store alone and calls nothing on the controller, so the new texts can only come
    // from its own regular update.
    DataManager::instance->IncreaseMoney(75);
    DataManager::instance->IncreaseLevel();
    // Two frames of 1/60 s hold at least one physics step of 0.02 s.
    Tick(2);
    EXPECT_EQ(m.menuMoneyText->text, "75");
    EXPECT_EQ(m.levelText->text, "LEVEL 10");
    EXPECT_EQ(m.ui->moneyAmount, 75);
    EXPECT_EQ(m.ui->levelIndex, 9);
}

TEST_F(MainUiTest, SetMoneyWritesTheStoredBalance) {
    const MainUi& m = StartMainScene();
    // Writes behind the progress store's back, so GetData has to re-read the preference before
    // SetMoney can show 999. No frame runs in between, which proves that SetMoney itself updates
    // the text.
    engine().preferences().SetInt("CurrentMoney", 999);
    DataManager::instance->GetData();
    m.ui->SetMoney();
    EXPECT_EQ(m.menuMoneyText->text, "999");
}

TEST_F(MainUiTest, LevelBarIsClampedToFullAndEmpty) {
    const MainUi& m = StartMainScene();
    // Each pair is the value passed in and the fill expected: -0.2 becomes 0 and 1.7 becomes 1,
    // while 0.35 passes through unchanged.
    const std::pair<float, float> cases[] = {{-0.2f, 0.0f}, {0.0f, 0.0f}, {0.35f, 0.35f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    for (const auto& [percent, fill] : cases) {
        m.ui->SetLevelBar(percent);
        EXPECT_FLOAT_EQ(m.levelBar->fillAmount(), fill) << "SetLevelBar(" << percent << ")";
    }
}

// --- settings ---

struct ToggleCase {
    const char* key;
    // A pointer to member, so one test body can press each of the three toggles.
    void (UIController::*press)();
    // Indexes the button array below as well as the on and off sprites of the scene, so the order
    // has to be the same in all of them.
    int toggle;  // 0 sound effects, 1 music, 2 vibration
};

class SettingsToggleTest : public MainUiTest, public ::testing::WithParamInterface<ToggleCase> {
protected:
    engine::GameObject* Button(const MainUi& m) const {
        engine::GameObject* buttons[3] = {m.soundFXButton, m.soundMusicButton, m.vibrationButton};
        return buttons[GetParam().toggle];
    }
};

// Starts from 7 to show that being on means exactly 1, not merely non-zero. The first press
// therefore goes from off to 1, and the second from 1 to 0.
TEST_P(SettingsToggleTest, OnlyAStoredOneIsOnAndEachPressStoresTheOpposite) {
    const ToggleCase& c = GetParam();
    Store(c.key, 7);
    MainUi& m = StartMainScene();
    EXPECT_EQ(m.SpriteOf(Button(m)), m.off[c.toggle]) << "7 is not on";

    (m.ui->*c.press)();
    EXPECT_EQ(Stored(c.key), 1);
    EXPECT_EQ(m.SpriteOf(Button(m)), m.on[c.toggle]);

    (m.ui->*c.press)();
    EXPECT_EQ(Stored(c.key), 0);
    EXPECT_EQ(m.SpriteOf(Button(m)), m.off[c.toggle]);
}

// A missing key differs from a stored 7: it counts as on, so the first press stores 0.
TEST_P(SettingsToggleTest, AMissingKeyReadsAsOn) {
    const ToggleCase& c = GetParam();
    MainUi& m = StartMainScene();
    EXPECT_EQ(m.SpriteOf(Button(m)), m.on[c.toggle]);
    (m.ui->*c.press)();
    EXPECT_EQ(Stored(c.key), 0);
}

INSTANTIATE_TEST_SUITE_P(Toggles, SettingsToggleTest,
                         ::testing::Values(ToggleCase{"SoundFX", &UIController::SetSoundFX, 0},
                                           ToggleCase{"SoundMusic", &UIController::SetSoundMusic, 1},
                                           ToggleCase{"Vibration", &UIController::SetVibration, 2}));

TEST_F(MainUiTest, SettingsButtonSetsTheSettingsPanelTrigger) {
    MainUi& m = StartMainScene();
    // The same trigger is set on each press, whether the panel is open or not; the controller does
    // not choose between opening and closing, so the count goes 1, then 2.
    m.ui->Settings();
    EXPECT_EQ(m.settingsAnimator->TriggerCount("isRun"), 1);
    m.ui->Settings();
    EXPECT_EQ(m.settingsAnimator->TriggerCount("isRun"), 2);
}

// --- game over ---

TEST_F(MainUiTest, GameOverWithAVideoOffersTheContinueInsteadOfAnInterstitial) {
    MainUi& m = StartMainScene();
    // GameOver chooses between the continue and the interstitial when it is called, so the video
    // has to be ready before that.
    ASSERT_TRUE(WaitForVideo());
    log.Clear();
    m.ui->GameOver();
    EXPECT_TRUE(m.gameOverPanel->activeSelf());
    EXPECT_TRUE(m.continuePanel->activeSelf());
    EXPECT_EQ(CountLog(testing::kInterstitialAsked), 0u);
}

TEST_F(MainUiTest, GameOverWithoutAVideoAsksForAnInterstitial) {
    MainUi& m = StartMainScene(/*videos=*/false);
    Tick(10);
    m.ui->GameOver();
    EXPECT_TRUE(m.gameOverPanel->activeSelf());
    EXPECT_FALSE(m.continuePanel->activeSelf());
    EXPECT_EQ(CountLog(testing::kInterstitialAsked), 1u);
}

TEST_F(MainUiTest, GameOverPulsesTheErrorNotificationOnlyWithVibrationOn) {
    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        // Each pass gets a new engine, so the stored setting and the scene of the first pass do
        // not reach the second.
        MakeEngine(engine::RuntimePlatform::Other);
        Store("Vibration", vibration ? 1 : 0);
        MainUi& m = StartMainScene();
        auto& haptics = platform::haptics::Haptics::Device();
        // The haptics device is reached through a static function and not through the engine, so a
        // new engine does not empty its record; without this the pulse from the first pass would
        // be counted in the second.
        haptics.ClearRecord();
        log.Clear();
        m.ui->GameOver();
        EXPECT_EQ(CountLog("#vibration error"), vibration ? 1u : 0u);
        const std::vector<platform::haptics::HapticNotification> expected =
            vibration ? std::vector{platform::haptics::HapticNotification::Error}
                      : std::vector<platform::haptics::HapticNotification>{};
        EXPECT_EQ(haptics.notifications(), expected);
    }
}

// Follows one run over two crashes: the first offers the continue and uses it up, the second finds
// no continue panel and has to fall back to Restart and an interstitial, even though a video is
// loaded.
TEST_F(MainUiTest, ASecondCrashAfterAContinueShowsTheRestartButtonAndAsksForAnInterstitial) {
    MainUi& m = StartMainScene();
    ASSERT_TRUE(WaitForVideo());
    m.ui->GameOver();
    Tick();  // the continue panel starts: its restart button hides
    ASSERT_FALSE(m.restartButton->activeSelf());

    m.continuePanel->GetComponent<ContinuePanel>()->OnPressWatchAdButton();
    FinishVideo();
    // The controller's reference turns false once the panel is destroyed, and the second GameOver
    // has to cope with that.
    ASSERT_FALSE(m.ui->continuePanel) << "the continue panel removes itself";
    ASSERT_FALSE(m.gameOverPanel->activeSelf()) << "the continue was granted";
    ASSERT_TRUE(WaitForVideo()) << "a video is loaded again for the second crash";

    // Cleared after the video has loaded, so the one expected request belongs to the second crash.
    log.Clear();
    m.ui->GameOver();
    EXPECT_TRUE(m.gameOverPanel->activeSelf());
    // Checks the whole parent chain, because the button is of use only while the game over screen
    // around it is shown as well.
    EXPECT_TRUE(m.restartButton->activeInHierarchy());
    EXPECT_EQ(CountLog(testing::kInterstitialAsked), 1u);
    Tick();
    EXPECT_EQ(network().adOnScreen(), std::nullopt) << "no second continue video";
}

// --- success ---

struct OfferCase {
    int32_t level;
    int32_t danceMaxIndex;
    bool video;
    bool danceOffer;
    bool multipliedClaim;
};

class SuccessOfferTest : public MainUiTest, public ::testing::WithParamInterface<OfferCase> {};

// Without a video neither offer appears. With one, the dance goes first: levels 4 and 9 offer it
// while DanceMaxIndex is 7 or lower. In the other cases with a video, such as level 4 with index 8
// or levels 3 and 5, the multiplied claim is shown instead.
TEST_P(SuccessOfferTest, ShowsAtMostOneOfferByLevelDancesAndVideo) {
    const OfferCase& c = GetParam();
    Store("CurrentLevel", c.level);
    Store("DanceMaxIndex", c.danceMaxIndex);
    MainUi& m = StartMainScene(c.video);
    if (c.video) {
        ASSERT_TRUE(WaitForVideo());
    }
    m.ui->Success();
    EXPECT_EQ(m.getDancePanel->activeSelf(), c.danceOffer);
    EXPECT_EQ(m.fiveXClaimButton->activeSelf(), c.multipliedClaim);
}

INSTANTIATE_TEST_SUITE_P(Offers, SuccessOfferTest,
                         ::testing::Values(OfferCase{4, 5, true, true, false}, OfferCase{4, 7, true, true, false},
                                           OfferCase{4, 8, true, false, true}, OfferCase{9, 6, true, true, false},
                                           OfferCase{3, 5, true, false, true}, OfferCase{5, 5, true, false, true},
                                           OfferCase{4, 5, false, false, false}, OfferCase{3, 5, false, false, false}));

TEST_F(MainUiTest, SuccessShowsTheRewardAndTheScreenTwoSecondsAndAFrameLater) {
    Store("CurrentLevel", 9);
    MainUi& m = StartMainScene();
    m.ui->Success();
    // Level index 9 gives 9 * 15 + 50 = 185, set at once although the screen itself opens later.
    EXPECT_EQ(m.ui->rewardMoney, 185);
    EXPECT_EQ(m.rewardText->text, "185");

    const double start = engine().time().elapsed;
    std::optional<double> askedAt;
    // Steps frame by frame until the screen opens; the limit of 3 seconds ends the loop if it
    // never does.
    while (!m.successPanel->activeSelf() && engine().time().elapsed - start < 3.0) {
        // Cleared before each frame, so a request found after the Tick was made in that very frame
        // and its time is exact.
        log.Clear();
        Tick();
        if (!askedAt && CountLog(testing::kInterstitialAsked) > 0) {
            askedAt = engine().time().elapsed - start;
            EXPECT_FALSE(m.successPanel->activeSelf()) << "the screen follows the interstitial by a frame";
        }
    }
    ASSERT_TRUE(askedAt.has_value());
    EXPECT_NEAR(*askedAt, 2.0, 1e-4);
    // The interstitial is asked for at 2.0 seconds and the screen opens one frame later, so both
    // times are checked within a ten-thousandth of a second.
    EXPECT_NEAR(engine().time().elapsed - start, 2.0 + testing::kFrame, 1e-4);
}

TEST_F(MainUiTest, ClaimCreditsTheRewardAdvancesOneLevelAndReloads) {
    Store("CurrentLevel", 2);
    Store("CurrentMoney", 20);
    MainUi& m = StartMainScene();
    m.ui->Success();
    m.ui->ClaimMoney();
    // 20 + 30 + 50 = 100: the old balance, 15 per level index and the fixed 50.
    EXPECT_EQ(Stored("CurrentMoney"), 20 + 2 * 15 + 50);
    EXPECT_EQ(Stored("CurrentLevel"), 3);
    // The credit is already stored, but the reload takes place during this frame. Afterwards only
    // the static instances are checked, because the objects m refers to belonged to the old scene.
    Tick();
    EXPECT_FALSE(UIController::instance) << "the scene was reloaded";
    EXPECT_TRUE(DataManager::instance) << "the progress store survives the reload";
}

// The granted claim pays three times the reward, 50 * 3 = 150, whatever number the button and
// method names carry. The money and the level are stored as soon as the video ends; closing the
// box only reloads and must not advance the level again.
TEST_F(MainUiTest, GrantedMultipliedClaimCreditsTripleAndShowsItInTheRewardBox) {
    Store("CurrentLevel", 0);
    MainUi& m = StartMainScene();
    ASSERT_TRUE(WaitForVideo());
    m.ui->Success();
    ASSERT_EQ(m.ui->rewardMoney, 50);
    ASSERT_EQ(m.rewardText->text, "50");
    ASSERT_TRUE(m.fiveXClaimButton->activeSelf());

    m.ui->ClaimFiveTime();
    EXPECT_FALSE(m.fiveXClaimButton->activeSelf());
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
    // Half a second of frames with the video still on screen: the wait has to go on without
    // paying.
    Tick(30);
    EXPECT_EQ(m.rewardBox(), nullptr) << "nothing is granted before the video ends";

    FinishVideo();
    EXPECT_EQ(m.ui->rewardMoney, 150);
    EXPECT_EQ(m.rewardText->text, "150") << "the success screen tells what was credited";
    EXPECT_EQ(Stored("CurrentMoney"), 150);
    EXPECT_EQ(Stored("CurrentLevel"), 1);
    EXPECT_FALSE(m.claimGroup->activeSelf()) << "the claim group goes with the granted claim";
    // The wait takes the flag back as it pays, so one video cannot pay a second wait.
    EXPECT_FALSE(AdManager::instance->deservedReward);
    RewardBox* box = m.rewardBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->money, 150);

    // The box holds its amount from the moment it is created, but its text is filled in during its
    // first frame.
    Tick();
    EXPECT_EQ(box->moneyText->text, "150");
    box->Disappear();
    RunFor(0.45f);
    EXPECT_FALSE(UIController::instance) << "closing the box reloads on the next level";
    EXPECT_EQ(Stored("CurrentLevel"), 1) << "the level advanced exactly once";
}

// --- reward waits ---

TEST_F(MainUiTest, GrantedContinueClosesTheGameOverScreenAndRidesOn) {
    MainUi& m = StartMainScene();
    ASSERT_TRUE(WaitForVideo());
    m.ui->GameOver();
    // Sets the state of a crash by hand, so that the reset after the video can be seen: the
    // collision is cleared, the game runs again and the run is marked as a second play.
    m.player->isCollided = true;
    m.game->isGameOn = false;

    m.ui->ContinueGame();
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
    Tick(60);
    EXPECT_TRUE(m.gameOverPanel->activeSelf()) << "still waiting for the end of the video";

    FinishVideo();
    EXPECT_FALSE(m.gameOverPanel->activeSelf());
    EXPECT_FALSE(m.player->isCollided);
    EXPECT_TRUE(m.player->isSecondPlay);
    EXPECT_TRUE(m.game->isGameOn);
    EXPECT_FALSE(AdManager::instance->deservedReward);
}

TEST_F(MainUiTest, ContinueWithoutAVideoDoesNothing) {
    MainUi& m = StartMainScene(/*videos=*/false);
    m.ui->GameOver();
    log.Clear();
    m.ui->ContinueGame();
    // Raises the flag by hand as bait: a wait started by ContinueGame would take it during the
    // next frame and close the screen.
    AdManager::instance->deservedReward = true;
    Tick();
    EXPECT_EQ(CountLog(testing::kRewardedShown), 0u);
    EXPECT_TRUE(m.gameOverPanel->activeSelf());
    EXPECT_TRUE(AdManager::instance->deservedReward) << "no wait was started to take it";
}

TEST_F(MainUiTest, GrantedDanceUnlocksExactlyOneDance) {
    Store("CurrentLevel", 4);
    Store("DanceMaxIndex", 5);
    // Starts at 1 so that the reset to 0 by the grant is visible.
    Store("new_dance_shown", 1);
    MainUi& m = StartMainScene();
    ASSERT_TRUE(WaitForVideo());
    m.ui->Success();
    ASSERT_TRUE(m.getDancePanel->activeSelf());

    m.ui->OnPressGetNewDance();
    EXPECT_FALSE(m.getDanceButton->activeSelf());
    FinishVideo();
    // 5 goes up by exactly one to 6, in the preferences and in the live progress store alike.
    EXPECT_EQ(Stored("DanceMaxIndex"), 6);
    EXPECT_EQ(DataManager::instance->danceMaxIndex, 6);
    EXPECT_EQ(Stored("GetDanceCount"), 1);
    EXPECT_EQ(Stored("new_dance_shown"), 0);
    EXPECT_EQ(Stored("CurrentLevel"), 4) << "the player still claims the level";
    EXPECT_FALSE(AdManager::instance->deservedReward);
}

TEST_F(MainUiTest, AnUnknownRewardKindGrantsNothingButClearsTheFlag) {
    Store("CurrentMoney", 10);
    MainUi& m = StartMainScene();
    // Raised before the coroutine starts, so the wait has nothing to wait for and finishes inside
    // StartCoroutine; this is why no Tick follows.
    AdManager::instance->deservedReward = true;
    m.ui->StartCoroutine(m.ui->WaitForRewarded(7));
    EXPECT_FALSE(AdManager::instance->deservedReward);
    EXPECT_EQ(Stored("CurrentMoney"), 10);
    // Stored gives -999 for a key that was never written, so these lines prove that nothing was
    // saved, not even a zero.
    EXPECT_EQ(Stored("DanceMaxIndex"), -999);
    EXPECT_EQ(Stored("CurrentLevel"), -999);
}

TEST_F(MainUiTest, ASkippedVideoLeavesTheWaitRunning) {
    MainUi& m = StartMainScene();
    ASSERT_TRUE(WaitForVideo());
    m.ui->Success();
    m.ui->ClaimFiveTime();
    // A skipped video ends without setting the flag, so the coroutine started by the claim keeps
    // waiting.
    ASSERT_TRUE(network().SkipRewarded());
    Tick(5);
    EXPECT_EQ(m.rewardBox(), nullptr);
    EXPECT_EQ(Stored("CurrentMoney"), -999);

    // The next video watched to its end pays the wait that is still running.
    ASSERT_TRUE(WaitForVideo());
    // Shown through the ad manager directly, so no second wait starts. The 150 is paid by the wait
    // left over from the skipped video, and paid once.
    AdManager::instance->ShowRewarded();
    FinishVideo();
    EXPECT_EQ(Stored("CurrentMoney"), 150);
}

TEST_F(MainUiTest, SettingsEndsARewardWaitAndThePendingSuccessScreen) {
    MainUi& m = StartMainScene();
    ASSERT_TRUE(WaitForVideo());
    m.ui->Success();
    m.ui->ClaimFiveTime();
    // Opening the settings stops the controller's running coroutines, and two are pending here:
    // the wait for the reward and the delay before the success screen.
    m.ui->Settings();

    FinishVideo();
    // Longer than the two-second delay, so the success screen would have opened by now if its
    // coroutine were still alive.
    RunFor(3.0f);
    EXPECT_EQ(Stored("CurrentMoney"), -999) << "the wait ended without effect";
    EXPECT_EQ(m.rewardBox(), nullptr);
    EXPECT_TRUE(AdManager::instance->deservedReward) << "nobody took the reward";
    EXPECT_FALSE(m.successPanel->activeSelf()) << "the success delay ended too";
}

// --- store page ---

TEST_F(MainUiTest, RateUsOpensTheStorePageOfThePlatform) {
    struct Case {
        engine::RuntimePlatform platform;
        // The links expected to be opened, in order; an empty list means that nothing may be
        // opened on that platform.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {engine::RuntimePlatform::Android, {"market://details?id=com.quillfen.gravelkid"}},
        {engine::RuntimePlatform::IPhonePlayer, {"https://apps.example.com/gravelkid"}},
        {engine::RuntimePlatform::Other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.platform));
        engine::Settings settings;
        // Set on each platform, though only the iPhone case is expected to open this link.
        settings.Set("iosStoreUrl", "https://apps.example.com/gravelkid");
        // The platform is given when the engine is made, so each case needs its own; the list of
        // opened links then starts empty too.
        MakeEngine(c.platform, settings);
        MainUi& m = StartMainScene();
        m.ui->RateUs();
        EXPECT_EQ(engine().application().openedUrls(), c.opened);
    }
}

TEST_F(MainUiTest, RateUsOnIosWithoutTheLinkWarnsAndOpensNothing) {
    // Made without settings, so the store link is missing, and RateUs has to answer with one
    // warning instead of opening an empty address.
    MakeEngine(engine::RuntimePlatform::IPhonePlayer);
    MainUi& m = StartMainScene();
    log.Clear();
    m.ui->RateUs();
    EXPECT_TRUE(engine().application().openedUrls().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace game
