#pragma once
// The preview of the new-dance offer: plays the dance a video would unlock and makes the
// offer's button pulse.

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace game {

class GetDancePanelHandler : public engine::Component {
public:
    engine::Ref<engine::Animator> dancer;
    engine::Ref<engine::GameObject> platform;
    engine::Ref<engine::RectTransform> button;

    void Start() override;

    // Sets the trigger "isDance<index>" on the dancer and pulses the button for 3 seconds.
    void StartDance(int32_t index);

    static void Describe(engine::TypeBuilder<GetDancePanelHandler>& type);
};

}  // namespace game
