#pragma once
// Command-line options of level_qa.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace level_qa {

struct Options {
    std::filesystem::path content = GK_SOURCE_DIR "/content";
    std::filesystem::path out = GK_SOURCE_DIR "/build/level_qa";
    int jobs = 0;        // levels played at once; 0 for one per core this process may use
    bool quiet = false;  // no progress bar
    bool help = false;

    bool operator==(const Options&) const = default;
};

inline constexpr const char* kProgram = "level_qa";

// Parses argv (without the program name); on a bad option returns nullopt with a one-line message.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// What --help prints.
[[nodiscard]] std::string HelpText();

}  // namespace level_qa
