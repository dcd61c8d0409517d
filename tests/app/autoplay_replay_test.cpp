// The autoplay bot's recorded input, replayed by the plain scripted player, plays the same game.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/headless_run.h"
#include "tests/support/file_text.h"

namespace headless::testing {
namespace {

// Shared by the recording and its replay: stores and outputs are compared whole, so both runs must
// stop at the same game time.
constexpr const char* kUntil = " --until 45";

// Writes the consent answer along with the level, so the ride begins without the consent question.
// Bot and replay must both start from this same store for their results to be comparable.
void StartAt(const HeadlessRun& run, int catalogueIndex) {
    run.WritePrefs({{"result_gdpr", 1}, {"CurrentLevel", catalogueIndex}});
}

class AutoplayReplay : public ::testing::TestWithParam<int> {};

// The bot plays and records, then a second run with its own store plays the recording without the
// bot. Equal stores show the same result, and equal outputs show that the log agrees line for line
// on the way there.
TEST_P(AutoplayReplay, RecordedInputReplaysToTheSameWinAndStore) {
    const int level = GetParam();
    HeadlessRun bot;
    StartAt(bot, level);
    const auto record = bot.dir() / "recorded.txt";
    RunResult played = bot.Run("", "--scene Main --autoplay --record '" + record.string() + "'" + kUntil);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const auto botStore = bot.ReadPrefs();
    // The bot won its level and went on to the next.
    ASSERT_GT(botStore.at("CurrentLevel").get<int>(), level) << played.output;

    const std::string script = support::ReadFileText(record);
    // A recording without the claim click would not cover the win, so this is checked before the
    // replay is run.
    ASSERT_NE(script.find("click @UIController.ClaimMoney"), std::string::npos) << script;
    HeadlessRun replay;
    StartAt(replay, level);
    RunResult replayed = replay.Run(script, std::string("--scene Main --ads auto") + kUntil);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replay.ReadPrefs(), botStore);
    EXPECT_EQ(replayed.output, played.output);
}

// Level1, a mid level and a late one with many obstacles (catalogue indices: Level1 is at 5).
INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoplayReplay, ::testing::Values(5, 45, 110));

// Neither run writes prefs or names a scene, so both begin as a new player does and the consent
// click has to come from the recording itself. Without that click the replay could not store the
// same answer.
TEST(AutoplayReplayFresh, ANewPlayersConsentAnswerReplaysWithTheRide) {
    HeadlessRun bot;
    const auto record = bot.dir() / "recorded.txt";
    RunResult played = bot.Run("", "--autoplay --record '" + record.string() + "'" + kUntil);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const auto botStore = bot.ReadPrefs();
    ASSERT_EQ(botStore.value("result_gdpr", -1), 1) << played.output;
    ASSERT_GT(botStore.value("CurrentLevel", 0), 0) << played.output;

    const std::string script = support::ReadFileText(record);
    ASSERT_NE(script.find("click @GDPR.onYesClick"), std::string::npos) << script;
    HeadlessRun replay;
    RunResult replayed = replay.Run(script, std::string("--ads auto") + kUntil);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replay.ReadPrefs(), botStore);
    EXPECT_EQ(replayed.output, played.output);
}

// The option is turned down as a bad command line, with exit code 2, instead of being ignored.
TEST(AutoplayOptions, RecordWithoutAutoplayIsRefused) {
    HeadlessRun run;
    RunResult result = run.Run("", "--record out.txt --until 1");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("--record needs --autoplay"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace headless::testing
