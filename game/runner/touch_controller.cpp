/*
 * Turns presses and releases into calls on the game or the player, with the game controller's
 * isGameOn flag deciding which.
 */
#include "game/runner/touch_controller.h"

#include "engine/content/field_codec.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"

namespace game {
namespace {

[[nodiscard]] bool IsGameOn() { return GameController::instance && GameController::instance->isGameOn; }

}  // namespace

GK_REGISTER_COMPONENT(TouchController);

void TouchController::Describe(engine::TypeBuilder<TouchController>&) {}

void TouchController::OnPointerDown(const engine::PointerEventData&) {
    if (!GameController::instance) return;
    if (!IsGameOn())
        GameController::instance->StartGame();
    else if (PlayerController::instance)
        PlayerController::instance->SetMoveStatus(true);
}

// A release after a crash or the finish line is ignored, since both clear isGameOn; they have
// already cleared isMoving themselves.
void TouchController::OnPointerUp(const engine::PointerEventData&) {
    if (IsGameOn() && PlayerController::instance) PlayerController::instance->SetMoveStatus(false);
}

}  // namespace game
