/*
 * StartChestAnim launches a coroutine that fires the animator trigger, waits kOpenDelay, then
 * hides the chest's first child and releases the coins. The instance reference set in Awake lets
 * other code reach the chest.
 */
#include "game/world/chest_controller.h"

#include "engine/content/field_codec.h"
#include "game/runner/player_controller.h"

namespace game {
namespace {

constexpr const char* kOpenTrigger = "isRun";

}  // namespace

engine::Ref<ChestController> ChestController::instance;

GK_REGISTER_COMPONENT(ChestController);

void ChestController::Describe(engine::TypeBuilder<ChestController>& b) {
    b.Field("chestAC", &ChestController::chestAC)
        .Field("chestCoinsRB", &ChestController::chestCoinsRB)
        .Method("StartChestAnim", &ChestController::StartChestAnim);
}

void ChestController::Awake() { instance = engine::RefTo(this); }

void ChestController::StartChestAnim() { StartCoroutine(ChestAnimation()); }

engine::Routine ChestController::ChestAnimation() {
    if (chestAC) chestAC->SetTrigger(kOpenTrigger);
    co_await engine::WaitForSeconds{kOpenDelay};
    // Depends on child order: whatever stands first under the chest is what disappears.
    if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(false);
    for (const auto& coin : chestCoinsRB) {
        if (!coin) continue;
        coin->useGravity = true;
        // Without a skater there is nothing to aim at: the coins just fall.
        if (!PlayerController::instance) continue;
        const engine::Vector3 skater = PlayerController::instance->transform().position();
        // The impulse is the whole offset, not a unit direction, so farther coins are pushed
        // harder: a coin 2 units away gets 6, one 4 units away gets 12.
        coin->AddForce((skater - coin->position()) * kThrowStrength, engine::ForceMode::Impulse);
    }
}

}  // namespace game
