#include "tests/support/prefs_file.h"

#include "tests/support/file_text.h"

namespace support {

void WritePrefs(const std::filesystem::path& file, const PrefsValues& values) {
    WriteFileText(file, nlohmann::json(values).dump());
}

nlohmann::json ReadPrefs(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadFileText(file), nullptr, /*allow_exceptions=*/false);
}

}  // namespace support
