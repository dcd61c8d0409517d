/*
 * Converts a screen point to a rectangle's local coordinates using the event system's screen size;
 * the camera argument is ignored, and `local` is written only on success.
 */
#include "engine/rect_transform_utility.h"

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/rect_transform.h"

namespace engine::RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* /*camera*/,
                                        Vector2& local) {
    const auto point = rect.ScreenToLocalPoint(screenPoint, rect.engine().eventSystem().screenSize());
    if (!point) return false;
    local = *point;
    return true;
}

}  // namespace engine::RectTransformUtility
