// The headless player's command line, read in-process.
#include "app/headless/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace headless {
namespace {

// Builds the label for failure messages, so {"--dt", "0"} reads "--dt 0". The blank is added only
// once something has been written, which keeps it from leading the text.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

struct GoodCase {
    std::vector<std::string> args;
    // A case names only the fields that differ from a default Options, so a new default does not
    // disturb these cases; the defaults have a test of their own.
    std::function<void(Options&)> expect;  // changes the defaults into the expected options
};

TEST(HeadlessOptions, GoodArgumentListsGiveTheirOptions) {
    // Two cases pin rules that are easy to miss. A repeated option takes its last value, so "auto"
    // followed by "manual" ends where the defaults began. And --help wins over the bad value
    // "soon" before it: the parse succeeds, with until left at its default.
    const GoodCase cases[] = {
        {{}, [](Options&) {}},
        {{"--content", "/tmp/c", "--prefs", "/tmp/p.json", "--seed", "9"},
         [](Options& o) {
             o.content = "/tmp/c";
             o.prefs = "/tmp/p.json";
             o.seed = 9;
         }},
        {{"--platform", "iphone"},
         [](Options& o) {
             o.platform = engine::RuntimePlatform::IPhonePlayer;
             // The parser records that a platform was named, apart from which one, so a caller can
             // tell a choice from the default.
             o.platformGiven = true;
         }},
        {{"--dt", "1", "--until", "0"},
         [](Options& o) {
             // Both values sit on the edge of what is allowed: 1 is the closed end of (0, 1], and
             // a run may end at time 0, while -1 is refused below.
             o.dt = 1.0;
             o.until = 0.0;
         }},
        {{"--dt", "0.02", "--until", "148.5"},
         [](Options& o) {
             o.dt = 0.02;
             o.until = 148.5;
         }},
        {{"--script", "-", "--scene", "Main", "--events", "e.jsonl"},
         [](Options& o) {
             o.script = "-";
             o.scene = "Main";
             o.events = "e.jsonl";
         }},
        {{"--ads", "auto"}, [](Options& o) { o.adsAuto = true; }},
        {{"--ads", "auto", "--ads", "manual"}, [](Options&) {}},
        {{"--realtime"}, [](Options& o) { o.realtime = true; }},
        {{"--autoplay", "--record", "bot.txt"},
         [](Options& o) {
             o.autoplay = true;
             o.record = "bot.txt";
         }},
        {{"--record", "bot.txt", "--autoplay"},
         [](Options& o) {
             // The same pair as above in the other order. That --record needs --autoplay can
             // therefore be judged only after the whole list has been read.
             o.autoplay = true;
             o.record = "bot.txt";
         }},
        {{"--autoplay", "--levels", "3"},
         [](Options& o) {
             o.autoplay = true;
             o.levels = 3;
         }},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"--until", "soon", "--help"}, [](Options& o) { o.help = true; }},
    };
    for (const auto& c : cases) {
        Options expected;
        c.expect(expected);
        std::string error;
        auto parsed = ParseOptions(c.args, error);
        ASSERT_TRUE(parsed.has_value()) << Joined(c.args) << ": " << error;
        EXPECT_TRUE(*parsed == expected) << Joined(c.args);
    }
}

TEST(HeadlessOptions, DefaultsAreTheRepositoryContentAStoreInMemoryAndAMinuteAtSixtyFramesASecond) {
    const Options o;
    // The folder and "/content" are joined as string literals, so the build has to define
    // GK_SOURCE_DIR as a quoted string.
    EXPECT_EQ(o.content, std::filesystem::path(GK_SOURCE_DIR "/content"));
    EXPECT_TRUE(o.prefs.empty());
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(o.until, 60.0);
    EXPECT_FALSE(o.platformGiven);
    EXPECT_FALSE(o.adsAuto);
    EXPECT_FALSE(o.autoplay);
    // The command line refuses --levels 0, so this default cannot be mistaken for a count that
    // somebody gave.
    EXPECT_EQ(o.levels, 0);
}

struct BadCase {
    std::vector<std::string> args;
    // The complete message, compared for equality. It carries no program name; the
    // "gravelkid-headless: " in front of it appears only in the player's own output.
    std::string error;
};

TEST(HeadlessOptions, BadArgumentListsGiveAOneLineErrorNamingTheOptionAndValue) {
    // "--levels 0" comes with --autoplay so that the range is the only thing wrong with it;
    // "--levels 2" is a good count that fails only for want of --autoplay.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"Main"}, "unknown option \"Main\""},
        {{"--script"}, "--script needs a value"},
        {{"--until", "1", "--scene"}, "--scene needs a value"},
        {{"--dt", "0"}, "--dt: \"0\" is not a frame time in (0, 1] seconds"},
        {{"--dt", "1.5"}, "--dt: \"1.5\" is not a frame time in (0, 1] seconds"},
        {{"--dt", "fast"}, "--dt: \"fast\" is not a frame time in (0, 1] seconds"},
        {{"--until", "-1"}, "--until: \"-1\" is not a time in seconds"},
        {{"--platform", "windows"}, "--platform: \"windows\" is not android, iphone or other"},
        {{"--seed", "-3"}, "--seed: \"-3\" is not a whole number"},
        {{"--ads", "sometimes"}, "--ads: \"sometimes\" is not auto or manual"},
        {{"--record", "bot.txt"}, "--record needs --autoplay"},
        {{"--autoplay", "--levels", "0"}, "--levels: \"0\" is not a count of levels, 1 or more"},
        {{"--levels", "2"}, "--levels needs --autoplay"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = ParseOptions(c.args, error);
        EXPECT_FALSE(parsed.has_value()) << Joined(c.args);
        EXPECT_EQ(error, c.error) << Joined(c.args);
    }
}

TEST(HeadlessOptions, TheHelpListsEveryOption) {
    const std::string help = HelpText();
    // The value placeholder is part of each search text, so rewording "--seed N" in the help
    // breaks this test. The list is kept by hand: a new option goes unnoticed here until it is
    // added.
    for (const char* option :
         {"--content DIR", "--prefs FILE", "--platform android|iphone|other", "--seed N", "--dt SECONDS",
          "--until SECONDS", "--script FILE|-", "--scene NAME", "--ads auto|manual", "--events FILE", "--realtime",
          "--autoplay", "--record FILE", "--levels N"})
        EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
}

}  // namespace
}  // namespace headless
