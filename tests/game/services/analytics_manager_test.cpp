/*
 * Sends analytics events through the manager and checks what reaches the events file, the log and
 * the platform's own record. The tests add the component, run game time until the dependency check
 * has finished, call SendLog and read the results back with Sent(). Frames last 0.25 s, so the
 * moment the check passes is known to the frame. A test that needs other settings calls MakeEngine
 * before adding the component, because that call replaces the engine along with the objects in it.
 */
#include "game/services/analytics_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/analytics/analytics_platform.h"
#include "platform/analytics/dependency_status.h"
#include "tests/game/services/analytics_harness.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using testing::AnalyticsTest;

class AnalyticsManagerTest : public AnalyticsTest {};

TEST_F(AnalyticsManagerTest, EventsBeforeTheCheckCompletesAreLostAndTheSameEventAfterItArrives) {
    AnalyticsManager& analytics = AddAnalytics();
    Tick();  // start: the check is due 1 s later, at 1.25 s
    analytics.SendLog("currentLevel", 1);
    analytics.SendLog("FailingObstacle", "Hammer");
    RunFor(0.75);  // 1.0 s
    // One frame short of the check, so this event is dropped like the two sent in the first frame.
    analytics.SendLog("currentLevel", 1);
    EXPECT_FALSE(analytics.isAvailable);
    EXPECT_TRUE(log.lines().empty()) << "a dropped event leaves no trace";

    Tick();  // 1.25 s: the check completes
    EXPECT_TRUE(analytics.isAvailable);
    EXPECT_TRUE(log.lines().empty()) << "the completion logs nothing";
    EXPECT_TRUE(Sent().empty()) << "nothing was queued for later";
    // Repeating the dropped event shows that the earlier attempts left nothing behind that would
    // hold back an equal one.
    analytics.SendLog("currentLevel", 1);
    analytics.SendLog("FailingObstacle", "Hammer");
    // Text keeps its JSON quotes in the file, while the log line shows it bare: "Hammer" against
    // Hammer.
    EXPECT_EQ(Sent(), (Lines{R"(UsersActivities currentLevel=1)", R"(UsersActivities FailingObstacle="Hammer")"}));
    EXPECT_EQ(log.Texts(), (Lines{"Analytics event sent: UsersActivities currentLevel = 1",
                                  "Analytics event sent: UsersActivities FailingObstacle = Hammer"}));
}

TEST_F(AnalyticsManagerTest, OnADeviceThatCannotRunItNothingIsEverSent) {
    for (platform::analytics::DependencyStatus status : platform::analytics::kAllDependencyStatuses) {
        if (status == platform::analytics::DependencyStatus::Available) continue;
        SCOPED_TRACE(std::string(ToString(status)));
        // A new engine for each status, so neither a component nor a finished check carries over
        // from the pass before.
        MakeEngine({{"analytics.dependencyStatus", ToString(status)}});
        AnalyticsManager& analytics = AddAnalytics();
        RunFor(10.0);
        // Without this, isAvailable could be false merely because the check was still pending.
        ASSERT_TRUE(platform::analytics::AnalyticsPlatform::For(engine()).checkCompleted());
        analytics.SendLog("currentLevel", 1);
        analytics.SendLog("CloseGameOnAd", "interstitial");
        EXPECT_FALSE(analytics.isAvailable);
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(AnalyticsManagerTest, TheEventNameIsTheScenesUnlessTheSettingsGiveOne) {
    struct Case {
        const char* scene;
        const char* setting;
        const char* expected;
    };
    const Case cases[] = {
        {"", nullptr, "UsersActivities"},
        {"SceneName", nullptr, "SceneName"},
        {"SceneName", "FromSettings", "FromSettings"},
        {"", "FromSettings", "FromSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + (c.setting ? c.setting : "no setting"));
        // The file lies in the fixture's folder and outlives the engine, so a line from the
        // previous case could otherwise be read as this one's.
        std::filesystem::remove(eventsFile());
        nlohmann::json overrides = nlohmann::json::object();
        // A null setting leaves the key out altogether, which is a different case from an empty
        // name.
        if (c.setting) overrides["analytics.eventName"] = c.setting;
        MakeEngine(overrides);
        AnalyticsManager& analytics = AddAnalytics(c.scene);
        RunFor(kCheckDelay + kFrame);
        analytics.SendLog("QuitingLevel", 3);
        EXPECT_EQ(Sent(), Lines{std::string(c.expected) + " QuitingLevel=3"});
    }
}

TEST_F(AnalyticsManagerTest, TheDependencyCheckIsAskedForAtStartNotAtCreation) {
    AddAnalytics();
    const double created = engine().time().elapsed;
    // Four frames end at 1.0 s. The check was asked for in the first frame, at 0.25 s, so it is
    // due at 1.25 s, in the fifth.
    RunFor(kCheckDelay);
    EXPECT_FALSE(AnalyticsManager::instance->isAvailable) << "counted from the first frame, not from " << created;
    Tick();
    EXPECT_TRUE(AnalyticsManager::instance->isAvailable);
}

TEST_F(AnalyticsManagerTest, WithoutTheEventsFileTheEventsStillReachThePlatform) {
    MakeEngine({{"analytics.eventsFile", ""}});
    AnalyticsManager& analytics = AddAnalytics();
    RunFor(kCheckDelay + kFrame);
    analytics.SendLog("GettingDance", 2);
    // With no file to read, the platform's in-memory record is compared, number type included.
    const std::vector<platform::analytics::LoggedEvent> expected = {{"UsersActivities", "GettingDance", int64_t{2}}};
    EXPECT_EQ(platform::analytics::AnalyticsPlatform::For(engine()).events(), expected);
    EXPECT_FALSE(std::filesystem::exists(eventsFile()));
}

}  // namespace
}  // namespace game
