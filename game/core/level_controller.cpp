/*
 * Passes a refresh request on to two road mesh builders, skipping one that is not set, so a level
 * may carry either road alone.
 */
#include "game/core/level_controller.h"

#include "engine/content/field_codec.h"

namespace game {

GK_REGISTER_COMPONENT(LevelController);

void LevelController::Describe(engine::TypeBuilder<LevelController>& type) {
    type.Field("bottomRoad", &LevelController::bottomRoad)
        .Field("topRoad", &LevelController::topRoad)
        .Method("ResetMesh", &LevelController::ResetMesh);
}

void LevelController::ResetMesh() {
    if (bottomRoad) bottomRoad->TriggerUpdate();
    if (topRoad) topRoad->TriggerUpdate();
}

}  // namespace game
