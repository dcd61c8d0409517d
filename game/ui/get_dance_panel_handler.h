#pragma once
// The preview of the new-dance offer: plays the dance a video would unlock and makes the
// offer's button pulse.

#include <cstdint>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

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
