/*
 * Picks a per-user folder from the environment, trying the XDG variable first and HOME second.
 */
#include "engine/content/user_folder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path UserFolderPath(UserFolder folder) {
    namespace fs = std::filesystem;
    const bool config = folder == UserFolder::Config;
    // An empty or relative value fails is_absolute and falls through to HOME.
    if (const char* xdg = std::getenv(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gravelkid";
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / (config ? ".config" : ".local/share") / "gravelkid";
    return {};
}

}  // namespace engine
