#pragma once
// Preference files as the game keeps them: a JSON object of integers.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace support {

using PrefsValues = std::map<std::string, int32_t>;

void WritePrefs(const std::filesystem::path& file, const PrefsValues& values);
// The file's object; throws, naming the file and what it holds, when it is missing or not one.
[[nodiscard]] nlohmann::json ReadPrefs(const std::filesystem::path& file);

}  // namespace support
