#pragma once
// Reads a whole file that comes from outside the program, up to a size no sensible file of its
// kind reaches, so that a device or a runaway file cannot fill the memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/open_file.h"

namespace engine {

struct BoundedRead {
    bool missing = false;  // no file there: for some readers an empty state
    std::string text;
    std::optional<std::string> problem;  // "cannot open: Permission denied", "larger than 8 MiB"
};

[[nodiscard]] BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);
// The same for a file already open, read from where it stands.
[[nodiscard]] BoundedRead ReadBoundedFile(const OpenFile& file, std::size_t maxBytes);

}  // namespace engine
