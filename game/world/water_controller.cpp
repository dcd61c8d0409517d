/*
 * Spawns the splash prefab, unrotated, at the transform position of the collider that enters, not
 * at a contact point; without a prefab, entering does nothing.
 */
#include "game/world/water_controller.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace game {

GK_REGISTER_COMPONENT(WaterController);

void WaterController::Describe(engine::TypeBuilder<WaterController>& b) {
    b.Field("splashParticle", &WaterController::splashParticle);
}

void WaterController::OnTriggerEnter(engine::Collider& other) {
    if (!splashParticle) return;
    engine().Instantiate(*splashParticle, other.transform().position(), engine::Identity());
}

}  // namespace game
