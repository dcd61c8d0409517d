/*
 * When a collider tagged as the player enters the trigger, activates every confetti object whose
 * reference is set; other colliders are ignored, and a second entry merely activates the same
 * objects again.
 */
#include "game/world/confetti_controller.h"

#include "engine/content/field_codec.h"

namespace game {
namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

GK_REGISTER_COMPONENT(ConfettiController);

void ConfettiController::Describe(engine::TypeBuilder<ConfettiController>& b) {
    b.Field("confettiObjects", &ConfettiController::confettiObjects);
}

void ConfettiController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    for (const auto& confetti : confettiObjects)
        if (confetti) confetti->SetActive(true);
}

}  // namespace game
