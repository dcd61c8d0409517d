#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by anchors.
//
// Anchors (fractions of the parent's rectangle, 0..1) mark a region of the parent; with equal
// anchors that region is a point. The element's size is the region's size plus sizeDelta, and
// its pivot (a fraction of its own rectangle) sits anchoredPosition away from the point of the
// region that the pivot picks. The object's Transform localScale scales the element about its
// pivot, children included; its local position and rotation are not used.
//
// The layout parent is the nearest ancestor with a RectTransform or a Canvas. An object with a
// Canvas fills the screen in canvas units, wherever it stands; an element with no layout
// parent is laid out in the screen itself, one unit per pixel.
//
// Screen coordinates are pixels from the bottom-left corner, y up.

#include <optional>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& b);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // The element's own rectangle in its own units, relative to its pivot, before any scale.
    // The forms without a screen size use the event system's.
    [[nodiscard]] Rect rect() const;
    [[nodiscard]] Rect rect(Vector2 screenSize) const;
    // Where the element lands on the screen, in pixels, after every scale above it.
    [[nodiscard]] Rect ScreenRect() const;
    [[nodiscard]] Rect ScreenRect(Vector2 screenSize) const;
    // A screen point in the element's own units, relative to its pivot (inside the rectangle or
    // not). Empty when a scale on the way is zero, so that no point maps back.
    [[nodiscard]] std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint, Vector2 screenSize) const;

private:
    struct Placement;
    [[nodiscard]] Placement Place(Vector2 screenSize) const;
    [[nodiscard]] static Placement PlaceCanvas(const Canvas& canvas, Vector2 screenSize);
    [[nodiscard]] Vector2 CurrentScreenSize() const;
};

}  // namespace engine
