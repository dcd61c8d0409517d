#pragma once
// The one-finger control on a full-screen interface element: press to ride, lift to stop.
// Before the run is on, a press starts the run instead of moving the skater.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"

namespace game {

class TouchController : public engine::Component {
public:
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    static void Describe(engine::TypeBuilder<TouchController>& type);
};

}  // namespace game
