/*
 * Checks which analytics events the game sends and in what order, by triggering game actions and
 * reading the sent events back as text lines. The level timer is the handler's levelTime and
 * startLevelCounter: UIController::Success stops it, DataManager::IncreaseLevel leads to the time
 * being sent, and quitting sends the ad counts and the stored level. Sent events collect in a
 * file, so a loop that builds a new engine per case removes that file first. Tests that use
 * AddAnalytics run past kCheckDelay before they look for events.
 */
#include "game/services/analytic_event_handler.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/core/data_manager.h"
#include "game/runner/player_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/store_object.h"
#include "game/ui/ui_controller.h"
#include "game/world/obs_controller.h"
#include "tests/game/runner/skater_scene.h"
#include "tests/game/services/analytics_harness.h"
#include "tests/game/world/road_pieces.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using testing::AnalyticsTest;

class AnalyticEventHandlerTest : public AnalyticsTest {
protected:
    // Starts the timer through the two fields it works on. The time is set to zero here and not by
    // the handler.
    void StartLevel() {
        handler().levelTime = 0.0f;
        handler().startLevelCounter = true;
    }
    // An interface with nothing wired but what analytics reads: its start writes the menu texts.
    UIController& AddInterface() {
        auto* ui = engine().CreateGameObject("UIController").AddComponent<UIController>();
        // The start of the interface runs in this frame and sends currentLevel, so that event
        // comes ahead of whatever the test does next.
        Tick();
        return *ui;
    }
};

// --- the level timer ---

TEST_F(AnalyticEventHandlerTest, ALevelWonAfterTwelvePointNineSecondsIsSentAsTwelveUnderTheOldLevel) {
    AddAvailableAnalytics();
    UIController& ui = AddInterface();
    StartLevel();
    // 129 frames of 0.1 s. That step is not exact in binary and its error adds up, hence the
    // tolerance in the checks of levelTime.
    RunFor(12.9, 0.1f);
    ui.Success();
    EXPECT_FALSE(handler().startLevelCounter);
    EXPECT_NEAR(handler().levelTime, 12.9f, 1e-3f);
    RunFor(30.0);  // the success screen: not counted
    EXPECT_NEAR(handler().levelTime, 12.9f, 1e-3f);

    // The time goes out under level 0, the one just played, although the level reads 1 right after
    // this call. 12.9 s is cut to 12, not rounded to 13.
    DataManager::instance->IncreaseLevel();
    EXPECT_EQ(DataManager::instance->level, 1);
    EXPECT_EQ(Sent(), (Lines{"UsersActivities currentLevel=1", "UsersActivities 0_LevelTime=12"}));
}

TEST_F(AnalyticEventHandlerTest, TheTimeIsSentUnderTheStoredLevelCutToWholeSeconds) {
    struct Case {
        int32_t storedLevel;
        float seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0.0f, "UsersActivities 0_LevelTime=0"},
        {0, 0.99f, "UsersActivities 0_LevelTime=0"},
        {6, 61.5f, "UsersActivities 6_LevelTime=61"},
        {119, 7.0f, "UsersActivities 119_LevelTime=7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Sent reads what the file holds, so the events of the case before would otherwise be
        // counted again.
        std::filesystem::remove(eventsFile());
        MakeEngine();
        AddAvailableAnalytics(c.storedLevel);
        // Written straight into the field, so the cutting is tested without running frames: 0.99
        // becomes 0 and 61.5 becomes 61.
        handler().levelTime = c.seconds;
        handler().SendLevelTime();
        EXPECT_EQ(Sent(), Lines{c.expected});
    }
}

TEST_F(AnalyticEventHandlerTest, TheTimerCountsOnlyWhileStartedAndANewStartResetsIt) {
    AddAvailableAnalytics();
    RunFor(3.0);
    EXPECT_FLOAT_EQ(handler().levelTime, 0.0f) << "stopped at launch";
    StartLevel();
    RunFor(2.0);
    EXPECT_FLOAT_EQ(handler().levelTime, 2.0f);
    handler().startLevelCounter = false;
    RunFor(4.0);
    EXPECT_FLOAT_EQ(handler().levelTime, 2.0f) << "keeps its value while stopped";
    // Without the reset the last check would see 2 + 1 = 3 s and not 1 s.
    StartLevel();
    RunFor(1.0);
    EXPECT_FLOAT_EQ(handler().levelTime, 1.0f);
}

TEST_F(AnalyticEventHandlerTest, TheTimerRunsOnThroughASceneReload) {
    AddAvailableAnalytics();
    StartLevel();
    RunFor(2.0);
    // The handler and its running timer outlast the scene, so a retry adds to the same level's
    // time: 2 s before the reload and 3 s after it make 5.
    engine().ReloadScene();  // a retry after a crash
    RunFor(3.0);
    EXPECT_FLOAT_EQ(handler().levelTime, 5.0f);
}

// --- the menu's level and the level at quitting ---

TEST_F(AnalyticEventHandlerTest, TheMenuSendsTheShownLevelAndQuittingSendsTheStoredOne) {
    // The menu shows the stored level plus one, so a stored 4 is sent as currentLevel=5 but as
    // QuitingLevel=4.
    AddAvailableAnalytics(4);
    AddInterface();
    engine().Quit();
    EXPECT_EQ(Sent(), (Lines{"UsersActivities currentLevel=5", "UsersActivities ShownInterstitial=0",
                             "UsersActivities ShownRewarded=0", "UsersActivities QuitingLevel=4"}));
}

TEST_F(AnalyticEventHandlerTest, QuittingSendsTheAdsClosedAndWatchedSinceLaunchThenTheLevel) {
    struct Case {
        int interstitials;
        int rewarded;
        Lines expected;
    };
    const Case cases[] = {
        {0,
         0,
         {"UsersActivities ShownInterstitial=0", "UsersActivities ShownRewarded=0", "UsersActivities QuitingLevel=2"}},
        {3,
         1,
         {"UsersActivities ShownInterstitial=3", "UsersActivities ShownRewarded=1", "UsersActivities QuitingLevel=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interstitials);
        std::filesystem::remove(eventsFile());
        MakeEngine();
        AddAvailableAnalytics(2);
        auto* ads = engine().CreateGameObject("AdManager").AddComponent<AdManager>();
        // The notices are called directly, without an ad network showing anything, so the counts
        // depend on these calls alone.
        for (int i = 0; i < c.interstitials; ++i) ads->OnInterstitialClosed();
        for (int i = 0; i < c.rewarded; ++i) ads->OnRewardedVideoFinished(1.0, "reward");
        ads->OnRewardedVideoClosed(false);  // a skipped video counts for nothing
        engine().Quit();
        EXPECT_EQ(Sent(), c.expected);
    }
}

// --- the shop and the dances ---

class AnalyticsPurchaseTest : public AnalyticEventHandlerTest {
protected:
    // Builds a shop item with its price label as a child object. The batch lets type, index and
    // price be set before the item's creation step runs. The price is given nowhere but in the
    // label's text.
    StoreObject& AddItem(StoreObject::Type type, int32_t index, const std::string& name, const std::string& price) {
        engine::GameObject& item = engine().CreateGameObject(name);
        engine().BeginCreationBatch();
        auto* store = item.AddComponent<StoreObject>();
        store->type = type;
        store->index = index;
        engine::GameObject& label = engine().CreateGameObject("Price", &item.transform());
        label.AddComponent<engine::RectTransform>();
        store->price = engine::RefTo(label.AddComponent<engine::Text>());
        store->price->text = price;
        engine().EndCreationBatch();
        return *store;
    }
};

TEST_F(AnalyticsPurchaseTest, TheThirdPurchaseABoardAtIndexTwoSendsTheCountThenTheItem) {
    AddAvailableAnalytics();
    // Enough for the three purchases, 100 + 0 + 300, which leave 600; the item at 5000 stays out
    // of reach.
    DataManager::instance->IncreaseMoney(1000);
    StoreObject& hat = AddItem(StoreObject::Type::Heat, 0, "Heat0", "100");
    StoreObject& skin = AddItem(StoreObject::Type::Skin, 4, "Skin4", "0");
    StoreObject& board = AddItem(StoreObject::Type::Skate, 2, "Skate2", "300");
    StoreObject& dear = AddItem(StoreObject::Type::Skate, 3, "Skate3", "5000");
    Tick();
    hat.OnPressedAction();
    skin.OnPressedAction();
    board.OnPressedAction();
    hat.OnPressedAction();   // owned: equipped, not bought again
    dear.OnPressedAction();  // too dear: nothing happens
    // GettingItem counts purchases across the item types, while the second line of each pair
    // carries the item's own index. The press on the owned hat and the one on the dear board add
    // no line.
    EXPECT_EQ(Sent(), (Lines{"UsersActivities GettingItem=1", "UsersActivities ShopItemHeatBought=0",
                             "UsersActivities GettingItem=2", "UsersActivities ShopItemSkinBought=4",
                             "UsersActivities GettingItem=3", "UsersActivities ShopItemSkateBought=2"}));
}

TEST_F(AnalyticEventHandlerTest, EachUnlockedDanceSendsTheCountSoFar) {
    AddAvailableAnalytics();
    for (int dance = 0; dance < 2; ++dance) {
        // The index goes up before the event is sent, so the first dance is reported as 1 and not
        // as 0.
        DataManager::instance->IncreaseDanceIndex();
        handler().SendGetDanceCount();
    }
    EXPECT_EQ(Sent(), (Lines{"UsersActivities GettingDance=1", "UsersActivities GettingDance=2"}));
}

TEST_F(AnalyticEventHandlerTest, CloseGameOnAdSendsTheAdTypeAsText) {
    AddAvailableAnalytics();
    handler().CloseGameOnAd("interstitial");
    // Text values appear in quotes in a sent line, whereas numbers stand bare.
    EXPECT_EQ(Sent(), Lines{R"(UsersActivities CloseGameOnAd="interstitial")"});
}

// --- the crash ---

TEST_F(AnalyticEventHandlerTest, ACrashSendsTheObstaclesTypeByNameAndAnUntypedOneNothing) {
    AddAnalytics();
    testing::SkaterScene s = testing::BuildSkaterScene(engine(), testing::Line({0, 0, 0}, {0, 0, 100}, 11), {0, 0, 0});
    // Goes one frame past the check delay, so the handler is ready to send when the first crash
    // comes.
    RunFor(kCheckDelay + kFrame);
    struct Case {
        std::optional<ObsController::Type> type;
        Lines expected;
    };
    const Case cases[] = {
        {ObsController::Type::GiletterSpinner, {R"(UsersActivities FailingObstacle="GiletterSpinner")"}},
        {ObsController::Type::Sausage, {R"(UsersActivities FailingObstacle="Sausage")"}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? ToString(*c.type) : "untyped");
        // Earlier cases and the scene itself may have sent events, so only the lines added after
        // this point are compared.
        const std::size_t before = Sent().size();
        engine::GameObject& root = engine().CreateGameObject("Obstacle");
        // The type sits on the root while the collider that is hit belongs to the child, so the
        // type has to be found by way of the parent. Without a type the root gets no ObsController
        // and the crash sends nothing.
        if (c.type) root.AddComponent<ObsController>()->type = *c.type;
        engine::GameObject& blade = engine().CreateGameObject("Blade", &root.transform());
        blade.tag = "Obstacle";
        auto* collider = blade.AddComponent<engine::BoxCollider>();
        collider->isTrigger = true;
        // Cleared before each hit, so the player takes it as a new crash and not as part of the
        // one before.
        s.player->isCollided = false;
        // Called directly, so no physics step or overlap is needed.
        s.player->OnTriggerEnter(*collider);
        const Lines sent = Sent();
        EXPECT_EQ(Lines(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()), c.expected);
    }
}

// --- missing pieces ---

TEST_F(AnalyticEventHandlerTest, WithoutTheProgressStoreOrTheManagerNothingIsSent) {
    AddAnalytics();
    // Waits out the check delay, so the silence that follows is due to the missing progress store
    // and not to sending too early.
    RunFor(kCheckDelay + kFrame);
    handler().SendLevelTime();
    handler().SendGetItemCount("Skate", 2);
    handler().SendGetDanceCount();
    handler().SendQuitingLevel();
    EXPECT_TRUE(Sent().empty());

    // The second half turns it round: the progress store and the handler are there, but the
    // manager that the events go through is not.
    MakeEngine();
    AddDataManager();
    engine().CreateGameObject("Handler").AddComponent<AnalyticEventHandler>();
    RunFor(kCheckDelay + kFrame);
    handler().SendAdCounts();
    handler().SendLevelTime();
    engine().Quit();
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace game
