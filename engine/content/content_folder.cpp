/*
 * Holds a folder as a descriptor and opens files relative to it with Linux's openat2, so the
 * kernel refuses links and escapes during the open itself. Builds without that header get stubs
 * whose open gives nothing.
 */
#include "engine/content/content_folder.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define GK_OPEN_BENEATH 1
#else
#define GK_OPEN_BENEATH 0
#endif

namespace engine {

#if GK_OPEN_BENEATH

ContentFolder::ContentFolder(const std::filesystem::path& folder) {
    // An empty path or a failed open leaves fd_ negative, and OpenPlainFile then gives nothing.
    if (!folder.empty()) fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

ContentFolder::~ContentFolder() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<OpenFile> ContentFolder::OpenPlainFile(const std::string& relativeFile) const {
    if (fd_ < 0) return std::nullopt;
    open_how how{};
    // Not blocking: a pipe put where a file should be must not hang the open.
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, fd_, relativeFile.c_str(), &how, sizeof how));
    if (fd < 0) return std::nullopt;
    OpenFile file(fd);
    // A pipe opens without error when not blocking, so the kind is checked on the open descriptor.
    if (!file.plain()) return std::nullopt;
    return file;
}

#else

ContentFolder::ContentFolder(const std::filesystem::path&) {}
ContentFolder::~ContentFolder() = default;
std::optional<OpenFile> ContentFolder::OpenPlainFile(const std::string&) const { return std::nullopt; }

#endif

}  // namespace engine
