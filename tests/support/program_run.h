#pragma once
// Runs the built programs as a player or a script would, for black-box tests.

#include <filesystem>
#include <string>

namespace support {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output (and error, where the command line sends it there)
};

// NAME in the folder GK_BIN_DIR names (CTest sets it), else in the test program's own folder.
[[nodiscard]] std::filesystem::path BuiltProgram(const std::string& name);
// Runs a shell command line; the caller quotes what it puts in it.
[[nodiscard]] ProgramRun RunCommand(const std::string& commandLine);
// 'TEXT', quoted for the shell.
[[nodiscard]] std::string ShellQuoted(const std::string& text);

}  // namespace support
