#pragma once
// A self-closing notice: pops in, stays two seconds, pops out and removes itself.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace game {

class InfoPanel : public engine::Component {
public:
    static constexpr float kStaySeconds = 2.0f;

    engine::Ref<engine::RectTransform> rect;

    void Start() override;

    void Appear();
    // Runs kStaySeconds after the pop-in; may also be bound to a button of the panel.
    void Disappear();

    static void Describe(engine::TypeBuilder<InfoPanel>& type);
};

}  // namespace game
