#pragma once
// Command-line options of gravelkid, the desktop game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/common/launch_options.h"

namespace desktop {

// A picture of the window written to `file` once the game clock reaches `at` seconds.
struct Shot {
    std::filesystem::path file;
    double at = 0.0;

    bool operator==(const Shot&) const = default;
};

// An empty prefs path means the per-user file.
struct Options : app::LaunchOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    std::vector<Shot> shots;
    int frames = 0;         // above 0: time that many frames, print the summary and quit
    bool autoplay = false;  // the autoplay bot plays
    bool help = false;

    bool operator==(const Options&) const = default;
};

inline constexpr const char* kProgram = "gravelkid";

// Parses argv (without the program name); on a bad option returns nullopt with a one-line message.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// What --help prints.
[[nodiscard]] std::string HelpText();

}  // namespace desktop
