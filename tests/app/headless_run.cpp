/*
 * Puts together one shell command: the paths are quoted, while the environment and extra arguments
 * go in unquoted for the shell to split, and 2>&1 merges both output streams.
 */
#include "tests/app/headless_run.h"

namespace headless::testing {

RunResult HeadlessRun::Run(const std::string& script, const std::string& arguments, const std::string& environment) {
    const std::filesystem::path scriptFile = folder_.Write("script.txt", script);
    return support::RunCommand(environment + " " + support::ShellQuoted(support::BuiltProgram("gravelkid-headless")) +
                               " --prefs " + support::ShellQuoted(prefs()) + " --script " +
                               support::ShellQuoted(scriptFile) + " " + arguments + " 2>&1");
}

}  // namespace headless::testing
