/*
 * Declares the program's options in one place, from which both the parser and the help text are
 * made.
 */
#include "tools/level_qa/options.h"

#include "app/common/command_line.h"

namespace level_qa {
namespace {

constexpr const char* kAbout =
    "level_qa: plays every shipped level with the autoplay bot and writes levels.csv and levels.svg";

// Ties each option to the field it fills. --jobs refuses anything below 1, so a value of 0 means
// the option was not given, and main then picks the count.
void Declare(app::CommandLine& line, Options& o) {
    line.Path("--content", o.content, "DIR", "the content folder (default: the repository's)");
    line.Path("--out", o.out, "DIR", "where the report goes (default build/level_qa)");
    line.Number(
        "--jobs", o.jobs, [](int n) { return n >= 1; }, "a count of 1 or more", "N",
        "levels played at once, each in a process of its own (default: one per core)");
    line.Flag("--quiet", o.quiet, "no progress bar");
}

constexpr app::ProgramOptions<Options> kOptions{kProgram, kAbout, Declare};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    return kOptions.Parse(args, error);
}

std::string HelpText() { return kOptions.Help(); }

}  // namespace level_qa
