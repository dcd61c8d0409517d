// level_gen: writes the shipped levels (content/Levels/Level1..LevelN and Bonus0..BonusM) and
// their road meshes (content/Meshes/Levels/<level>/), the same files for the same seed.
//
//   level_gen [--seed N] [--content DIR] [--levels N] [--bonus M] [--quiet] [--help]

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/common/command_line.h"
#include "tools/level_gen/level_builder.h"
#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/mesh_out.h"
#include "tools/level_gen/obstacles.h"
#include "tools/level_gen/options.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::level_gen;

// Clears what an earlier run wrote, so no level of a longer run is left behind.
void RemoveEarlierOutput(const fs::path& content) {
    // The whole folder goes, whatever is in it; a folder that does not exist is no error.
    fs::remove_all(content / "Meshes" / "Levels");
    // Iterating over a missing directory would throw, so a first run stops here.
    if (!fs::is_directory(content / "Levels")) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "Levels")) {
        const std::string name = entry.path().filename().string();
        // Goes by prefix and extension alone, so other files in the folder stay.
        if (entry.path().extension() == ".json" && (name.starts_with("Level") || name.starts_with("Bonus")))
            fs::remove(entry.path());
    }
}

// The level is built completely before its first file is written, so a level that BuildLevel
// refuses leaves no files of its own. `quiet` drops only the line per level, not the closing total
// in main.
void Write(const Options& options, const LevelPlan& plan) {
    const BuiltLevel built = BuildLevel(plan, options.seed);
    WriteJsonFile(options.content / "Levels" / (plan.name + ".json"), built.level);
    for (const auto& [path, mesh] : built.meshes) WriteMeshFile(options.content, path, mesh);
    if (options.quiet) return;
    std::printf("%-9s %6.1f long, %2d pieces (%d backwards), %2d pieces of scenery, %2zu obstacles", plan.name.c_str(),
                built.trackLength, built.pieces, built.backwardPieces, built.scenery, built.obstacles.size());
    for (std::size_t i = 0; i < built.obstacles.size(); ++i)
        std::printf("%s%s", i ? ", " : ": ", Name(built.obstacles[i]));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> parsed = ParseOptions(app::Arguments(argc, argv), error);
    if (!parsed) return app::Refuse(kProgram, error);
    if (parsed->help) return app::PrintHelp(HelpText());
    const Options& options = *parsed;
    try {
        // Has to come before the writes, since it would delete their results.
        RemoveEarlierOutput(options.content);
        WriteMeshFile(options.content, kCylinderMesh, CylinderMesh());
        // The level count is also the last number that sets the difficulty: level 30 is at 0.5 in
        // a run of 59 but at 1 in a run of 30. Regular levels count from 1 and bonus levels from
        // 0.
        for (int n = 1; n <= options.levels; ++n) Write(options, PlanLevel(n, options.levels, options.seed));
        for (int n = 0; n < options.bonusLevels; ++n) Write(options, PlanBonus(n, options.seed));
    } catch (const std::exception& e) {
        // One failed level ends the run; the levels written before it stay on disk.
        std::cerr << "level_gen: " << e.what() << "\n";
        return 1;
    }
    std::printf("level_gen: wrote %d levels and %d bonus levels to %s (seed %llu)\n", options.levels,
                options.bonusLevels, options.content.string().c_str(), static_cast<unsigned long long>(options.seed));
    return 0;
}
