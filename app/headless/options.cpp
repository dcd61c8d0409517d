/*
 * Declares the program's options once, for the shared command-line code to parse arguments and
 * build the help text from. Declare binds each option to a field of Options, Check judges
 * combinations of options, and kOptions ties the two to the program's name and description.
 */
#include "app/headless/options.h"

#include "app/common/command_line.h"

namespace headless {
namespace {

constexpr const char* kAbout =
    "gravelkid-headless: the game with no window, driven by a timed script or the autoplay bot";

// The defaults quoted in these help texts are plain words; the real ones are the initialisers in
// Options, and both must change together.
void Declare(app::CommandLine& line, Options& o) {
    app::DeclareLaunchOptions(line, o, "kept in memory");
    // NaN fails both comparisons, so the test refuses it along with 0 and 1.5.
    line.Number(
        "--dt", o.dt, [](double dt) { return dt > 0.0 && dt <= 1.0; }, "a frame time in (0, 1] seconds", "SECONDS",
        "the engine's tick (default 1/60)");
    line.Number(
        "--until", o.until, [](double t) { return t >= 0.0; }, "a time in seconds", "SECONDS",
        "stop at this game time (default 60)");
    line.Text("--script", o.script, "FILE|-", "the timed script to play; - reads standard input");
    line.Text("--scene", o.scene, "NAME", "the scene to start in (default: the start-up scene)");
    line.Choice("--ads", o.adsAuto, {{"auto", true}, {"manual", false}},
                "auto: every ad shown runs its length and closes by itself (default manual)");
    line.Text("--events", o.events, "FILE", "append the analytics events as JSON lines to FILE");
    line.Flag("--realtime", o.realtime, "keep game time with the wall clock");
    line.Flag("--autoplay", o.autoplay, "the bot plays (after the script's events)");
    line.Text("--record", o.record, "FILE", "write what the bot did as a script (with --autoplay)");
    line.Number(
        "--levels", o.levels, [](int n) { return n >= 1; }, "a count of levels, 1 or more", "N",
        "end once the bot has finished N levels, printing a line for each (with --autoplay)");
}

// The result is whether error is still empty, so error must come in empty. levels starts at 0 and
// the option itself takes 1 or more, so a value above 0 means it was given.
bool Check(app::CommandLine&, Options& o, std::string& error) {
    if (!o.record.empty() && !o.autoplay)
        error = "--record needs --autoplay";
    else if (o.levels > 0 && !o.autoplay)
        error = "--levels needs --autoplay";
    return error.empty();
}

constexpr app::ProgramOptions<Options> kOptions{kProgram, kAbout, Declare, Check};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    return kOptions.Parse(args, error);
}

std::string HelpText() { return kOptions.Help(); }

}  // namespace headless
