#pragma once
// The options both front-ends take to start the game, and the engine set-up they make from them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/common/content_dir.h"
#include "engine/core/application.h"
#include "engine/core/engine_config.h"

namespace app {

struct LaunchOptions {
    std::filesystem::path content = DefaultContentDir();
    std::filesystem::path prefs;  // empty: the front-end's default
    engine::RuntimePlatform platform = engine::RuntimePlatform::Other;
    bool platformGiven = false;  // otherwise the "platform" setting decides
    uint32_t seed = 1;

    bool operator==(const LaunchOptions&) const = default;
};

class CommandLine;

// Adds --content, --prefs, --platform and --seed to a front-end's command line; `prefsDefault`
// says where its progress lives without --prefs.
void DeclareLaunchOptions(CommandLine& line, LaunchOptions& options, const std::string& prefsDefault);
[[nodiscard]] std::optional<engine::RuntimePlatform> ParsePlatform(const std::string& name);

// The content folder's settings with the user's overrides, and the platform they name unless the
// command line gave one; nullopt with `error` when the settings cannot be read.
[[nodiscard]] std::optional<engine::EngineConfig> MakeEngineConfig(const LaunchOptions& options, std::string& error);

// Both front-ends print the game's log to standard output, a line at a time as it comes.
void PrintLogToStandardOutput();

}  // namespace app
