#pragma once
// Reads a whole file that comes from outside the program, up to a size no sensible file of its
// kind reaches, so that a device or a runaway file cannot fill the memory.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct BoundedRead {
    bool missing = false;  // no file there: for some readers an empty state
    std::string text;
    std::optional<std::string> problem;  // "cannot open: Permission denied", "larger than 8 MiB"
};

[[nodiscard]] BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);
// The same for a file already open, with what fstat says of it; the file is closed after.
[[nodiscard]] BoundedRead ReadBoundedFile(int fd, const struct stat& info, std::size_t maxBytes);

}  // namespace engine
