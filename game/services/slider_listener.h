#pragma once
// The star row of the rating panel: a finger dragged over it sets the filled part, which is the
// rating. The fill is the image of the row's first child; the row's pivot is at its centre.

#include <memory>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_image.h"

namespace game {

class SliderListener : public engine::Component {
public:
    engine::Ref<engine::Image> fill;
    // The press dragging over the stars, followed as the finger moves; empty when none is down.
    std::shared_ptr<const engine::PointerEventData> data;

    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    static void Describe(engine::TypeBuilder<SliderListener>& type);
};

}  // namespace game
