// ui_art_gen: draws the interface's pictures into the content folder: the rating stars, the coin,
// the settings gear and toggles, the equipped mark and the store's item pictures (these from the
// skater's own templates and materials). The same content gives the same files.
//
//   ui_art_gen [--content DIR] [--out DIR] [--help]

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/common/command_line.h"
#include "tools/ui_art_gen/icons.h"
#include "tools/ui_art_gen/item_pictures.h"

namespace {

constexpr const char* kProgram = "ui_art_gen";

struct Options {
    std::filesystem::path content = std::filesystem::path(GK_SOURCE_DIR) / "content";
    std::filesystem::path out;  // empty: into the content folder
    bool help = false;
};

void Declare(app::CommandLine& line, Options& o) {
    line.Path("--content", o.content, "DIR", "the content folder to read (default: the repository's)");
    line.Path("--out", o.out, "DIR",
              "the folder to write the pictures into, laid out as the content (default: --content)");
}

constexpr app::ProgramOptions<Options> kOptions{
    kProgram, "ui_art_gen: draws the interface's pictures (stars, icons, store items) into the content folder",
    Declare};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = kOptions.Parse(app::Arguments(argc, argv), error);
    if (!options) return app::Refuse(kProgram, error);
    if (options->help) return app::PrintHelp(kOptions.Help());

    using namespace ui_art;
    const std::filesystem::path out = options->out.empty() ? options->content : options->out;
    const std::vector<std::pair<std::string, Picture>> icons = {
        {"Sprites/UI/StarsEmpty", StarRow(false)},
        {"Sprites/UI/StarsFull", StarRow(true)},
        {"Sprites/UI/Coin", Coin()},
        {"Sprites/UI/Settings", Gear()},
        {"Sprites/UI/SoundFXOn", SoundFx(true)},
        {"Sprites/UI/SoundFXOff", SoundFx(false)},
        {"Sprites/UI/SoundMusicOn", Music(true)},
        {"Sprites/UI/SoundMusicOff", Music(false)},
        {"Sprites/UI/VibrationOn", Vibration(true)},
        {"Sprites/UI/VibrationOff", Vibration(false)},
        {"Sprites/UI/Equipped", EquippedMark()},
    };
    try {
        for (const auto& [path, picture] : icons) {
            if (!picture.Save(out / (path + ".png"), error)) throw std::runtime_error(error);
            std::printf("%s\n", path.c_str());
        }
        for (const WrittenPicture& item : WriteItemPictures(options->content, out))
            std::printf("%s (%s)\n", std::filesystem::relative(item.file, out).c_str(), item.what.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
    return 0;
}
