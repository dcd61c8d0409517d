#pragma once
// A content folder of its own for one test: ROOT/content, named so that error lines read as they
// do for the game's; ROOT holds what lives beside the content (preferences, user settings).

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"

namespace support {

class TempContent {
public:
    TempContent();

    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    [[nodiscard]] const std::filesystem::path& root() const { return root_.path(); }
    // Writes content/<resourcePath>.json.
    void Write(const std::string& resourcePath, const nlohmann::json& document) const;
    // Writes content/<relativeFile> byte for byte: malformed JSON, images, sounds.
    void WriteFile(const std::string& relativeFile, std::string_view bytes) const;
    void Remove(const std::string& resourcePath) const;

private:
    TempFolder root_{"content"};
    std::filesystem::path dir_;
};

}  // namespace support
