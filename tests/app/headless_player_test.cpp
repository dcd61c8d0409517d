// The headless player as a black box: options, script errors and the shipped entry flow.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/headless_run.h"

namespace headless::testing {
namespace {

TEST(HeadlessPlayer, BadOptionsAndScriptsExitWithCodeTwoAndOneLine) {
    struct Case {
        const char* script;
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"", "--dt 0", "--dt: \"0\" is not a frame time in (0, 1] seconds"},
        {"", "--platform windows", "--platform: \"windows\" is not android, iphone or other"},
        {"", "--bogus", "unknown option \"--bogus\""},
        {"", "--scene NoSuchScene --until 1", "unknown scene \"NoSuchScene\""},
        {"0.5 hop\n", "--until 1", "script line 1: unknown event \"hop\""},
        {"0.1 click Canvas/Nowhere\n", "--scene GDPR --until 1", "script line 1: no object at \"Canvas/Nowhere\""},
    };
    for (const auto& c : cases) {
        HeadlessRun run;
        RunResult result = run.Run(c.script, c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
    }
}

TEST(HeadlessPlayer, AFreshPlayerAnswersTheConsentQuestionOnceAndThenGoesStraightToTheMainScene) {
    HeadlessRun run;
    RunResult first = run.Run(
        "0.1 inspect Canvas/Question\n"
        "0.2 click @GDPR.onYesClick\n"
        "0.3 inspect Canvas/Thanks\n"
        "0.4 click Canvas/Thanks/Close\n"
        "0.6 inspect @GameController.mainPanel\n",
        "--until 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("inspect Canvas/Question: active=1"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("inspect Canvas/Thanks: active=1"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("inspect @GameController.mainPanel: active=1"), std::string::npos) << first.output;
    auto prefs = run.ReadPrefs();
    EXPECT_EQ(prefs.value("result_gdpr", -1), 1);
    EXPECT_EQ(prefs.value("result_gdpr_sdk", -1), 1);

    RunResult second = run.Run("0.1 inspect @GameController.mainPanel\n", "--until 0.5");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("inspect @GameController.mainPanel: active=1"), std::string::npos) << second.output;
}

}  // namespace
}  // namespace headless::testing
