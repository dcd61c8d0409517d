#pragma once
// Command-line options of gravelkid-headless.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/common/launch_options.h"

namespace headless {

// An empty prefs path keeps the store in memory.
struct Options : app::LaunchOptions {
    double dt = 1.0 / 60.0;
    double until = 60.0;
    std::string script;     // a file, "-" for standard input, empty for none
    std::string scene;      // empty: the start-up scene from the settings
    std::string events;     // analytics events as JSON lines; empty: the settings' file
    bool adsAuto = false;   // every shown ad runs its length and closes by itself
    bool autoplay = false;  // the bot plays (after the script's events, if any)
    std::string record;     // where the bot writes its input as a script; empty for nowhere
    int levels = 0;         // with autoplay: end once the bot has finished this many, a line for each; 0: no end
    bool realtime = false;  // keep game time with the wall clock (for peers on the network)
    bool help = false;

    bool operator==(const Options&) const = default;
};

inline constexpr const char* kProgram = "gravelkid-headless";

// Parses argv (without the program name); on a bad option returns nullopt with a one-line message.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// What --help prints.
[[nodiscard]] std::string HelpText();

}  // namespace headless
