// The four analytics services as the main scene holds them: made from content, surviving every
// reload, the copy each reload brings along removing itself.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/services/analytic_event_handler.h"
#include "game/services/analytics_manager.h"
#include "game/services/custom_attribution_config.h"
#include "game/services/notification_register_handler.h"
#include "platform/attribution/attribution_platform.h"
#include "platform/push/push_messaging.h"
#include "tests/game/services/analytics_harness.h"

namespace game {
namespace {

using nlohmann::json;
using platform::attribution::AttributionCall;
using platform::attribution::AttributionEnvironment;
using platform::attribution::AttributionLogLevel;
using platform::attribution::AttributionPlatform;

// The base constructor has already built an engine on the empty scene; this one overwrites the
// scene file and builds the engine again, so the four services come from content instead of
// AddComponent calls.
class AnalyticsSingletonsTest : public testing::AnalyticsTest {
protected:
    AnalyticsSingletonsTest() {
        content.Write("Scenes/Main",
                      {{"objects",
                        {{{"name", "DataManager"}, {"components", {{{"type", "DataManager"}}}}},
                         {{"name", "Analytics"},
                          {"components",
                           {{{"type", "AnalyticsManager"}, {"analytic_name", "SceneActivities"}},
                            {{"type", "AnalyticEventHandler"}}}}},
                         {{"name", "Attribution"},
                          {"components",
                           {{{"type", "CustomAttributionConfig"},
                             {"appToken", "scene0token1"},
                             {"logLevel", "Info"},
                             {"environment", "Production"}}}}},
                         {{"name", "Push"}, {"components", {{{"type", "NotificationRegisterHandler"}}}}}}}});
        // The secret goes in as the second argument, which MakeEngine writes to a user settings
        // file and loads; the event token is an ordinary override.
        MakeEngine({{"attribution.loginEventToken", "lgn123"}},
                   {{"secrets", {{"attribution_app_secret", "1,2,3,4,5"}}}});
    }

    // Roots already marked for destruction are left out, so a copy is counted only until it has
    // begun to remove itself.
    [[nodiscard]] std::size_t Roots(const std::string& name) {
        std::size_t count = 0;
        for (const auto& root : engine().roots())
            if (root->name() == name && !root->destroyPending()) ++count;
        return count;
    }
    template <class T>
    [[nodiscard]] std::size_t Count() {
        return engine().FindObjectsOfType<T>().size();
    }
};

TEST_F(AnalyticsSingletonsTest, EachSurvivesReloadsAndItsLaterCopiesRemoveThemselves) {
    // Raw addresses, kept to prove after the reloads that the same objects are still in place and
    // not equal replacements.
    AnalyticsManager* manager = AnalyticsManager::instance.get();
    AnalyticEventHandler* handler = AnalyticEventHandler::instance.get();
    CustomAttributionConfig* attribution = CustomAttributionConfig::instance.get();
    NotificationRegisterHandler* push = NotificationRegisterHandler::instance.get();
    ASSERT_TRUE(manager && handler && attribution && push);
    EXPECT_EQ(manager->analytic_name, "SceneActivities");
    EXPECT_EQ(attribution->appToken, "scene0token1");

    // One frame first, so the components have started before the test puts its own values into the
    // handler.
    Tick();
    handler->levelTime = 0.0f;
    handler->startLevelCounter = true;
    handler->adCountInterstitial = 2;
    handler->adCountRewarded = 1;
    RunFor(1.25);  // 1.5 s: the check has passed and the token is in
    const std::string token = push->pushToken;
    ASSERT_FALSE(token.empty());
    // Each round takes two frames: after the first, old and new objects stand side by side, and
    // after the second only the old ones are left. The loop therefore adds 3 * 2 * 0.25 = 1.5 s of
    // game time.
    for (int reload = 0; reload < 3; ++reload) {
        engine().ReloadScene();
        Tick();
        EXPECT_EQ(Roots("Analytics"), 2u) << "the reloaded scene brought its own copy";
        Tick();
        EXPECT_EQ(Count<AnalyticsManager>(), 1u);
        EXPECT_EQ(Count<AnalyticEventHandler>(), 1u);
        EXPECT_EQ(Count<CustomAttributionConfig>(), 1u);
        EXPECT_EQ(Count<NotificationRegisterHandler>(), 1u);
    }
    RunFor(2.0);

    EXPECT_EQ(AnalyticsManager::instance.get(), manager);
    EXPECT_EQ(AnalyticEventHandler::instance.get(), handler);
    EXPECT_EQ(CustomAttributionConfig::instance.get(), attribution);
    EXPECT_EQ(NotificationRegisterHandler::instance.get(), push);
    EXPECT_TRUE(manager->isAvailable);
    // The counters are still those set before the first reload; a handler taken over by a scene
    // copy would have lost them.
    EXPECT_EQ(handler->adCountInterstitial, 2);
    EXPECT_EQ(handler->adCountRewarded, 1);
    // 1.25 + 1.5 + 2.0 = 4.75 s: the timer ran on through the reload frames and was not reset by
    // them.
    EXPECT_FLOAT_EQ(handler->levelTime, 1.25f + 3 * 2 * kFrame + 2.0f);
    EXPECT_EQ(push->pushToken, token);

    const std::vector<AttributionCall>& calls = AttributionPlatform::For(engine()).calls();
    ASSERT_EQ(calls.size(), 3u) << "one start, by the first copy";
    EXPECT_EQ(calls[0], (AttributionCall{AttributionCall::Kind::Start, "scene0token1", 2.25}));
    // The token kept by the push handler is the one handed on to attribution, which ties the two
    // services together.
    EXPECT_EQ(calls[1].value, token);
    const auto& config = *AttributionPlatform::For(engine()).config();
    // The scene gives both values as text, "Production" and "Info"; here they have become the
    // matching enum values.
    EXPECT_EQ(config.environment(), AttributionEnvironment::Production);
    EXPECT_EQ(config.logLevel(), AttributionLogLevel::Info);

    engine().Quit();
    // The whole file is compared, so these three lines also show that the reloads sent no event of
    // their own. The event name is the scene's, and level 0 is where the progress store stands.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"SceneActivities ShownInterstitial=2",
                                                "SceneActivities ShownRewarded=1", "SceneActivities QuitingLevel=0"}))
        << "sent once, by the first copy";
}

}  // namespace
}  // namespace game
