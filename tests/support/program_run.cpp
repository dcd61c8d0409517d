/*
 * Finds a built program, runs it through the shell and hands back what it printed with its exit
 * code.
 */
#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace support {

std::filesystem::path BuiltProgram(const std::string& name) {
    if (const char* bin = std::getenv("GK_BIN_DIR")) return std::filesystem::path(bin) / name;
    // Run by hand, a test program sits beside the programs it runs.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

ProgramRun RunCommand(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code and reads as -1, like a pipe that failed to open.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and reopens
    // them.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace support
