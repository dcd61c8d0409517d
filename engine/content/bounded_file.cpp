#include "engine/content/bounded_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(const char* action) { return std::string(action) + ": " + std::system_category().message(errno); }

std::string SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::optional<OpenFile> open = OpenFile::Open(file);
    if (!open) {
        BoundedRead result;
        if (errno == ENOENT)
            result.missing = true;
        else
            result.problem = ErrnoText("cannot open");
        return result;
    }
    return ReadBoundedFile(*open, maxBytes);
}

BoundedRead ReadBoundedFile(const OpenFile& file, std::size_t maxBytes) {
    BoundedRead result;
    // Read in place, at the size the file says it has. A plain file that gives less than asked
    // for has ended; anything else, and a file that grows meanwhile, is read on to its end.
    std::size_t size = 0;
    result.text.resize(std::min(file.size(), maxBytes) + 1);
    for (;;) {
        if (size == result.text.size()) result.text.resize(std::min(2 * size, maxBytes + 1));
        const ssize_t n = ::read(file.fd(), result.text.data() + size, result.text.size() - size);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.problem = ErrnoText("cannot read");
            break;
        }
        size += static_cast<std::size_t>(n);
        if (size > maxBytes) {
            result.problem = "larger than " + SizeText(maxBytes);
            break;
        }
        if (file.plain() && size < result.text.size()) break;
    }
    result.text.resize(size);
    if (result.problem) result.text.clear();
    return result;
}

}  // namespace engine
