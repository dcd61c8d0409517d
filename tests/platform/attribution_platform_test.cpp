/*
 * Pins down the attribution platform by what it leaves behind: the recorded calls with their game
 * times, and the log lines. Parsing the app secret and checking the form of tokens are tested on
 * their own, without an engine. The other tests pass a configuration to Start, make further calls
 * and mostly compare whole lists, so an extra entry fails as surely as a missing one. An event is
 * kept only after a successful Start, while a push token is recorded even before it. A platform
 * starts once, so tests that try several configurations make a new engine for each.
 */
#include "platform/attribution/attribution_platform.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/attribution/app_secret.h"
#include "platform/attribution/attribution_config.h"

namespace platform::attribution {
namespace {

using Kind = AttributionCall::Kind;
using Texts = std::vector<std::string>;

// Twelve lowercase letters and digits, the form Start accepts.
constexpr const char* kAppToken = "abc123def456";
// In the order of the text form, with the id first. The last number needs more than 32 bits and is
// the largest that ten digits can hold.
constexpr AppSecret kSecret{3, 1234567890, 987654321, 55, 9999999999};

// --- the app secret ---

struct SecretCase {
    const char* text;
    // Empty where Parse must refuse the text.
    std::optional<AppSecret> expected;
};

TEST(AttributionAppSecret, ParsesFiveNumbersAndRefusesEverythingElse) {
    // Blanks and tabs around a number are allowed, but signs, trailing letters and other
    // separators are not. Zero is refused for the id alone.
    const SecretCase cases[] = {
        {"3,1234567890,987654321,55,9999999999", kSecret},
        {" 3 , 1234567890,\t987654321 ,55 , 9999999999 ", kSecret},
        {"1,0,0,0,0", AppSecret{1, 0, 0, 0, 0}},
        {"0,1,2,3,4", std::nullopt},    // the id is at least 1
        {"1,2,3,4", std::nullopt},      // four numbers
        {"1,2,3,4,5,6", std::nullopt},  // six numbers
        {"1,2,3,4,", std::nullopt},     // an empty number
        {"1,,3,4,5", std::nullopt},
        {"1,2,3,4,12345678901", std::nullopt},  // eleven digits
        {"1,-2,3,4,5", std::nullopt},
        {"1,+2,3,4,5", std::nullopt},
        {"1,2x,3,4,5", std::nullopt},
        {"1;2;3;4;5", std::nullopt},
        {"", std::nullopt},
    };
    for (const SecretCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppSecret::Parse(c.text), c.expected);
    }
}

// --- the platform ---

class AttributionPlatformTest : public ::testing::Test {
protected:
    AttributionPlatform& platform() { return AttributionPlatform::For(engine); }
    static AttributionConfig Config(AttributionLogLevel level, std::string appToken = kAppToken) {
        AttributionConfig config(std::move(appToken), AttributionEnvironment::Sandbox);
        config.SetLogLevel(level);
        config.SetAppSecret(kSecret);
        return config;
    }

    engine::Engine engine;
    // Declared after the engine, so it is made later and destroyed first. What the engine logs
    // while it is constructed is not captured.
    engine::LogCapture log;
};

TEST_F(AttributionPlatformTest, RecordsTheStartThePushTokenAndEventsInOrderWithTheirTimes) {
    engine.Tick(0.5f);
    platform().SetPushToken("early-token");
    engine.Tick(0.5f);
    platform().Start(Config(AttributionLogLevel::Info));
    platform().TrackEvent("login1");
    engine.Tick(0.5f);
    platform().SetPushToken("");

    // Two ticks of 0.5 s put the start at 1.0 s. The event shares that time, so its place after
    // the start comes from the order of the calls. Clearing the token with an empty text is
    // recorded like setting one.
    const std::vector<AttributionCall> expected = {
        {Kind::SetPushToken, "early-token", 0.5},
        {Kind::Start, kAppToken, 1.0},
        {Kind::TrackEvent, "login1", 1.0},
        {Kind::SetPushToken, "", 1.5},
    };
    EXPECT_EQ(platform().calls(), expected);
    // Asserted because the configuration is dereferenced on the next line.
    ASSERT_TRUE(platform().started());
    const AttributionConfig& config = *platform().config();
    EXPECT_EQ(config.appToken(), kAppToken);
    EXPECT_EQ(config.environment(), AttributionEnvironment::Sandbox);
    EXPECT_EQ(config.logLevel(), AttributionLogLevel::Info);
    EXPECT_EQ(config.appSecret(), kSecret);
}

TEST_F(AttributionPlatformTest, WritesAsMuchAsTheConfiguredLogLevelAsks) {
    struct Case {
        AttributionLogLevel level;
        Texts lines;
    };
    // Going down the table, lines only drop out. The app token and push token lines need Verbose,
    // the start and the tracked event need Info, and the refused event is an error that Suppress
    // alone silences.
    const Case cases[] = {
        {AttributionLogLevel::Verbose,
         {"Attribution: started in the Sandbox environment",
          "Attribution: app token abc123def456, log level Verbose, requests signed with the app secret",
          "Attribution: push token set", "Attribution: event tracked: login1",
          "Attribution: the event token is not 6 lowercase letters and digits; not tracked"}},
        {AttributionLogLevel::Info,
         {"Attribution: started in the Sandbox environment", "Attribution: event tracked: login1",
          "Attribution: the event token is not 6 lowercase letters and digits; not tracked"}},
        {AttributionLogLevel::Error,
         {"Attribution: the event token is not 6 lowercase letters and digits; not tracked"}},
        {AttributionLogLevel::Suppress, {}},
    };
    for (const Case& c : cases) {
        engine::Engine fresh;
        engine::LogCapture lines;
        AttributionPlatform& p = AttributionPlatform::For(fresh);
        p.Start(Config(c.level));
        p.SetPushToken("token");
        p.TrackEvent("login1");
        // Uppercase makes this token invalid, which produces the error line of the table.
        p.TrackEvent("LOGIN1");
        EXPECT_EQ(lines.Texts(), c.lines);
    }
}

TEST_F(AttributionPlatformTest, ABadAppTokenIsRefusedAndEventsAreThenDropped) {
    // In turn: empty, 11 characters, 13 characters, uppercase letters, and the right length with a
    // hyphen in it.
    for (const char* token : {"", "abc123def45", "abc123def4567", "ABC123DEF456", "abc123-ef456"}) {
        SCOPED_TRACE(token);
        engine::Engine fresh;
        engine::LogCapture lines;
        AttributionPlatform& p = AttributionPlatform::For(fresh);
        p.Start(Config(AttributionLogLevel::Verbose, token));
        p.TrackEvent("login1");
        EXPECT_FALSE(p.started());
        // Neither the refused start nor the dropped event is recorded.
        EXPECT_TRUE(p.calls().empty());
        EXPECT_EQ(lines.Texts(),
                  (Texts{"Attribution: the app token is not 12 lowercase letters and digits; not started",
                         "Attribution: an event was tracked before the start; dropped"}));
        EXPECT_EQ(lines.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(lines.Count(engine::LogLevel::Warning), 1u);
    }
}

TEST_F(AttributionPlatformTest, ASecondStartIsIgnored) {
    // At Warn the lines about the start itself stay out of the log, so the warning from the second
    // call is the one line expected below.
    platform().Start(Config(AttributionLogLevel::Warn));
    AttributionConfig other("zzz999zzz999", AttributionEnvironment::Production);
    platform().Start(other);
    EXPECT_EQ(platform().config()->appToken(), kAppToken);
    EXPECT_EQ(platform().calls().size(), 1u);
    EXPECT_EQ(log.Texts(), Texts{"Attribution: already started; the new configuration is ignored"});
}

TEST_F(AttributionPlatformTest, NoLineCarriesTheSecretOrThePushToken) {
    // Verbose, because that level writes the most and so has the most chances to give something
    // away.
    platform().Start(Config(AttributionLogLevel::Verbose));
    platform().SetPushToken("device-push-token-42");
    platform().TrackEvent("login1");
    // Without this an empty log would pass the loop below unnoticed.
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.Texts()) {
        // The small numbers of the secret are left out of the search: the 3, for one, also stands
        // in the app token that the Verbose line prints.
        for (const char* part : {"1234567890", "987654321", "9999999999", "device-push-token-42"})
            EXPECT_EQ(line.find(part), std::string::npos) << line;
    }
}

TEST(AttributionTokens, AreLowercaseLettersAndDigitsOfTheirLength) {
    EXPECT_TRUE(AttributionPlatform::IsValidAppToken("0123456789az"));
    EXPECT_FALSE(AttributionPlatform::IsValidAppToken("0123456789a"));
    EXPECT_TRUE(AttributionPlatform::IsValidEventToken("a1b2c3"));
    EXPECT_FALSE(AttributionPlatform::IsValidEventToken("a1b2c3d"));
    // Six characters long, so it is the space that is refused and not the length.
    EXPECT_FALSE(AttributionPlatform::IsValidEventToken("a1b2c "));
}

}  // namespace
}  // namespace platform::attribution
