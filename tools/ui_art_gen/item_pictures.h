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

// Writes the pictures under `contentDir`; throws with the file and field on content it cannot read.
std::vector<WrittenPicture> WriteItemPictures(const std::filesystem::path& contentDir);

}  // namespace ui_art
