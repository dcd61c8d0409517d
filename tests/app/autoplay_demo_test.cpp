// What a newcomer's `make run` shows without a display: from a fresh store the bot answers the
// consent question and rides the first levels, a line for each, and the player ends by itself.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/headless_run.h"
#include "tests/support/program_run.h"

namespace headless::testing {
namespace {

struct Finished {
    int level;
    double seconds;
    int coins;
};

// Collects the level lines in the order they were printed. With multiline, ^ and $ match at each
// line, so log lines around them don't matter: "Level 1 finished: 23.4 s, 50 coins" gives {1,
// 23.4, 50}. A line in any other form, such as one without exactly one decimal, is skipped without
// an error, which is why callers check the count as well.
std::vector<Finished> FinishedLevels(const std::string& output) {
    static const std::regex line(R"(^Level (\d+) finished: (\d+\.\d) s, (\d+) coins$)", std::regex::multiline);
    std::vector<Finished> found;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back({std::stoi((*it)[1]), std::stod((*it)[2]), std::stoi((*it)[3])});
    return found;
}

// The build directory is taken as two levels above the headless program and handed to the script
// as BUILD. Unsetting both display variables makes the run displayless on a desktop too, and 2>&1
// puts error output into the text that failures print.
RunResult RunGameWithoutDisplay() {
    const std::filesystem::path build = support::BuiltProgram("gravelkid-headless").parent_path().parent_path();
    return support::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY BUILD=" + support::ShellQuoted(build) + " " +
                               support::ShellQuoted(GK_SOURCE_DIR "/scripts/run-game") + " 2>&1");
}

TEST(AutoplayDemo, RunGameWithoutADisplayRidesTheFirstThreeLevelsAndEnds) {
    const RunResult run = RunGameWithoutDisplay();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Finished> levels = FinishedLevels(run.output);
    ASSERT_EQ(levels.size(), 3u) << run.output;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].level, static_cast<int>(i) + 1) << run.output;
        EXPECT_GT(levels[i].seconds, 0.0) << run.output;
        EXPECT_GT(levels[i].coins, 0) << run.output;
    }
    // The game's own log comes too: the ads start once the consent question has been answered.
    EXPECT_NE(run.output.find("#ADS ads are initializing..."), std::string::npos) << run.output;
}

// The store starts empty, so the money in it can only come from this run: it must equal the coins
// of the single printed line. CurrentLevel counts from 0, so 1 means the second level is next.
TEST(AutoplayDemo, TheBotAgreesOnTheConsentScreenAndClaimsWhatItPrints) {
    HeadlessRun run;
    const RunResult result = run.Run("", "--autoplay --levels 1 --until 120");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<Finished> levels = FinishedLevels(result.output);
    ASSERT_EQ(levels.size(), 1u) << result.output;
    EXPECT_EQ(levels[0].level, 1);
    const auto prefs = run.ReadPrefs();
    EXPECT_EQ(prefs.value("result_gdpr", -1), 1) << prefs;
    EXPECT_EQ(prefs.value("result_gdpr_sdk", -1), 1) << prefs;
    EXPECT_EQ(prefs.value("CurrentMoney", -1), levels[0].coins) << prefs;
    EXPECT_EQ(prefs.value("CurrentLevel", -1), 1) << prefs;
}

TEST(AutoplayDemo, WithoutLevelsTheBotPrintsNoLevelLines) {
    HeadlessRun run;
    const RunResult result = run.Run("", "--autoplay --until 60");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(FinishedLevels(result.output).empty()) << result.output;
    // Progress in the store shows that levels were played, so the missing lines are not due to an
    // idle bot.
    EXPECT_GT(run.ReadPrefs().value("CurrentLevel", 0), 0) << "the bot played on regardless";
}

TEST(AutoplayDemo, BadLevelCountsAreRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Zero is a number out of range and "two" is no number at all, yet both get the same message,
    // with the value quoted as typed.
    const Case cases[] = {
        {"--levels 2 --until 1", "--levels needs --autoplay"},
        {"--autoplay --levels 0 --until 1", "--levels: \"0\" is not a count of levels, 1 or more"},
        {"--autoplay --levels two --until 1", "--levels: \"two\" is not a count of levels, 1 or more"},
    };
    for (const auto& c : cases) {
        HeadlessRun run;
        const RunResult result = run.Run("", c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
    }
}

}  // namespace
}  // namespace headless::testing
