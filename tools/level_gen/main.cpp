// level_gen: writes the shipped levels (content/Levels/Level1..LevelN and Bonus0..BonusM) and
// their road meshes (content/Meshes/Levels/<level>/), the same files for the same seed.
//
//   level_gen [--seed N] [--content DIR] [--levels N] [--bonus M] [--quiet]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/level_gen/level_builder.h"
#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/obstacles.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::level_gen;

// The seed the shipped content was made with.
constexpr uint64_t kShippedSeed = 20261223;
constexpr int kShippedLevels = 120;
constexpr int kShippedBonusLevels = 5;

struct Options {
    uint64_t seed = kShippedSeed;
    fs::path content = fs::path(GK_SOURCE_DIR) / "content";
    int levels = kShippedLevels;
    int bonusLevels = kShippedBonusLevels;
    bool quiet = false;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "level_gen: " << problem << "\n"
              << "usage: level_gen [--seed N] [--content DIR] [--levels N] [--bonus M] [--quiet]\n";
    std::exit(2);
}

uint64_t ParseNumber(std::string_view option, const char* text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') Usage(std::string(option) + " needs a whole number, not \"" + text + "\"");
    return value;
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--seed")
            options.seed = ParseNumber(arg, value());
        else if (arg == "--content")
            options.content = value();
        else if (arg == "--levels")
            options.levels = static_cast<int>(ParseNumber(arg, value()));
        else if (arg == "--bonus")
            options.bonusLevels = static_cast<int>(ParseNumber(arg, value()));
        else if (arg == "--quiet")
            options.quiet = true;
        else
            Usage("unknown option \"" + std::string(arg) + "\"");
    }
    if (options.levels < 1) Usage("--levels must be at least 1");
    return options;
}

// Clears what an earlier run wrote, so no level of a longer run is left behind.
void RemoveEarlierOutput(const fs::path& content) {
    fs::remove_all(content / "Meshes" / "Levels");
    if (!fs::is_directory(content / "Levels")) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "Levels")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && (name.starts_with("Level") || name.starts_with("Bonus")))
            fs::remove(entry.path());
    }
}

void Write(const Options& options, const LevelPlan& plan) {
    const BuiltLevel built = BuildLevel(plan, options.seed);
    WriteJsonFile(options.content / "Levels" / (plan.name + ".json"), built.level);
    for (const auto& [path, mesh] : built.meshes) WriteJsonFile(options.content / (path + ".json"), mesh);
    if (options.quiet) return;
    std::printf("%-9s %6.1f long, %2d pieces (%d backwards), %2zu obstacles", plan.name.c_str(), built.trackLength,
                built.pieces, built.backwardPieces, built.obstacles.size());
    for (std::size_t i = 0; i < built.obstacles.size(); ++i) std::printf("%s%s", i ? ", " : ": ", Name(built.obstacles[i]));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    try {
        RemoveEarlierOutput(options.content);
        WriteJsonFile(options.content / (std::string(kCylinderMesh) + ".json"), CylinderMesh());
        for (int n = 1; n <= options.levels; ++n) Write(options, PlanLevel(n, options.levels, options.seed));
        for (int n = 0; n < options.bonusLevels; ++n) Write(options, PlanBonus(n, options.seed));
    } catch (const std::exception& e) {
        std::cerr << "level_gen: " << e.what() << "\n";
        return 1;
    }
    std::printf("level_gen: wrote %d levels and %d bonus levels to %s (seed %llu)\n", options.levels,
                options.bonusLevels, options.content.string().c_str(), static_cast<unsigned long long>(options.seed));
    return 0;
}
