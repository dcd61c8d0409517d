#pragma once
// A folder of its own for one test, removed with all it holds when the test is done.

#include <filesystem>
#include <string_view>

namespace support {

class TempFolder {
public:
    // A new folder "gk-LABEL-XXXXXX" in the system's temporary folder; never one another test has.
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }
    // Writes the file (and the folders on its way); its path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
    // Leaves the folder in place when the test is done, for a look at what a failed test left.
    void Keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace support
