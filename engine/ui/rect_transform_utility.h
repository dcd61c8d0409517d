#pragma once
// Conversions between screen points and interface rectangles.

#include "engine/core/math.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

// The screen point in the rectangle's own units, relative to its pivot, into `local`; the point
// need not lie inside. False (and `local` untouched) when the rectangle is scaled to nothing.
// Overlay canvases need no camera: pass the press's pressEventCamera, which is null for them.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& local);

}  // namespace RectTransformUtility
}  // namespace engine
