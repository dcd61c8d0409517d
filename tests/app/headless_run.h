#pragma once
// Runs the built gravelkid-headless as a player would, in a folder of its own per test.

#include <filesystem>
#include <string>

#include "tests/support/prefs_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace headless::testing {

using RunResult = support::ProgramRun;

class HeadlessRun {
public:
    [[nodiscard]] std::filesystem::path prefs() const { return folder_ / "prefs.json"; }
    [[nodiscard]] const std::filesystem::path& dir() const { return folder_.path(); }
    // Writes the script and runs the player with it and the extra arguments, its standard output
    // and error together; `environment` is put before the command ("NAME=value ...").
    RunResult Run(const std::string& script, const std::string& arguments = "", const std::string& environment = "");
    // The progress the next run starts from.
    void WritePrefs(const support::PrefsValues& values) const { support::WritePrefs(prefs(), values); }
    [[nodiscard]] nlohmann::json ReadPrefs() const { return support::ReadPrefs(prefs()); }

private:
    support::TempFolder folder_{"headless"};
};

}  // namespace headless::testing
