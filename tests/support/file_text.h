#pragma once
// Whole files read and written as bytes.

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// The file's bytes; empty when it cannot be read.
[[nodiscard]] std::string ReadFileText(const std::filesystem::path& file);
// Replaces the file with `bytes`, making the folders on its way.
void WriteFileText(const std::filesystem::path& file, std::string_view bytes);

}  // namespace support
