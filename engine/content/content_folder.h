#pragma once
// The content folder held open, so that a file beneath it opens in one step that also checks its
// way there: no symbolic link on it and no way out of the folder.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/open_file.h"

namespace engine {

class ContentFolder {
public:
    explicit ContentFolder(const std::filesystem::path& folder);
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The file open for reading when it is a plain file on a way of plain folders. Nothing when it
    // is not, or when the system cannot tell in one step (a link on the way, no such call): then
    // the caller checks the way itself.
    [[nodiscard]] std::optional<OpenFile> OpenPlainFile(const std::string& relativeFile) const;

private:
    [[maybe_unused]] int fd_ = -1;  // the folder held open, where the system has the one-step open
};

}  // namespace engine
