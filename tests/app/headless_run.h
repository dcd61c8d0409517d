#pragma once
// Runs the built gravelkid-headless as a player would, in a folder of its own per test.

#include <filesystem>
#include <string>

namespace headless::testing {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

class HeadlessRun {
public:
    HeadlessRun();
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    [[nodiscard]] std::filesystem::path prefs() const { return dir_ / "prefs.json"; }
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    // Writes the script and runs the player with it and the extra arguments; `environment` is
    // put before the command ("NAME=value ...").
    RunResult Run(const std::string& script, const std::string& arguments = "", const std::string& environment = "");
    [[nodiscard]] std::string ReadPrefs() const;

private:
    std::filesystem::path dir_;
};

}  // namespace headless::testing
