/*
 * Turns level_gen's arguments into an Options value from one table: Declare ties each option to a
 * field, its check and its help text, and both ParseOptions and HelpText work from it through
 * kOptions.
 */
#include "tools/level_gen/options.h"

#include "app/common/command_line.h"

namespace tools::level_gen {
namespace {

constexpr const char* kAbout =
    "level_gen: writes the shipped levels and their road meshes, the same files for the same seed";

void Declare(app::CommandLine& line, Options& o) {
    line.Number("--seed", o.seed, "a whole number", "N", "the generator's seed (default: the shipped content's)");
    line.Path("--content", o.content, "DIR", "the content folder to write into (default: the repository's)");
    // The defaults quoted in these help texts are plain text, so a change to kShippedLevels or
    // kShippedBonusLevels must be repeated here.
    line.Number(
        "--levels", o.levels, [](int n) { return n >= 1; }, "a level count of 1 or more", "N",
        "how many levels (default 120)");
    line.Number(
        "--bonus", o.bonusLevels, [](int n) { return n >= 0; }, "a level count of 0 or more", "M",
        "how many bonus levels (default 5)");
    line.Flag("--quiet", o.quiet, "no line per level");
}

constexpr app::ProgramOptions<Options> kOptions{kProgram, kAbout, Declare};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    return kOptions.Parse(args, error);
}

std::string HelpText() { return kOptions.Help(); }

}  // namespace tools::level_gen
