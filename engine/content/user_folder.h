#pragma once
// The game's folders in the user's home, by the XDG rules: a variable that is not an absolute
// path is ignored, as the rules say.

#include <filesystem>

namespace engine {

enum class UserFolder {
    Config,  // $XDG_CONFIG_HOME/gravelkid, else ~/.config/gravelkid
    Data,    // $XDG_DATA_HOME/gravelkid, else ~/.local/share/gravelkid
};

// Empty when neither the variable nor HOME gives an absolute folder.
[[nodiscard]] std::filesystem::path UserFolderPath(UserFolder folder);

}  // namespace engine
