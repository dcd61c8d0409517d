#pragma once
// Command-line options of validate_content.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::validate {

struct Options {
    std::filesystem::path content = std::filesystem::path(GK_SOURCE_DIR) / "content";
    std::vector<std::string> levels;  // empty: every level
    bool listObstacles = false;
    bool help = false;

    bool operator==(const Options&) const = default;
};

inline constexpr const char* kProgram = "validate_content";

// Parses argv (without the program name); on a bad option returns nullopt with a one-line message.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// What --help prints.
[[nodiscard]] std::string HelpText();

}  // namespace tools::validate
