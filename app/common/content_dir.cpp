/*
 * Picks the content folder with file system calls that report errors by code: a failed check
 * counts as no installed folder, and an unreadable /proc/self/exe link leads straight to the
 * source tree.
 */
#include "app/common/content_dir.h"

#include <system_error>

namespace app {

std::filesystem::path ContentDirFor(const std::filesystem::path& program) {
    const std::filesystem::path installed = (program.parent_path() / GK_INSTALLED_CONTENT_FROM_BIN).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed;
    return GK_SOURCE_DIR "/content";
}

std::filesystem::path DefaultContentDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(GK_SOURCE_DIR "/content") : ContentDirFor(program);
}

}  // namespace app
