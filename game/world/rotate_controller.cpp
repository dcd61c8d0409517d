#include "game/world/rotate_controller.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace game {

GK_REGISTER_COMPONENT(RotateController);

void RotateController::Describe(engine::TypeBuilder<RotateController>& b) {
    b.Field("rotateSpeed", &RotateController::rotateSpeed).Field("rotateDirection", &RotateController::rotateDirection);
}

void RotateController::Update() {
    transform().Rotate(-rotateDirection * rotateSpeed * engine().time().deltaTime, engine::Space::Self);
}

}  // namespace game
