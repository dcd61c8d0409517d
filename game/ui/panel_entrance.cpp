/*
 * Shrinks its object in Start and tweens it back to the scale it had.
 */
#include "game/ui/panel_entrance.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "platform/tween/tweens.h"

namespace game {

GK_REGISTER_COMPONENT(PanelEntrance);

void PanelEntrance::Describe(engine::TypeBuilder<PanelEntrance>& type) {
    type.Field("fromScale", &PanelEntrance::fromScale).Field("seconds", &PanelEntrance::seconds);
}

void PanelEntrance::Start() {
    const engine::Vector3 own = transform().localScale();
    transform().SetLocalScale(own * fromScale);
    // Only x is read back, so this expects a uniform scale: 1 drops to 0.8 and returns to 1.
    platform::tween::ScaleTo(engine(), transform(), own.x, seconds);
}

}  // namespace game
