/*
 * Turns the object each frame by the negated direction times speed and frame time, in its own
 * space. Direction (0, 1, 0) at speed 90 over 0.02 s gives -1.8 about y.
 */
#include "game/world/rotate_controller.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace game {

GK_REGISTER_COMPONENT(RotateController);

void RotateController::Describe(engine::TypeBuilder<RotateController>& b) {
    b.Field("rotateSpeed", &RotateController::rotateSpeed).Field("rotateDirection", &RotateController::rotateDirection);
}

void RotateController::Update() {
    const engine::Vector3 turn = -rotateDirection * rotateSpeed * engine().time().deltaTime;
    // turned_ forces the first frame to compute its rotation, since lastTurn_ holds no real turn
    // yet.
    if (!turned_ || !engine::SameBits(turn, lastTurn_)) {
        turned_ = true;
        lastTurn_ = turn;
        lastRotation_ = engine::Euler(turn);
    }
    transform().Rotate(lastRotation_, engine::Space::Self);
}

}  // namespace game
