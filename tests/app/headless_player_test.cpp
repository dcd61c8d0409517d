// The headless player as a black box: options, script errors and the shipped entry flow.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/headless_run.h"

namespace headless::testing {
namespace {

// Splits the way getline does: "a\nb" and "a\nb\n" both give two lines, and empty output gives
// none. A final newline thus adds no empty entry, which matters where a test looks at
// lines.back().
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(HeadlessPlayer, BadOptionsAndScriptsExitWithCodeTwoAndOneLine) {
    struct Case {
        const char* script;
        const char* arguments;
        const char* message;
    };
    // The Canvas/Nowhere row is well-formed script. Its fault shows only when the target is looked
    // up in the loaded scene, yet it must end with the same exit code and the same form of message
    // as an option that cannot be read.
    const Case cases[] = {
        {"", "--dt 0", "--dt: \"0\" is not a frame time in (0, 1] seconds"},
        {"", "--platform windows", "--platform: \"windows\" is not android, iphone or other"},
        {"", "--bogus", "unknown option \"--bogus\""},
        {"", "--scene NoSuchScene --until 1", "unknown scene \"NoSuchScene\""},
        {"0.5 hop\n", "--until 1", "script line 1: unknown event \"hop\""},
        {"0.1 click Canvas/Nowhere\n", "--scene GDPR --until 1", "script line 1: no object at \"Canvas/Nowhere\""},
        {"0.1 press 1e39 5\n", "--until 1", "script line 1: \"1e39\" is beyond the range of a screen coordinate"},
        {"0.1 press\n0.1 drag 1e39 5\n", "--until 1",
         "script line 2: \"1e39\" is beyond the range of a screen coordinate"},
        {"0.1 press 1e-50 5\n", "--until 1", "script line 1: \"1e-50\" is beyond the range of a screen coordinate"},
        {"0.1 press nan 5\n", "--until 1", "script line 1: \"nan\" is not a finite number"},
        {"inf lift\n", "--until 1", "script line 1: \"inf\" is not a time in seconds"},
    };
    for (const auto& c : cases) {
        HeadlessRun run;
        RunResult result = run.Run(c.script, c.arguments);
        // Bad input exits with 2, which keeps it apart from the 1 of a run whose progress could
        // not be saved and the 0 of a good run.
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
        const std::vector<std::string> lines = Lines(result.output);
        // Only lines with the program's prefix are counted, so other output may stand beside the
        // error, but a second error line fails the test.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("gravelkid-headless: "); }),
                  1)
            << "one error line\n"
            << result.output;
    }
}

// Settings and preference files are the player's to edit: a broken one stops the start with one
// line naming the file and the field, never with a crash.
TEST(HeadlessPlayer, ABrokenSettingsFileIsOneLineNamingTheFileAndTheField) {
    // 1e400 is past the largest double, about 1.8e308, so the number cannot be held. The brackets
    // of the second text are balanced, which leaves its depth of 100000 as the thing to refuse.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"number too large", R"({"ads": {"loadDelay": 1e400}})", "/ads/loadDelay: number overflow parsing '1e400'"},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']'), ": nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        std::filesystem::create_directories(run.dir() / "config" / "gravelkid");
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before the player starts.
        std::ofstream(run.dir() / "config" / "gravelkid" / "settings.json") << c.text;
        // XDG_CONFIG_HOME points the player at this test's folder, where it looks for
        // gravelkid/settings.json, instead of at the settings of whoever runs the tests.
        const RunResult result =
            run.Run("", "--until 0.1", "XDG_CONFIG_HOME='" + (run.dir() / "config").string() + "'");
        EXPECT_EQ(result.exitCode, 2) << result.output;
        const std::string file = (run.dir() / "config" / "gravelkid" / "settings.json").string();
        EXPECT_NE(result.output.find("gravelkid-headless: " + file + ": "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST(HeadlessPlayer, ProgressThatCannotBeSavedIsReportedOnceAndOnTheLastLine) {
    HeadlessRun run;
    std::filesystem::path temp = run.prefs();
    // += appends to the file name and gives "prefs.json.tmp"; /= would have made a child of
    // prefs.json.
    temp += ".tmp";
    // A folder now holds the name the player needs for its temporary file. The entry inside keeps
    // it from being removed as an empty folder would be.
    std::filesystem::create_directories(temp / "in-the-way");
    // Answering the consent question changes the stored progress, so the run has something to
    // save.
    const RunResult result = run.Run("0.2 click @GDPR.onYesClick\n", "--until 3");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::vector<std::string> lines = Lines(result.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(
        lines.back().rfind("gravelkid-headless: progress not saved: " + run.prefs().string() + " (cannot create ", 0),
        0u)
        << result.output;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("could not save") != std::string::npos; }),
              1)
        << result.output;
    // A failed save must not leave a partly written file under the real name.
    EXPECT_FALSE(std::filesystem::exists(run.prefs()));
}

// Every link the game opens is one line, those a front-end would refuse too, with control
// characters shown rather than sent to the terminal.
TEST(HeadlessPlayer, PrintsEveryLinkTheGameOpens) {
    // In the last row the settings file receives a JSON \n escape, which the JSON parser turns
    // into a real newline. Printed raw it would start a line "Injected: yes" of its own; shown as
    // \x0a it stays within the one line.
    const struct {
        const char* link;  // the privacy policy link in the user's settings; empty: the shipped one
        const char* line;
    } cases[] = {
        {"", "Opened link: https://www.quillfen.com/gravelkid/privacy"},
        {"javascript:alert(1)", "Opened link: javascript:alert(1)"},
        {"https://x.test/a\\nInjected: yes", "Opened link: https://x.test/a\\x0aInjected: yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        HeadlessRun run;
        std::string environment;
        if (*c.link) {
            std::filesystem::create_directories(run.dir() / "config" / "gravelkid");
            // The link goes into the JSON text as it stands, so a row has to be written as the
            // inside of a JSON string, escapes included.
            std::ofstream(run.dir() / "config" / "gravelkid" / "settings.json")
                << "{\"privacyPolicyUrl\": \"" << c.link << "\"}";
            environment = "XDG_CONFIG_HOME='" + (run.dir() / "config").string() + "'";
        }
        const RunResult result = run.Run("0.1 click @GDPR.onPLClick\n", "--until 0.5", environment);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const std::vector<std::string> lines = Lines(result.output);
        // Whole lines are compared, so a link that was cut short or split in two does not count.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.line)), 1) << result.output;
    }
}

TEST(HeadlessPlayer, InspectTakesAQuotedTargetAndShowsTheNewFields) {
    HeadlessRun run;
    const RunResult result = run.Run(
        "0.1 inspect \"Main Camera\"\n"
        "0.1 inspect Canvas/Question\n",
        "--until 0.5");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("inspect \"Main Camera\": active=1 position="), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(" rotation="), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("inspect Canvas/Question: active=1"), std::string::npos) << result.output;
    // Nothing separates the two fields in the search text, so it fixes their order as well. The
    // count of 4 belongs to the shipped scene and changes with it.
    EXPECT_NE(result.output.find(" children=4 color="), std::string::npos) << result.output;
}

TEST(HeadlessPlayer, AFreshPlayerAnswersTheConsentQuestionOnceAndThenGoesStraightToTheMainScene) {
    HeadlessRun run;
    // The steps depend on each other: Thanks is inspected after the answer, and the main panel
    // only after Thanks is closed. The gaps of 0.1 seconds or more leave several frames, at sixty
    // a second, for each click to take effect. A target that cannot be found would end the run
    // with an error.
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
    // -1 stands in for a missing key, so the failure message tells "never stored" from a stored 0.
    EXPECT_EQ(prefs.value("result_gdpr", -1), 1);
    EXPECT_EQ(prefs.value("result_gdpr_sdk", -1), 1);

    // The same HeadlessRun keeps the same prefs.json, so this run starts from the answer stored
    // above. No click is sent: the main panel has to be active by 0.1 seconds on its own.
    RunResult second = run.Run("0.1 inspect @GameController.mainPanel\n", "--until 0.5");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("inspect @GameController.mainPanel: active=1"), std::string::npos) << second.output;
}

}  // namespace
}  // namespace headless::testing
