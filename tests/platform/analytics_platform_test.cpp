/*
 * Drives the analytics platform through a real engine to check when a dependency check completes,
 * how settings become options, and where logged events go. Config puts the settings into an engine
 * configuration, AnalyticsPlatform::For gives the platform of that engine, and the tests move game
 * time themselves with Tick, so a completion can be pinned to one frame. Events are looked at from
 * two sides: the JSON lines on disk, read back by ReadLines, and the list kept in memory. A
 * LogCapture has to exist before the code whose messages a test counts.
 */
#include "platform/analytics/analytics_platform.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace platform::analytics {
namespace {

using nlohmann::json;

constexpr float kFrame = 0.25f;  // exact in binary, so game time adds up without rounding

using support::TempFolder;

// A line that is not valid JSON makes json::parse throw, which fails the calling test, so a raw
// line break inside a value would be noticed. A file that cannot be opened gives an empty list, so
// callers assert the size before they index.
std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// An empty eventsFile leaves the key unset instead of setting it to an empty text, so those tests
// run with the default. The delay is in seconds of game time.
engine::EngineConfig Config(double checkDelay, const char* status = "available", std::string eventsFile = "") {
    engine::EngineConfig config;
    config.settings.Set("analytics.checkDelay", checkDelay);
    config.settings.Set("analytics.dependencyStatus", status);
    if (!eventsFile.empty()) config.settings.Set("analytics.eventsFile", eventsFile);
    return config;
}

// What one completion saw.
struct Completion {
    DependencyStatus status;
    // Kept so that the test can compare it with its own thread after the callback has returned.
    std::thread::id thread;
};

TEST(AnalyticsPlatformCheck, CompletesAfterItsDelayOnAWorkerThreadWithTheConfiguredStatus) {
    for (DependencyStatus expected : kAllDependencyStatuses) {
        SCOPED_TRACE(std::string(ToString(expected)));
        engine::Engine engine(Config(1.0, std::string(ToString(expected)).c_str()));
        engine.Tick(kFrame);  // asked for at 0.25 s: due at 1.25 s
        AnalyticsPlatform& platform = AnalyticsPlatform::For(engine);
        std::optional<Completion> seen;
        // The callback writes seen on another thread and the test reads it without a lock. That
        // works only as long as Tick does not return before a callback due in that frame has
        // finished.
        platform.CheckAndFixDependenciesAsync([&seen](DependencyStatus status) {
            seen = Completion{status, std::this_thread::get_id()};
        });
        EXPECT_FALSE(seen) << "asynchronous: nothing happens inside the call";
        // Three frames take the time from 0.25 s to 1.0 s, one frame short of the due time.
        for (int frame = 0; frame < 3; ++frame) engine.Tick(kFrame);
        EXPECT_FALSE(seen) << "at 1.0 s";
        EXPECT_FALSE(platform.checkCompleted());

        engine.Tick(kFrame);
        ASSERT_TRUE(seen) << "in the frame at 1.25 s";
        EXPECT_EQ(seen->status, expected);
        EXPECT_NE(seen->thread, std::this_thread::get_id());
        EXPECT_TRUE(platform.checkCompleted());
    }
}

// With a delay of 0.5 s the first check is due at 0.5 s, and the second, asked for at 0.25 s, at
// 0.75 s. The loop runs on to 2.25 s, so a check that completed twice would show up as an extra
// entry.
TEST(AnalyticsPlatformCheck, EachCheckCompletesOnceInTheOrderItIsDue) {
    engine::Engine engine(Config(0.5));
    AnalyticsPlatform& platform = AnalyticsPlatform::For(engine);
    std::vector<int> completed;
    platform.CheckAndFixDependenciesAsync([&](DependencyStatus) { completed.push_back(1); });
    engine.Tick(kFrame);
    platform.CheckAndFixDependenciesAsync([&](DependencyStatus) { completed.push_back(2); });
    for (int frame = 0; frame < 8; ++frame) engine.Tick(kFrame);
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
}

TEST(AnalyticsPlatformCheck, AZeroDelayCompletesInTheFrameItWasAskedIn) {
    engine::Engine engine(Config(0.0));
    bool done = false;
    AnalyticsPlatform::For(engine).CheckAndFixDependenciesAsync([&](DependencyStatus) { done = true; });
    // Even without a delay the callback waits for a Tick; the request alone does not run it.
    engine.Tick(kFrame);
    EXPECT_TRUE(done);
}

TEST(AnalyticsPlatformCheck, ACheckStillPendingWhenTheEngineGoesNeverCompletes) {
    // Declared outside the engine's scope, so that the flag outlives the engine and can still be
    // read after the engine is destroyed. The check is due at 5 s and the engine only reaches 0.25
    // s.
    bool done = false;
    {
        engine::Engine engine(Config(5.0));
        AnalyticsPlatform::For(engine).CheckAndFixDependenciesAsync([&](DependencyStatus) { done = true; });
        engine.Tick(kFrame);
    }
    EXPECT_FALSE(done);
}

TEST(AnalyticsPlatformOptions, BadSettingsWarnNamingTheKeyAndKeepTheDefaults) {
    engine::LogCapture log;
    engine::Settings settings;
    settings.Set("analytics.checkDelay", -1.0);
    // The names are matched by case: "available" is a status, "Available" is not.
    settings.Set("analytics.dependencyStatus", "Available");
    const AnalyticsOptions options = AnalyticsOptions::FromSettings(settings);
    EXPECT_DOUBLE_EQ(options.checkDelay, AnalyticsOptions{}.checkDelay);
    // Available is also the default, so this line alone cannot tell a refused text from an
    // accepted one. The warning counted below does.
    EXPECT_EQ(options.status, DependencyStatus::Available);
    EXPECT_TRUE(options.eventsFile.empty());
    // Asserted, not just expected, because the next lines index into the log. The delay's warning
    // comes first, then the status's.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_NE(log.lines()[0].text.find("\"analytics.checkDelay\""), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find("\"analytics.dependencyStatus\" must be one of available, disabled"),
              std::string::npos);
}

TEST(AnalyticsPlatformOptions, EveryStatusNameReadsBackAsItself) {
    for (DependencyStatus status : kAllDependencyStatuses) EXPECT_EQ(ParseDependencyStatus(ToString(status)), status);
    EXPECT_EQ(ParseDependencyStatus(""), std::nullopt);
}

TEST(AnalyticsPlatformEvents, AreAppendedAsJsonLinesWithTypedValuesAndKeptInMemory) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "events.jsonl";
    // The temporary stream closes at the end of this statement, so the earlier line is on disk
    // before the engine is made.
    std::ofstream(file) << R"({"event":"Earlier","parameter":"run","value":1})" << '\n';
    engine::Engine engine(Config(0.0, "available", file.string()));
    AnalyticsPlatform& platform = AnalyticsPlatform::For(engine);
    platform.LogEvent("UsersActivities", "currentLevel", 7);
    platform.LogEvent("UsersActivities", "FailingObstacle", "Hammer");
    platform.LogEvent("UsersActivities", "CloseGameOnAd", "a \"quoted\"\nline");
    // Below the 32-bit minimum of -2,147,483,648, so a value narrowed to 32 bits on its way to the
    // file or the list would come back changed.
    platform.LogEvent("UsersActivities", "big", int64_t{-4'000'000'000});

    // Read while the engine is still alive: a line must have reached the file by the time LogEvent
    // returns, not when the platform closes.
    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "Earlier") << "appended, never truncated";
    EXPECT_EQ(lines[1], (json{{"event", "UsersActivities"}, {"parameter", "currentLevel"}, {"value", 7}}));
    // The comparison above would also accept 7.0, as nlohmann::json compares integers and
    // floating-point numbers by value. Only the type check shows that the value was written as an
    // integer.
    EXPECT_TRUE(lines[1]["value"].is_number_integer());
    EXPECT_EQ(lines[2], (json{{"event", "UsersActivities"}, {"parameter", "FailingObstacle"}, {"value", "Hammer"}}));
    EXPECT_TRUE(lines[2]["value"].is_string());
    EXPECT_EQ(lines[3]["value"], "a \"quoted\"\nline");
    EXPECT_EQ(lines[4]["value"], -4'000'000'000);

    // Four entries against five lines in the file: the line that was there before is not loaded
    // into memory. The plain int 7 is held as an int64_t.
    const std::vector<LoggedEvent> expected = {
        {"UsersActivities", "currentLevel", int64_t{7}},
        {"UsersActivities", "FailingObstacle", std::string("Hammer")},
        {"UsersActivities", "CloseGameOnAd", std::string("a \"quoted\"\nline")},
        {"UsersActivities", "big", int64_t{-4'000'000'000}},
    };
    EXPECT_EQ(platform.events(), expected);
}

TEST(AnalyticsPlatformEvents, TextThatIsNotUtf8IsStillWritten) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "events.jsonl";
    engine::Engine engine(Config(0.0, "available", file.string()));
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann::json by default throws when it
    // dumps such text. The event must survive with U+FFFD, the bytes EF BF BD, in place of the bad
    // byte.
    AnalyticsPlatform::For(engine).LogEvent("UsersActivities", "CloseGameOnAd", "bad \xff byte");
    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["value"], "bad \xEF\xBF\xBD byte");
}

TEST(AnalyticsPlatformEvents, AnEventsFileThatCannotBeWrittenIsReportedOnceAndEventsStayInMemory) {
    TempFolder folder;
    // The parent folder is never created, so opening the file fails.
    const std::filesystem::path file = folder.path() / "missing-folder" / "events.jsonl";
    engine::Engine engine(Config(0.0, "available", file.string()));
    engine::LogCapture log;
    AnalyticsPlatform& platform = AnalyticsPlatform::For(engine);
    platform.LogEvent("UsersActivities", "a", 1);
    platform.LogEvent("UsersActivities", "b", 2);
    EXPECT_EQ(platform.events().size(), 2u);
    // Two events, one error: the second one does not repeat the report.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "Analytics: cannot write the events file \"" + file.string() + "\"; events are kept in memory only");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(AnalyticsPlatformEvents, EachEngineHasAPlatformOfItsOwn) {
    engine::Engine first(Config(0.0));
    engine::Engine second(Config(0.0));
    AnalyticsPlatform::For(first).LogEvent("UsersActivities", "a", 1);
    // Asking again with the same engine gives the same platform, with the event logged through the
    // earlier call.
    EXPECT_EQ(AnalyticsPlatform::For(first).events().size(), 1u);
    EXPECT_TRUE(AnalyticsPlatform::For(second).events().empty());
}

}  // namespace
}  // namespace platform::analytics
