// One launch through the real level flow and interface, as the main scene wires them: what the
// analytics file holds at the end.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/services/analytic_event_handler.h"
#include "game/ui/ui_controller.h"
#include "tests/game/services/analytics_harness.h"
#include "tests/support/main_scene.h"
#include "tests/support/playable_level.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;

constexpr float kGameFrame = 1 / 60.f;

class AnalyticsLevelFlowTest : public testing::AnalyticsTest {
protected:
    AnalyticsLevelFlowTest() {
        for (const char* name : {"Level1", "Level2"}) support::WritePlayableLevel(content, name);
        support::WriteSpawnTemplates(content);
        support::WriteMainScene(content, {.analytics = true, .uiController = true});
        MakeEngine();
    }
};

TEST_F(AnalyticsLevelFlowTest, ALevelWonClaimedAndQuitLeavesItsEventsInOrder) {
    RunFor(2.0, kGameFrame);  // the menu's first level went out before the check had passed
    ASSERT_TRUE(GameController::instance->levelBuilt());
    AnalyticEventHandler& handler = *AnalyticEventHandler::instance;
    handler.levelTime = 99.0f;
    EXPECT_FALSE(handler.startLevelCounter);

    GameController::instance->StartGame();
    EXPECT_TRUE(handler.startLevelCounter);
    EXPECT_FLOAT_EQ(handler.levelTime, 0.0f) << "the first touch starts the timer from zero";
    RunFor(12.9, kGameFrame);
    UIController::instance->Success();
    RunFor(3.0, kGameFrame);
    UIController::instance->ClaimMoney();  // claims, advances the level and reloads
    RunFor(1.0, kGameFrame);
    ASSERT_EQ(DataManager::instance->level, 1);
    GameController::instance->StartGame();
    RunFor(4.0, kGameFrame);
    engine().Quit();

    // The reloaded menu sends the new level (the claim's frame had no physics step in which the old
    // menu could notice the change first).
    EXPECT_EQ(Sent(), (Lines{"UsersActivities 0_LevelTime=12", "UsersActivities currentLevel=2",
                             "UsersActivities ShownInterstitial=0", "UsersActivities ShownRewarded=0",
                             "UsersActivities QuitingLevel=1"}))
        << ::testing::PrintToString(log.Texts());
    EXPECT_NEAR(handler.levelTime, 4.0f, 1e-3f) << "the second level's timer started anew";
}

}  // namespace
}  // namespace game
