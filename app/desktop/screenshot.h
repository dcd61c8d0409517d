#pragma once
// Saves what the current frame drew (the back buffer, before the swap) as a PNG.

#include <filesystem>
#include <string>

namespace desktop {

// False with `error` set when the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace desktop
