/*
 * Maps a screen point into an element's own units at the event system's screen size, writing the
 * result only if the element's scales let it map back.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* /*camera*/,
                                        Vector2& local) {
    const auto point = rect.ScreenToLocalPoint(screenPoint, rect.engine().eventSystem().screenSize());
    if (!point) return false;
    local = *point;
    return true;
}

}  // namespace engine::RectTransformUtility
