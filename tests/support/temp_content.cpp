/*
 * Maps resource paths to .json files in a test's own content folder, adding the extension itself.
 */
#include "tests/support/temp_content.h"

#include "tests/support/file_text.h"

namespace support {

// root_ is declared before dir_, so its folder exists by the time dir_ is built from it.
TempContent::TempContent() : dir_(root_ / "content") { std::filesystem::create_directories(dir_); }

void TempContent::Write(const std::string& resourcePath, const nlohmann::json& document) const {
    WriteFileText(dir_ / (resourcePath + ".json"), document.dump(2));
}

void TempContent::WriteFile(const std::string& relativeFile, std::string_view bytes) const {
    WriteFileText(dir_ / relativeFile, bytes);
}

void TempContent::Remove(const std::string& resourcePath) const {
    std::filesystem::remove(dir_ / (resourcePath + ".json"));
}

}  // namespace support
