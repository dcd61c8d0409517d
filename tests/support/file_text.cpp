/*
 * Both directions use binary streams, so line endings pass through unchanged; a failed write
 * throws.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {

std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileText(const std::filesystem::path& file, std::string_view bytes) {
    // A bare file name has an empty parent path, for which there is no folder to make.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace support
