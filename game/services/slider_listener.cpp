/*
 * Turns a held press into a fill amount for the star row. OnPointerDown keeps the event,
 * FixedUpdate converts its position on each physics step, and OnPointerUp lets it go, leaving the
 * last fill as the rating.
 */
#include "game/services/slider_listener.h"

#include "engine/content/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace game {

GK_REGISTER_COMPONENT(SliderListener);

void SliderListener::Describe(engine::TypeBuilder<SliderListener>& /*type*/) {}

void SliderListener::Start() {
    // Without a child fill stays empty and FixedUpdate does nothing.
    if (transform().childCount() == 0) return;
    fill = engine::RefTo(transform().GetChild(0).gameObject().GetComponent<engine::Image>());
}

void SliderListener::FixedUpdate() {
    if (!data || !fill) return;
    const auto* row = GetComponent<engine::RectTransform>();
    if (!row) return;
    const float width = row->sizeDelta.x;
    // Guards the division below.
    if (width == 0.0f) return;
    // Measured from the row's centre: with width 500, x = -250 gives 0, x = 0 gives 0.5 and x = 50
    // gives 300 / 500 = 0.6.
    engine::Vector2 local{0.0f, 0.0f};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*row, data->position, data->pressEventCamera,
                                                                          local))
        return;
    // The image holds the amount in [0, 1], so a finger past either end gives an empty or full row.
    fill->SetFillAmount((local.x + width * 0.5f) / width);
}

// Shares ownership of the event, so it stays valid between this call and the release.
void SliderListener::OnPointerDown(const engine::PointerEventData& event) { data = event.shared_from_this(); }

void SliderListener::OnPointerUp(const engine::PointerEventData& /*event*/) { data.reset(); }

}  // namespace game
