/*
 * Stores a map of integers as one JSON object and reads it back for a test to check.
 */
#include "tests/support/prefs_file.h"

#include <stdexcept>
#include <string>

#include "tests/support/file_text.h"

namespace support {

void WritePrefs(const std::filesystem::path& file, const PrefsValues& values) {
    WriteFileText(file, nlohmann::json(values).dump());
}

nlohmann::json ReadPrefs(const std::filesystem::path& file) {
    const std::string text = ReadFileText(file);
    // Malformed text gives a discarded value, not an object, so the next check covers it.
    nlohmann::json prefs = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!prefs.is_object()) throw std::runtime_error(file.string() + " is not a JSON object: \"" + text + "\"");
    return prefs;
}

}  // namespace support
