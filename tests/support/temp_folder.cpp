/*
 * Makes a uniquely named folder, writes files into it and removes it with the object unless told
 * to keep it.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/file_text.h"

namespace support {

TempFolder::TempFolder(std::string_view label) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("gk-" + std::string(label) + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so pattern holds the real name only once it succeeds.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (keep_) return;
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    WriteFileText(file, bytes);
    return file;
}

}  // namespace support
