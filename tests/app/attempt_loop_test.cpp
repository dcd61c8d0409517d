// Whole level attempts on the shipped content, played by the scripts in tests/app/scripts through
// gravelkid-headless as a player would: the screens the player sees, the ads the game asks for and
// the progress stored at the end.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/headless_run.h"
#include "tests/support/file_text.h"

namespace headless::testing {
namespace {

std::string ReadScript(const std::string& name) {
    std::ifstream in(GK_SOURCE_DIR "/tests/app/scripts/" + name);
    EXPECT_TRUE(in) << "no script " << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The output holds lines starting with each of `expected`, in this order. Log lines may come
// between them, an inspection may not: every inspection the script asks for is expected.
void ExpectTranscript(const std::string& output, const std::vector<std::string>& expected) {
    std::istringstream lines(output);
    std::string line;
    std::size_t next = 0;
    while (next < expected.size() && std::getline(lines, line)) {
        if (line.starts_with(expected[next])) {
            ++next;
        } else if (line.starts_with("inspect ")) {
            ADD_FAILURE() << "saw \"" << line << "\" while waiting for \"" << expected[next] << "\"\n" << output;
            return;
        }
    }
    if (next < expected.size()) ADD_FAILURE() << "never saw \"" << expected[next] << "\"\n" << output;
}

class AttemptLoop : public ::testing::Test {
protected:
    // A player who has answered the consent question, starting on the main scene.
    RunResult Play(const std::string& script, double until) {
        run.WritePrefs({{"result_gdpr", 1}});
        return run.Run(ReadScript(script), "--scene Main --seed 1 --until " + std::to_string(until));
    }

    [[nodiscard]] nlohmann::json StoredPrefs() const {
        return nlohmann::json::parse(support::ReadFileText(run.prefs()), nullptr, /*allow_exceptions=*/false);
    }

    HeadlessRun run;
};

TEST_F(AttemptLoop, ACrashBoughtBackWithAVideoThenATripledClaimStoresTheCoinsAndTheNextLevel) {
    const RunResult result = Play("attempt_loop.txt", 22);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ExpectTranscript(result.output,
                     {
                         "inspect @UIController.levelText: active=1 text=\"LEVEL 1\"",
                         "inspect @UIController.menuMoneyText: active=1 text=\"0\"",
                         "inspect @GameController.mainPanel: active=1",
                         "inspect @GameController.mainPanel: active=0",
                         // The crash, with a video loaded: the continue offer instead of an interstitial.
                         "#vibration error",
                         "#ADS rewarded availability checking.....Result is:  <===True===>",
                         "inspect @UIController.gameOverPanel: active=1",
                         "inspect @UIController.continuePanel: active=1",
                         "inspect Canvas/GameOverPanel/RestartButton: active=0",
                         "#ADS rewarded video shown",
                         // Closing the offer asks for an interstitial, which the pacing refuses this early.
                         "#ADS interstitial availibility is <===FALSE===>",
                         "#ADS rewarded video finished",
                         "inspect @UIController.gameOverPanel: active=0",
                         // The ride on: the finish line, then the dance at the target.
                         "#vibration success",
                         "inspect @PlayerController.dancerBody: active=0",
                         "inspect @PlayerController.dancerBody: active=1",
                         // Success() between 15.5 s and 15.7 s; the success screen between 17.5 s and 17.7 s.
                         "inspect @UIController.successPanel: active=0",
                         "#ADS rewarded availability checking.....Result is:  <===True===>",
                         "inspect @UIController.successPanel: active=0",
                         "inspect @UIController.successPanel: active=0",
                         "#ADS interstitial availability checking..",
                         "inspect @UIController.successPanel: active=1",
                         "inspect @UIController.successPanelRewardText: active=1 text=\"50\"",
                         "inspect @UIController.fiveXClaimButton: active=1",
                         "#ADS rewarded video shown",
                         "#ADS rewarded video finished",
                         "inspect Canvas/RewardBox/Amount/MoneyText: active=1 text=\"150\"",
                         "inspect Canvas/SuccessPanel/Claims: active=0",
                         // The reward box closed: the main scene again, on the next level.
                         "#ADS banner ads requesting..",
                         "inspect @UIController.levelText: active=1 text=\"LEVEL 2\"",
                         "inspect @UIController.menuMoneyText: active=1 text=\"150\"",
                         "inspect Level2: active=1",
                     });
    EXPECT_EQ(result.output.find("#ADS interstitial ads shown."), std::string::npos) << result.output;

    const nlohmann::json prefs = StoredPrefs();
    ASSERT_TRUE(prefs.is_object()) << support::ReadFileText(run.prefs());
    EXPECT_EQ(prefs.value("CurrentLevel", -1), 1);
    EXPECT_EQ(prefs.value("CurrentMoney", -1), 150);
    EXPECT_EQ(prefs.value("result_gdpr", -1), 1);
}

TEST_F(AttemptLoop, WithoutVideosACrashShowsAnInterstitialAndTheSuccessScreenOnlyThePlainClaim) {
    const RunResult result = Play("interstitial_loop.txt", 148);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ExpectTranscript(result.output,
                     {
                         "inspect @UIController.levelText: active=1 text=\"LEVEL 1\"",
                         // The crash with no video: an interstitial, no continue offer, the restart button.
                         "#vibration error",
                         "#ADS rewarded availability checking.....Result is:  <===False===>",
                         "#ADS interstitial availibility is <===TRUE===>",
                         "#ADS interstitial ads shown.",
                         "inspect @UIController.gameOverPanel: active=1",
                         "inspect Canvas/GameOverPanel/ContinuePanel: active=0",
                         "inspect Canvas/GameOverPanel/RestartButton: active=1",
                         "#ADS interstitial closed. Last ad shown time updated",
                         // The restart: the same level again.
                         "#ADS banner ads requesting..",
                         "inspect @UIController.levelText: active=1 text=\"LEVEL 1\"",
                         "inspect @UIController.gameOverPanel: active=0",
                         "#vibration success",
                         "inspect @PlayerController.dancerBody: active=1",
                         "inspect @UIController.successPanel: active=0",
                         // Success() finds no video, so neither offer; the interstitial comes with the screen.
                         "#ADS rewarded availability checking.....Result is:  <===False===>",
                         "#ADS interstitial ads shown.",
                         "inspect @UIController.successPanel: active=1",
                         "inspect @UIController.successPanelRewardText: active=1 text=\"50\"",
                         "inspect @UIController.fiveXClaimButton: active=0",
                         "inspect Canvas/SuccessPanel/Claims/ClaimButton: active=1",
                         "#ADS interstitial closed. Last ad shown time updated",
                         "#ADS banner ads requesting..",
                         "inspect @UIController.levelText: active=1 text=\"LEVEL 2\"",
                         "inspect @UIController.menuMoneyText: active=1 text=\"50\"",
                         "inspect Level2: active=1",
                     });
    EXPECT_EQ(result.output.find("#ADS rewarded video shown"), std::string::npos) << result.output;

    const nlohmann::json prefs = StoredPrefs();
    ASSERT_TRUE(prefs.is_object()) << support::ReadFileText(run.prefs());
    EXPECT_EQ(prefs.value("CurrentLevel", -1), 1);
    EXPECT_EQ(prefs.value("CurrentMoney", -1), 50);
}

}  // namespace
}  // namespace headless::testing
