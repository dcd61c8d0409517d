#include "engine/content/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        BoundedRead result;
        if (errno == ENOENT)
            result.missing = true;
        else
            result.problem = ErrnoText("cannot open");
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) info = {};
    return ReadBoundedFile(fd, info, maxBytes);
}

BoundedRead ReadBoundedFile(int fd, const struct stat& info, std::size_t maxBytes) {
    BoundedRead result;
    // Read in place, at the size the file says it has. A plain file that gives less than asked
    // for has ended; anything else, and a file that grows meanwhile, is read on to its end.
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    const bool plain = S_ISREG(info.st_mode);
    std::size_t size = 0;
    result.text.resize(std::min(expected, maxBytes) + 1);
    for (;;) {
        if (size == result.text.size()) result.text.resize(std::min(2 * size, maxBytes + 1));
        const ssize_t n = ::read(fd, result.text.data() + size, result.text.size() - size);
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
        if (plain && size < result.text.size()) break;
    }
    result.text.resize(size);
    ::close(fd);
    if (result.problem) result.text.clear();
    return result;
}

}  // namespace engine
