/*
 * Checks when and with what CustomAttributionConfig starts the attribution platform, and what
 * keeps it from starting. Settings, the user's settings file, an environment variable and the
 * scene's fields feed the component. Two seconds after its start it starts the platform with the
 * account, hands over the push token that NotificationRegisterHandler holds at that moment, and
 * tracks the login event. The tests read the platform's recorded calls with their times, and the
 * log. Settings belong to the engine that MakeEngine builds, so a test that needs others calls it
 * again before adding components.
 */
#include "game/services/custom_attribution_config.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/notification_register_handler.h"
#include "platform/attribution/app_secret.h"
#include "platform/attribution/attribution_platform.h"
#include "platform/push/push_messaging.h"
#include "tests/game/services/analytics_harness.h"

namespace game {
namespace {

using nlohmann::json;
using platform::attribution::AppSecret;
using platform::attribution::AttributionCall;
using platform::attribution::AttributionEnvironment;
using platform::attribution::AttributionLogLevel;
using platform::attribution::AttributionPlatform;
using platform::push::PushMessaging;
using Kind = AttributionCall::Kind;

constexpr const char* kSecretVariable = "GRAVELKID_ATTRIBUTION_APP_SECRET";
// Digits that no other line of a run has.
constexpr const char* kSecretText = "7,4444444444,5555555555,6666666,8888888888";
// The parsed form of kSecretText; the text, this value and the parts below have to be changed
// together.
constexpr AppSecret kSecret{7, 4444444444, 5555555555, 6666666, 8888888888};
// Searched for one by one, so a log line that shows just one of the numbers is caught. The leading
// single digit is left out, since it could turn up in a line by chance.
constexpr const char* kSecretParts[] = {"4444444444", "5555555555", "6666666", "8888888888"};

// Sets or unsets an environment variable for the scope, then puts back what was there.
class ScopedEnvironment {
public:
    // An empty optional unsets the variable. The old value is copied into a string before the
    // change, because the pointer from getenv may not stay valid after setenv or unsetenv.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Tells a variable that was absent from one that was set, so an absent one is unset again and
    // not left behind with empty text.
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else has changed it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive this object; the callers here
    // pass a constant.
    const char* name_;
    std::optional<std::string> old_;
};

// Names neither an environment nor a log level, so with these settings both come from the
// component's own fields.
json Account() { return {{"attribution.appToken", "abc123def456"}, {"attribution.loginEventToken", "lgn123"}}; }
// The secret sits in a nested object, matching the path "secrets.attribution_app_secret" that the
// warnings name.
json UserSecret(const std::string& secret) { return {{"secrets", {{"attribution_app_secret", secret}}}}; }

class CustomAttributionConfigTest : public testing::AnalyticsTest {
protected:
    CustomAttributionConfigTest() { MakeEngine(Account(), UserSecret(kSecretText)); }

    NotificationRegisterHandler& AddPush() {
        return *engine().CreateGameObject("Push").AddComponent<NotificationRegisterHandler>();
    }
    // The callback runs inside the creation batch, so it can set fields the way a scene would
    // before the component's creation reads them. An empty function is skipped.
    CustomAttributionConfig& AddAttribution(const std::function<void(CustomAttributionConfig&)>& scene = {}) {
        engine::GameObject& object = engine().CreateGameObject("Attribution");
        engine().BeginCreationBatch();
        auto* config = object.AddComponent<CustomAttributionConfig>();
        if (scene) scene(*config);
        engine().EndCreationBatch();
        return *config;
    }
    // Looked up on each call, because MakeEngine replaces the engine and a kept reference would
    // belong to the old one.
    AttributionPlatform& attribution() { return AttributionPlatform::For(engine()); }
    PushMessaging& push() { return PushMessaging::For(engine()); }

    ScopedEnvironment noSecretInTheEnvironment{kSecretVariable, std::nullopt};
};

TEST_F(CustomAttributionConfigTest, StartsTwoSecondsAfterItsStartWithTheAccountAndThePushToken) {
    AddPush();
    AddAttribution();
    Tick();  // start at 0.25 s; the token arrives at 1.25 s and is heard at 1.5 s
    // 0.25 + 1.75 = 2.0 s, one frame before the start that is due at 0.25 + 2 = 2.25 s.
    RunFor(1.75);
    EXPECT_FALSE(attribution().started()) << "at 2.0 s";
    EXPECT_FALSE(NotificationRegisterHandler::instance->pushToken.empty());

    Tick();
    // The order is checked as well as the content: the platform is started first, then gets the
    // token, then the event, all in the frame at 2.25 s.
    const std::vector<AttributionCall> expected = {
        {Kind::Start, "abc123def456", 2.25},
        {Kind::SetPushToken, push().deviceToken(), 2.25},
        {Kind::TrackEvent, "lgn123", 2.25},
    };
    EXPECT_EQ(attribution().calls(), expected);
    const platform::attribution::AttributionConfig& config = *attribution().config();
    // Neither the settings nor a scene callback chose these two, so they are the component's
    // defaults.
    EXPECT_EQ(config.environment(), AttributionEnvironment::Sandbox);
    EXPECT_EQ(config.logLevel(), AttributionLogLevel::Verbose);
    EXPECT_EQ(config.appSecret(), kSecret);
    RunFor(10.0);
    EXPECT_EQ(attribution().calls().size(), 3u) << "once per launch";
}

TEST_F(CustomAttributionConfigTest, ATokenArrivingThreeSecondsAfterStartIsKeptButNeverHandedOver) {
    MakeEngine(
        {{"attribution.appToken", "abc123def456"}, {"attribution.loginEventToken", "lgn123"}, {"push.tokenDelay", 3.0}},
        UserSecret(kSecretText));
    // With a delay of 3 s the token comes a full second after the hand-over at 2.25 s. The handler
    // still stores and logs it, but no second SetPushToken call follows.
    NotificationRegisterHandler& handler = AddPush();
    AddAttribution();
    RunFor(10.0);
    EXPECT_EQ(handler.pushToken, push().deviceToken()) << "stored";
    EXPECT_TRUE(log.Contains("Received Registration Token: ")) << "and logged";
    std::vector<AttributionCall> handed;
    for (const AttributionCall& call : attribution().calls())
        if (call.kind == Kind::SetPushToken) handed.push_back(call);
    EXPECT_EQ(handed, (std::vector<AttributionCall>{{Kind::SetPushToken, "", 2.25}}));
}

TEST_F(CustomAttributionConfigTest, WithoutThePushComponentEmptyTextIsHandedOver) {
    AddAttribution();
    RunFor(3.0);
    // A missing push component does not hold up the rest: the start and the login event are still
    // among the three calls.
    ASSERT_EQ(attribution().calls().size(), 3u);
    EXPECT_EQ(attribution().calls()[1], (AttributionCall{Kind::SetPushToken, "", 2.25}));
}

TEST_F(CustomAttributionConfigTest, WithoutAValidAppSecretAttributionStaysOffSayingSoOnce) {
    struct Case {
        const char* name;
        json userSettings;
        std::string warning;
    };
    // A missing secret and one with the wrong count of numbers get different warnings, so the user
    // can tell which of the two to mend.
    const Case cases[] = {
        {"none", json::object(),
         "Attribution is off: no app secret; set GRAVELKID_ATTRIBUTION_APP_SECRET or "
         "\"secrets.attribution_app_secret\" of the user's settings file"},
        {"four numbers", UserSecret("7,4444444444,5555555555,6666666"),
         "Attribution is off: the app secret (GRAVELKID_ATTRIBUTION_APP_SECRET or "
         "\"secrets.attribution_app_secret\" of the user's settings file) is not five whole numbers separated by "
         "commas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine(Account(), c.userSettings);
        // Cleared after MakeEngine, so whatever building the engine logs does not count. The check
        // below compares the entire log and so fixes the text of the warning and that it comes
        // once, even over ten seconds.
        log.Clear();
        AddAttribution();
        RunFor(10.0);
        EXPECT_FALSE(attribution().started());
        EXPECT_TRUE(attribution().calls().empty());
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.warning});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
}

TEST_F(CustomAttributionConfigTest, TheAppSecretNeverReachesTheLog) {
    struct Case {
        const char* name;
        std::optional<std::string> environment;
        json userSettings;
    };
    // The malformed case has a sixth number, which leads to a warning; that warning must not quote
    // the text it turns down.
    const Case cases[] = {
        {"from the environment", kSecretText, json::object()},
        {"from the user's settings file", std::nullopt, UserSecret(kSecretText)},
        {"malformed", std::nullopt, UserSecret(std::string(kSecretText) + ",1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before MakeEngine, so the variable is in place for the new engine and its
        // components. It is restored at the end of each round.
        ScopedEnvironment secret(kSecretVariable, c.environment);
        MakeEngine(Account(), c.userSettings);
        log.Clear();
        AddPush();
        AddAttribution();  // verbose: the platform writes all it has
        RunFor(5.0);
        // Without this a run that logged nothing would pass the search below.
        ASSERT_FALSE(log.lines().empty());
        for (const std::string& line : log.Texts())
            for (const char* part : kSecretParts) EXPECT_EQ(line.find(part), std::string::npos) << line;
    }
}

TEST_F(CustomAttributionConfigTest, TheSceneChoosesUnlessTheSettingsDo) {
    struct Case {
        const char* name;
        json settings;
        std::string sceneToken;
        AttributionEnvironment expectedEnvironment;
        AttributionLogLevel expectedLevel;
        std::string expectedToken;
        std::size_t warnings;
    };
    // The two sources rank differently by field: environment and log level from the settings
    // replace the scene's, while an app token in the scene beats the one in the settings. In the
    // last case unknown values leave the scene's Production and Error standing and give three
    // warnings.
    const Case cases[] = {
        {"the scene's", Account(), "", AttributionEnvironment::Production, AttributionLogLevel::Error, "abc123def456",
         0},
        {"the settings'",
         {{"attribution.appToken", "abc123def456"},
          {"attribution.environment", "Sandbox"},
          {"attribution.logLevel", "Info"}},
         "",
         AttributionEnvironment::Sandbox,
         AttributionLogLevel::Info,
         "abc123def456",
         0},
        {"the scene's app token over the settings'", Account(), "scene0token1", AttributionEnvironment::Production,
         AttributionLogLevel::Error, "scene0token1", 0},
        {"names the settings do not know",
         {{"attribution.appToken", "abc123def456"},
          {"attribution.environment", "production"},
          {"attribution.logLevel", 3}},
         "",
         AttributionEnvironment::Production,
         AttributionLogLevel::Error,
         "abc123def456",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine(c.settings, UserSecret(kSecretText));
        log.Clear();
        AddAttribution([&c](CustomAttributionConfig& scene) {
            scene.appToken = c.sceneToken;
            scene.environment = AttributionEnvironment::Production;
            scene.logLevel = AttributionLogLevel::Error;
        });
        // Counted before any frame runs, so these warnings come from the component's creation.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << ::testing::PrintToString(log.Texts());
        RunFor(3.0);
        // Stops the test if nothing was started, because the lines below dereference the
        // platform's config.
        ASSERT_TRUE(attribution().started());
        EXPECT_EQ(attribution().config()->environment(), c.expectedEnvironment);
        EXPECT_EQ(attribution().config()->logLevel(), c.expectedLevel);
        EXPECT_EQ(attribution().config()->appToken(), c.expectedToken);
    }
}

}  // namespace
}  // namespace game
