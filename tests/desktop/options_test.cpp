/*
 * Checks the command-line parser with tables of argument lists. A good list must give exactly the
 * expected options, built by editing a default Options, and a bad list must give no options and an
 * exact error text. Separate tests pin down the defaults, on which the good cases rest, and the
 * option forms shown in the help.
 */
#include "app/desktop/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using desktop::Options;
using desktop::ParseOptions;

// Makes a readable label for failure messages: {"--seed", "3"} becomes "--seed 3". The space is
// left out while the result is still empty.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

// A case states just the fields it changes. The whole struct is compared, so an option that
// disturbs another field fails as well.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(Options&)> expect;  // changes the defaults into the expected options
};

TEST(DesktopOptions, GoodArgumentListsGiveTheirOptions) {
    // The rows without special fields matter too: an empty list leaves the defaults, "other"
    // changes nothing but platformGiven, and 4294967295 is the largest 32-bit unsigned seed. In
    // the last rows --help wins over a bad argument, whether that comes after it or before it.
    const GoodCase cases[] = {
        {{}, [](Options&) {}},
        {{"--content", "/tmp/c", "--prefs", "/tmp/p.json"},
         [](Options& o) {
             o.content = "/tmp/c";
             o.prefs = "/tmp/p.json";
         }},
        {{"--platform", "android"},
         [](Options& o) {
             o.platform = engine::RuntimePlatform::Android;
             o.platformGiven = true;
         }},
        {{"--platform", "iphone"},
         [](Options& o) {
             o.platform = engine::RuntimePlatform::IPhonePlayer;
             o.platformGiven = true;
         }},
        {{"--platform", "other"}, [](Options& o) { o.platformGiven = true; }},
        {{"--seed", "4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
        {{"--window", "1x8192"},
         [](Options& o) {
             // 1 and 8192 are the two ends of the accepted range; the bad cases try 0 and 8193,
             // just outside it.
             o.windowWidth = 1;
             o.windowHeight = 8192;
         }},
        {{"--window", "1080x1920"},
         [](Options& o) {
             o.windowWidth = 1080;
             o.windowHeight = 1920;
         }},
        {{"--screenshot", "a.png", "--at", "0", "--screenshot", "b.png", "--at", "2.5"},
         [](Options& o) {
             // Each --at belongs to the screenshot named before it, and time 0 is allowed.
             o.shots = {{"a.png", 0.0}, {"b.png", 2.5}};
         }},
        {{"--screenshot", "a.png", "--seed", "3", "--at", "1"},
         [](Options& o) {
             // Another option may stand between a screenshot and its --at.
             o.shots = {{"a.png", 1.0}};
             o.seed = 3;
         }},
        {{"--frames", "600", "--autoplay"},
         [](Options& o) {
             o.frames = 600;
             o.autoplay = true;
         }},
        {{"--window=800x600", "--seed", "1", "--seed", "2"},
         [](Options& o) {
             // Shows the --name=value form, and that the last value wins when an option is
             // repeated: seeds 1 and 2 give 2.
             o.windowWidth = 800;
             o.windowHeight = 600;
             o.seed = 2;
         }},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"--help", "--no-such-option"}, [](Options& o) { o.help = true; }},
        {{"--window", "0x0", "--help"}, [](Options& o) { o.help = true; }},
    };
    for (const auto& c : cases) {
        Options expected;
        c.expect(expected);
        std::string error;
        auto parsed = ParseOptions(c.args, error);
        // This has to be an assertion that stops the test, because the next line dereferences the
        // result.
        ASSERT_TRUE(parsed.has_value()) << Joined(c.args) << ": " << error;
        EXPECT_TRUE(*parsed == expected) << Joined(c.args);
    }
}

TEST(DesktopOptions, DefaultsAreTheRepositoryContentAndAPortraitWindow) {
    Options o;
    EXPECT_EQ(o.content, std::filesystem::path(GK_SOURCE_DIR "/content"));
    EXPECT_TRUE(o.prefs.empty());
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_FALSE(o.platformGiven);
    // The parser refuses "--frames 0", so 0 can stand for no frame count given.
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.shots.empty());
}

struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

TEST(DesktopOptions, BadArgumentListsGiveAOneLineErrorNamingTheOptionAndValue) {
    // Numbers must match as a whole: "12abc", " 5x10" and "540x960x2" are refused instead of being
    // read in part. "inf" and "nan" are refused although common number parsers accept them. An
    // --at uses up its screenshot, so a second one has nothing to belong to, and of two
    // screenshots in a row the first is reported as lacking its time.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--content"}, "--content needs a value"},
        {{"--platform", "ios"}, "--platform: \"ios\" is not android, iphone or other"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number"},
        {{"--seed", "12abc"}, "--seed: \"12abc\" is not a whole number"},
        {{"--window", "540"}, "--window: \"540\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", "x960"}, "--window: \"x960\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", "540x"}, "--window: \"540x\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", "0x5"}, "--window: \"0x5\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", "5x8193"}, "--window: \"5x8193\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", "540x960x2"}, "--window: \"540x960x2\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", "-5x10"}, "--window: \"-5x10\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window", " 5x10"}, "--window: \" 5x10\" is not a size WIDTHxHEIGHT, each 1 to 8192"},
        {{"--window"}, "--window needs a value"},
        {{"--at", "1"}, "--at needs a --screenshot FILE before it"},
        {{"--screenshot", "a.png"}, "--screenshot a.png needs --at SECONDS"},
        {{"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"}, "--screenshot a.png needs --at SECONDS"},
        {{"--screenshot", "a.png", "--at", "1", "--at", "2"}, "--at needs a --screenshot FILE before it"},
        {{"--screenshot", "a.png", "--at", "-1"}, "--at: \"-1\" is not a time in seconds"},
        {{"--screenshot", "a.png", "--at", "inf"}, "--at: \"inf\" is not a time in seconds"},
        {{"--screenshot", "a.png", "--at", "nan"}, "--at: \"nan\" is not a time in seconds"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at: \"soon\" is not a time in seconds"},
        {{"--screenshot", "a.png", "--at"}, "--at needs a value"},
        {{"--frames", "0"}, "--frames: \"0\" is not a frame count of 1 or more"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a frame count of 1 or more"},
        {{"540x960"}, "unknown option \"540x960\""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = ParseOptions(c.args, error);
        // Nothing here reads the parsed value, so a failure is recorded and the remaining cases
        // still run.
        EXPECT_FALSE(parsed.has_value()) << Joined(c.args);
        EXPECT_EQ(error, c.error) << Joined(c.args);
    }
}

TEST(DesktopOptions, TheHelpListsEveryOption) {
    const std::string help = desktop::HelpText();
    // The value placeholder is part of the search, so the help must show how each of these options
    // is written and not just mention its name.
    for (const char* option : {"--content DIR", "--prefs FILE", "--platform android|iphone|other", "--seed N",
                               "--window WxH", "--screenshot FILE", "--at SECONDS", "--frames N", "--autoplay"})
        EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
}

}  // namespace
