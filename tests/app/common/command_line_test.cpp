// The command-line parser every program shares, and the five programs' command lines as a
// user meets them: --help, and the one-line error with exit code 2.
#include "app/common/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace app {
namespace {

// Joins the arguments with spaces to label a failing case: {"--count", "7"} gives "--count 7". The
// separator goes in only once there is some text, so there is no leading space.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

enum class Colour { Red, Green, Blue };

// The initial values double as the expected result for options a line leaves out, so {} in a case
// means that nothing changed.
struct Values {
    std::string name = "none";
    int32_t count = 1;
    Colour colour = Colour::Red;
    bool loud = false;

    // Compares every field, so a case also fails when an option changes a value it should not
    // touch.
    bool operator==(const Values&) const = default;
};

struct Outcome {
    Parsed parsed = Parsed::Run;
    Values values;
    std::string error;
};

// The parser writes straight into outcome.values through the references given here, so outcome is
// declared first and outlives the parser.
Outcome ParseSample(const std::vector<std::string>& args) {
    Outcome outcome;
    CommandLine line("sample", "sample: a program to try the parser on");
    line.Text("--name", outcome.values.name, "NAME", "a name");
    // The phrase after the check completes the error message: -1 fails n >= 0 and gives "-1" is
    // not a count of 0 or more.
    line.Number(
        "--count", outcome.values.count, [](int32_t n) { return n >= 0; }, "a count of 0 or more", "N", "a count");
    line.Choice("--colour", outcome.values.colour,
                {{"red", Colour::Red}, {"green", Colour::Green}, {"blue", Colour::Blue}}, "a colour");
    line.Flag("--loud", outcome.values.loud, "shout");
    outcome.parsed = line.Parse(args, outcome.error);
    return outcome;
}

struct GoodLine {
    std::vector<std::string> args;
    Values values;
};

// A repeated option keeps its last value, so 3 then 9 gives 9. An option that needs a value takes
// the next argument whatever it looks like: after --name, "--loud" is the name and the flag stays
// off. An empty separate argument is a valid name.
TEST(CommandLine, GoodLinesGiveTheirValues) {
    const GoodLine cases[] = {
        {{}, {}},
        {{"--name", "Ada", "--count", "7", "--colour", "blue", "--loud"}, {"Ada", 7, Colour::Blue, true}},
        {{"--name=Ada", "--count=0"}, {"Ada", 0, Colour::Red, false}},
        {{"--count", "3", "--count", "9"}, {"none", 9, Colour::Red, false}},
        {{"--name", "--loud"}, {"--loud", 1, Colour::Red, false}},
        {{"--name", "-"}, {"-", 1, Colour::Red, false}},
        {{"--name", ""}, {"", 1, Colour::Red, false}},
        {{"--count", "2147483647"}, {"none", 2147483647, Colour::Red, false}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = ParseSample(c.args);
        EXPECT_EQ(outcome.parsed, Parsed::Run) << Joined(c.args) << ": " << outcome.error;
        EXPECT_TRUE(outcome.values == c.values) << Joined(c.args);
    }
}

struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

// Parsing reports the first bad option, so "--other" is not mentioned after "--bogus". Nothing
// after the equals sign counts as a missing value. 2147483648 is one more than an int32_t holds
// and is refused, not wrapped, and choices are matched with their case, so "Red" is not red.
TEST(CommandLine, BadLinesGiveOneLineNamingTheOptionAndValue) {
    const BadLine cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--name", "x", "--bogus", "--other"}, "unknown option \"--bogus\""},
        {{"stray"}, "unknown option \"stray\""},
        {{"-q"}, "unknown option \"-q\""},
        {{"--name"}, "--name needs a value"},
        {{"--loud", "--count"}, "--count needs a value"},
        {{"--count", "-1"}, "--count: \"-1\" is not a count of 0 or more"},
        {{"--count", "+1"}, "--count: \"+1\" is not a count of 0 or more"},
        {{"--count", "1.5"}, "--count: \"1.5\" is not a count of 0 or more"},
        {{"--count", " 1"}, "--count: \" 1\" is not a count of 0 or more"},
        {{"--count", "2147483648"}, "--count: \"2147483648\" is not a count of 0 or more"},
        {{"--count="}, "--count needs a value"},
        {{"--colour", "Red"}, "--colour: \"Red\" is not red, green or blue"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = ParseSample(c.args);
        EXPECT_EQ(outcome.parsed, Parsed::Bad) << Joined(c.args);
        EXPECT_EQ(outcome.error, c.error) << Joined(c.args);
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << Joined(c.args);
    }
}

// Help wins on either side of a mistake, so the parser can't return Bad at the first error without
// looking at the remaining arguments.
TEST(CommandLine, HelpAnywhereAsksForTheHelpEvenBesideABadOption) {
    const std::vector<std::vector<std::string>> lines = {
        {"--help"}, {"-h"}, {"--help", "--bogus"}, {"--bogus", "--help"}, {"--count", "-5", "--help"}};
    for (const auto& args : lines) EXPECT_EQ(ParseSample(args).parsed, Parsed::Help) << Joined(args);
}

// The choice option's placeholder is built from its names in the order given, joined by bars,
// while a text option shows the name it was passed.
TEST(CommandLine, TheHelpNamesTheProgramEveryOptionAndItsValue) {
    CommandLine line("sample", "sample: a program to try the parser on");
    Values values;
    line.Text("--name", values.name, "NAME", "a name");
    line.Choice("--colour", values.colour, {{"red", Colour::Red}, {"blue", Colour::Blue}}, "a colour");
    const std::string help = line.Help();
    for (const char* part : {"sample: a program to try the parser on", "Usage: sample", "--help", "--name NAME",
                             "a name", "--colour red|blue"})
        EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
}

// --- The programs ---------------------------------------------------------------------------

class ProgramCommandLine : public ::testing::TestWithParam<const char*> {
protected:
    // The program path is quoted but the arguments are not, so the shell splits them and applies
    // the redirection in stream. Input comes from /dev/null, so a program that reads it meets the
    // end at once and can't hang the test.
    [[nodiscard]] support::ProgramRun Run(const std::string& arguments, const char* stream = "2>&1") const {
        return support::RunCommand(support::ShellQuoted(support::BuiltProgram(GetParam())) + " " + arguments + " " +
                                   stream + " </dev/null");
    }
};

// Standard error is thrown away here, so the text is found only if the help went to standard
// output.
TEST_P(ProgramCommandLine, HelpPrintsTheUsageOnStandardOutputAndExitsZero) {
    const support::ProgramRun run = Run("--help", "2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string name = GetParam();
    EXPECT_TRUE(run.output.starts_with(name + ": ")) << run.output;
    EXPECT_NE(run.output.find("Usage: " + name + " [OPTIONS]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--content DIR"), std::string::npos) << run.output;
}

TEST_P(ProgramCommandLine, ABadOptionGivesOneLineOnStandardErrorAndExitCodeTwo) {
    const std::string name = GetParam();
    const struct {
        const char* arguments;
        std::string line;
    } cases[] = {
        {"--bogus", name + ": unknown option \"--bogus\"\n"},
        {"--content", name + ": --content needs a value\n"},
    };
    for (const auto& c : cases) {
        // Redirections apply from left to right: standard error first joins the captured output,
        // then standard output alone is dropped. In the reverse order both would be dropped. The
        // exact comparison therefore proves that one line, and nothing else, went to standard
        // error.
        EXPECT_EQ(Run(c.arguments, "2>&1 >/dev/null").output, c.line) << c.arguments;
        EXPECT_EQ(Run(c.arguments).exitCode, kBadCommandLine) << c.arguments;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFive, ProgramCommandLine,
                         ::testing::Values("gravelkid", "gravelkid-headless", "level_gen", "validate_content",
                                           "level_qa"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "gravelkid-headless" becomes "gravelkid_headless".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace app
