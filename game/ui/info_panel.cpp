/*
 * Drives a notice through a chain of callbacks: the end of the pop-in schedules Disappear, and the
 * end of the pop-out destroys the object.
 */
#include "game/ui/info_panel.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "game/ui/pop_animation.h"

namespace game {

GK_REGISTER_COMPONENT(InfoPanel);

void InfoPanel::Describe(engine::TypeBuilder<InfoPanel>& type) {
    type.Method("Appear", &InfoPanel::Appear).Method("Disappear", &InfoPanel::Disappear);
}

void InfoPanel::Start() {
    rect = engine::RefTo(GetComponent<engine::RectTransform>());
    if (!rect) return;
    // Zero scale first, so the pop-in grows from nothing instead of from the scene's size.
    rect->transform().SetLocalScale(engine::Vector3{0.0f});
    Appear();
}

void InfoPanel::Appear() {
    if (!rect) return;
    PopIn(rect->transform(), [self = engine::RefTo(this)] {
        if (self) self->Invoke("Disappear", kStaySeconds);
    });
}

void InfoPanel::Disappear() {
    if (!rect) return;
    PopOut(rect->transform(), [self = engine::RefTo(this)] {
        if (self) self->engine().Destroy(self->gameObject());
    });
}

}  // namespace game
