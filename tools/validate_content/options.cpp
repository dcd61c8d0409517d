/*
 * Turns the command line into an Options value through a single declaration, which binds the
 * options to fields and also supplies the help text.
 */
#include "tools/validate_content/options.h"

#include "app/common/command_line.h"

namespace tools::validate {
namespace {

constexpr const char* kAbout =
    "validate_content: loads the shipped levels with the real engine and checks what a level must hold";

// The defaults shown in these texts come from Options' initial values; an empty `levels` is what
// later means every level.
void Declare(app::CommandLine& line, Options& o) {
    line.Path("--content", o.content, "DIR", "the content folder (default: the repository's)");
    line.Flag("--obstacles", o.listObstacles, "list each obstacle's free phase, for tuning");
    // TakeAll keeps all the level names given instead of just one.
    line.app()
        .add_option("LEVEL", o.levels, "a level to check, as Level7 or Bonus2 (default: every level)")
        ->type_name("")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

constexpr app::ProgramOptions<Options> kOptions{kProgram, kAbout, Declare};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    return kOptions.Parse(args, error);
}

std::string HelpText() { return kOptions.Help(); }

}  // namespace tools::validate
