#include "engine/content/bounded_file.h"

#include <fcntl.h>
#include <unistd.h>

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
    BoundedRead result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            result.missing = true;
        else
            result.problem = ErrnoText("cannot open");
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.problem = ErrnoText("cannot read");
            break;
        }
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.problem = "larger than " + SizeText(maxBytes);
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result.problem) result.text.clear();
    return result;
}

}  // namespace engine
