/*
 * Keeps the engine reference and content folder it is given; both lookups log an error with the
 * requested name and report failure through nullptr or false.
 */
#include "engine/resources.h"

#include "engine/log.h"

namespace engine {

Resources::Resources(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}

Resources::~Resources() = default;

std::shared_ptr<const Prefab> Resources::LoadPrefab(std::string_view path) {
    Log::Error("Cannot load template " + std::string(path));
    return nullptr;
}

bool Resources::BuildScene(std::string_view name) {
    (void)engine_;
    Log::Error("Cannot load scene " + std::string(name));
    return false;
}

}  // namespace engine
