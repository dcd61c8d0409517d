#include "tests/app/headless_run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace headless::testing {
namespace {

std::filesystem::path PlayerBinary() {
    const char* bin = std::getenv("GK_BIN_DIR");
    return std::filesystem::path(bin ? bin : GK_SOURCE_DIR "/build/bin") / "gravelkid-headless";
}

}  // namespace

HeadlessRun::HeadlessRun() {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("gk-headless-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
}

HeadlessRun::~HeadlessRun() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

RunResult HeadlessRun::Run(const std::string& script, const std::string& arguments, const std::string& environment) {
    std::ofstream(dir_ / "script.txt") << script;
    // Paths are ours (a temp folder and the build folder), so quoting them is enough here.
    std::string command = environment + " '" + PlayerBinary().string() + "' --prefs '" + prefs().string() + "' --script '" +
                          (dir_ / "script.txt").string() + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string HeadlessRun::ReadPrefs() const {
    std::ifstream in(prefs());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace headless::testing
