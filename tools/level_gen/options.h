#pragma once
// Command-line options of level_gen.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::level_gen {

// The seed the shipped content was made with.
inline constexpr uint64_t kShippedSeed = 20261223;
inline constexpr int kShippedLevels = 120;
inline constexpr int kShippedBonusLevels = 5;

struct Options {
    uint64_t seed = kShippedSeed;
    std::filesystem::path content = std::filesystem::path(GK_SOURCE_DIR) / "content";
    int levels = kShippedLevels;
    int bonusLevels = kShippedBonusLevels;
    bool quiet = false;
    bool help = false;

    bool operator==(const Options&) const = default;
};

inline constexpr const char* kProgram = "level_gen";

// Parses argv (without the program name); on a bad option returns nullopt with a one-line message.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// What --help prints.
[[nodiscard]] std::string HelpText();

}  // namespace tools::level_gen
