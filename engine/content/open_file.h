#pragma once
// A file open for reading, closed when it goes, with what the system said of it when it opened.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>

namespace engine {

class OpenFile {
public:
    // Takes over the descriptor; its fstat is taken here.
    explicit OpenFile(int fd);
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&&) = delete;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // The file opened for reading; nothing, with errno saying why, when it cannot be.
    [[nodiscard]] static std::optional<OpenFile> Open(const std::filesystem::path& file);

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] bool plain() const { return S_ISREG(info_.st_mode); }
    // The size the file says it has: 0 for one that does not say (a device, a pipe).
    [[nodiscard]] std::size_t size() const;
    // Up to `count` bytes from `offset` on; how many there were.
    [[nodiscard]] std::size_t ReadAt(std::size_t offset, void* bytes, std::size_t count) const;

private:
    int fd_;
    struct stat info_ {};
};

}  // namespace engine
