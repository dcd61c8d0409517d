/*
 * Declare describes the options, and kOptions hands it and ReadShots to the common ProgramOptions.
 * --screenshot and --at are only collected during parsing; ReadShots then walks the order they
 * were given in and builds the shots. A negative time marks a shot as still waiting for its --at.
 * Bad shot times are refused with a message in error, not corrected.
 */
#include "app/desktop/options.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "app/common/command_line.h"

namespace desktop {
namespace {

constexpr const char* kAbout = "gravelkid: the game in a window";
constexpr int kMaxWindowSide = 8192;

std::optional<int> ReadSide(std::string_view text) {
    const std::optional<int> side = app::ReadNumber<int>(text);
    return side && *side >= 1 && *side <= kMaxWindowSide ? side : std::nullopt;
}

// Splits at the first x, so 540x960 gives 540 and 960; one bad side refuses the whole size.
std::optional<std::pair<int, int>> ReadWindowSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ReadSide(text.substr(0, x));
    const auto height = ReadSide(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

// Infinity and NaN are refused, as no game clock reading would reach them. Refusing negatives
// keeps kNoTimeYet distinct from a time that was read.
bool IsTime(double at) { return std::isfinite(at) && at >= 0.0; }
// A shot's time until its --at has been read.
constexpr double kNoTimeYet = -1.0;

bool TakeWindowSize(std::string_view text, Options& o) {
    const auto size = ReadWindowSize(text);
    if (size) std::tie(o.windowWidth, o.windowHeight) = *size;
    return size.has_value();
}

void Declare(app::CommandLine& line, Options& o) {
    app::DeclareLaunchOptions(line, o, "prefs.json in the user's data folder");
    // The options are captured by reference, so they have to outlive the parsing of the line.
    line.Value(
        "--window", [&o](std::string_view text) { return TakeWindowSize(text, o); },
        "a size WIDTHxHEIGHT, each 1 to 8192", "WxH", "the window's size (default 540x960)");
    // Each --screenshot pairs with the --at after it, so they are read once the line is parsed.
    line.app()
        .add_option("--screenshot", "save the window as a PNG once the game clock reaches the --at after it")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // TakeAll keeps the value of each repeat, which ReadShots needs to match times to files.
    line.app()
        .add_option("--at", "the game time in seconds of the --screenshot before it")
        ->type_name("SECONDS")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    line.Number(
        "--frames", o.frames, [](int n) { return n >= 1; }, "a frame count of 1 or more", "N",
        "time N frames, print the median and 95th percentile and quit");
    line.Flag("--autoplay", o.autoplay, "the headless player's bot plays");
}

std::string ShotWithoutTime(const Options& o) {
    return "--screenshot " + o.shots.back().file.string() + " needs --at SECONDS";
}

bool ReadShotTime(const std::string& text, Options& o, std::string& error) {
    // Refuses a second --at for the same shot as well as one with no shot before it.
    if (o.shots.empty() || o.shots.back().at >= 0.0) {
        error = "--at needs a --screenshot FILE before it";
        return false;
    }
    const std::optional<double> at = app::ReadNumber<double>(text);
    if (!at || !IsTime(*at)) {
        error = app::NotA("--at", text, "a time in seconds");
        return false;
    }
    o.shots.back().at = *at;
    return true;
}

// Each --screenshot FILE takes the --at SECONDS given after it, before the next --screenshot.
bool ReadShots(app::CommandLine& line, Options& o, std::string& error) {
    const CLI::Option* files = line.app().get_option("--screenshot");
    const CLI::Option* times = line.app().get_option("--at");
    std::size_t nextFile = 0, nextTime = 0;
    // parse_order lists an option once for each time it was given, so the two counters follow the
    // values along. For --screenshot a.png --at 2 --screenshot b.png --at 5, the shots become
    // a.png at 2 and b.png at 5.
    for (const CLI::Option* option : line.app().parse_order()) {
        if (option == files) {
            if (!o.shots.empty() && o.shots.back().at < 0.0) {
                error = ShotWithoutTime(o);
                return false;
            }
            o.shots.push_back({.file = files->results().at(nextFile++), .at = kNoTimeYet});
        } else if (option == times && !ReadShotTime(times->results().at(nextTime++), o, error)) {
            return false;
        }
    }
    // The check in the loop needs another --screenshot to follow, so the last shot is checked
    // here. The result is read from error, which must be empty on entry.
    if (!o.shots.empty() && o.shots.back().at < 0.0) error = ShotWithoutTime(o);
    return error.empty();
}

constexpr app::ProgramOptions<Options> kOptions{kProgram, kAbout, Declare, ReadShots};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    return kOptions.Parse(args, error);
}

std::string HelpText() { return kOptions.Help(); }

}  // namespace desktop
