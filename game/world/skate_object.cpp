#include "game/world/skate_object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "game/core/game_controller.h"

namespace game {
namespace {

constexpr const char* kLevelKey = "CurrentLevel";
// Not the progress store's 0: a fresh install's first level already shows entry 1.
constexpr int32_t kLevelWhenAbsent = 1;
constexpr float kTrailWidth = 1.0f;

// "colour configuration \"Config/Colors\"", or without a name for one made in code.
[[nodiscard]] std::string Name(const ColorConfigrator& colors) {
    return colors.path.empty() ? "the colour configuration" : "colour configuration \"" + colors.path + "\"";
}

// The level's place in a colour cycle of `count` entries; a negative stored level still lands inside.
[[nodiscard]] std::size_t CycleIndex(int32_t level, std::size_t count) {
    const auto n = static_cast<int64_t>(count);
    return static_cast<std::size_t>(((static_cast<int64_t>(level) % n) + n) % n);
}

}  // namespace

engine::Ref<SkateObject> SkateObject::instance;

GK_REGISTER_COMPONENT(SkateObject);

void SkateObject::Describe(engine::TypeBuilder<SkateObject>& b) {
    b.Field("particle", &SkateObject::particle).Field("trail", &SkateObject::trail);
}

void SkateObject::Awake() { instance = engine::RefTo(this); }

void SkateObject::Start() {
    if (!GameController::instance || !GameController::instance->colorConfigurator) return;
    const ColorConfigrator& colors = *GameController::instance->colorConfigurator;
    if (colors.skateParticleColors.empty()) {
        engine::Log::Warning("SkateObject: " + Name(colors) +
                             " has no skateParticleColors; the board keeps its colours");
        return;
    }
    const int32_t level = engine().preferences().GetInt(kLevelKey, kLevelWhenAbsent);
    const std::size_t i = CycleIndex(level, colors.skateParticleColors.size());

    if (trail) {
        trail->startWidth = kTrailWidth;
        trail->endWidth = kTrailWidth;
        if (i < colors.skateTrailColors.size()) {
            // The board's own copy, so recolouring it leaves the shared asset alone.
            auto material = trail->sharedMaterial ? std::make_shared<engine::Material>(*trail->sharedMaterial)
                                                  : std::make_shared<engine::Material>();
            material->color = colors.skateTrailColors[i];
            trail->sharedMaterial = std::move(material);
        } else {
            engine::Log::Warning("SkateObject: " + Name(colors) + " has no skateTrailColors[" + std::to_string(i) +
                                 "]; the trail keeps its colour");
        }
    }
    if (particle) particle->startColor = colors.skateParticleColors[i];
}

}  // namespace game
