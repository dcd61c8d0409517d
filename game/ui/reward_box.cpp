/*
 * Opens a box with a pop animation, writes the amount into its label, and on closing restarts the
 * scene and destroys the box. Start leads straight into Appear, so the amount must be set before
 * Start runs.
 */
#include "game/ui/reward_box.h"

#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "game/ui/pop_animation.h"
#include "game/ui/ui_controller.h"

namespace game {

GK_REGISTER_COMPONENT(RewardBox);

void RewardBox::Describe(engine::TypeBuilder<RewardBox>& type) {
    type.Field("money", &RewardBox::money)
        .Field("moneyText", &RewardBox::moneyText)
        .Method("Appear", &RewardBox::Appear)
        .Method("Disappear", &RewardBox::Disappear);
}

void RewardBox::Start() {
    rect = engine::RefTo(GetComponent<engine::RectTransform>());
    if (rect) rect->transform().SetLocalScale(engine::Vector3{0.0f});
    Appear();
}

void RewardBox::Appear() {
    if (moneyText) moneyText->text = std::to_string(money);
    if (rect) PopIn(rect->transform());
}

void RewardBox::Disappear() {
    if (!rect) return;
    // The callback may run after the box is gone, hence the Ref and its check.
    PopOut(rect->transform(), [self = engine::RefTo(this)] {
        if (!self) return;
        if (UIController::instance) UIController::instance->Restart();
        self->engine().Destroy(self->gameObject());
    });
}

}  // namespace game
