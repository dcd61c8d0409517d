#pragma once

#include <filesystem>

namespace app {

// Where the game's content is when no --content names it: beside an installed program
// (<prefix>/bin/gravelkid reads <prefix>/share/gravelkid/content), otherwise in the source tree
// the program was built from.
[[nodiscard]] std::filesystem::path ContentDirFor(const std::filesystem::path& program);

// ContentDirFor the running program.
[[nodiscard]] std::filesystem::path DefaultContentDir();

}  // namespace app
