#pragma once
// What an engine is made with: where its content and the player's preferences live, the seed of
// its random generator, the platform it runs as and the game's settings.

#include <cstdint>
#include <filesystem>

#include "engine/content/settings.h"
#include "engine/core/application.h"

namespace engine {

struct EngineConfig {
    std::filesystem::path contentDir;  // empty: no resources (tests that build scenes in code)
    std::filesystem::path prefsFile;   // empty: an in-memory preference store
    uint32_t seed = 1;
    RuntimePlatform platform = RuntimePlatform::Other;
    Settings settings;  // content/settings.json with the user's overrides
};

}  // namespace engine
