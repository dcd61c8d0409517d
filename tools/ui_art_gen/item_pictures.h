#pragma once
// The store's item pictures: for every department of the main scene's store panel, each picture it
// lists shows the item it sells, drawn from the skater's template with that item's texture (a skin
// on the whole skater, a hat on his head, a board as it rides); and for each slot of the five-slot
// shop, its hat and board prints on the shop's preview props.

#include <filesystem>
#include <string>
#include <vector>

namespace ui_art {

struct WrittenPicture {
    std::filesystem::path file;
    std::string what;  // "hat 2"
};

// Reads the content under `contentDir` and writes the pictures under `outDir` (the same folder
// layout); throws with the file and field on content it cannot read.
std::vector<WrittenPicture> WriteItemPictures(const std::filesystem::path& contentDir,
                                              const std::filesystem::path& outDir);

}  // namespace ui_art
