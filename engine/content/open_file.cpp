/*
 * Owns one descriptor and reads from it by position. The size comes from the fstat taken at
 * construction, while ReadAt reports what it really got.
 */
#include "engine/content/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

OpenFile::OpenFile(int fd) : fd_(fd) {
    // A failed fstat leaves zeros: size 0, and not a plain file.
    if (::fstat(fd_, &info_) != 0) info_ = {};
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source gives up its descriptor, so only one destructor closes it.
OpenFile::OpenFile(OpenFile&& other) noexcept : fd_(other.fd_), info_(other.info_) { other.fd_ = -1; }

std::optional<OpenFile> OpenFile::Open(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return OpenFile(fd);
}

std::size_t OpenFile::size() const { return info_.st_size > 0 ? static_cast<std::size_t>(info_.st_size) : 0; }

std::size_t OpenFile::ReadAt(std::size_t offset, void* bytes, std::size_t count) const {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd_, static_cast<char*>(bytes) + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // End of file and errors both end the read short.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace engine
