/*
 * Finds an element's place by going up to its nearest layout parent, and from there on up until a
 * canvas or the bare screen is reached. Each level yields a Placement, which the public queries
 * read: rect takes its local rectangle, ScreenRect maps the corners to the screen and
 * ScreenToLocalPoint maps a point back. No placement is kept between calls, so a query sees the
 * fields as they are now.
 */
#include "engine/ui/rect_transform.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

// An element's rectangle and the map from its units to the screen: pivotOnScreen + unitsToPixels * p.
struct RectTransform::Placement {
    Rect local;
    Vector2 pivotOnScreen;
    Vector2 unitsToPixels;
};

namespace {

struct LayoutParent {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
};

LayoutParent FindLayoutParent(const GameObject& object) {
    for (const GameObject* go = object.parentObject(); go; go = go->parentObject()) {
        // Both come from the same object. Place tests the canvas first, so a canvas with a
        // RectTransform still counts as a canvas.
        LayoutParent parent{go->GetComponent<Canvas>(), go->GetComponent<RectTransform>()};
        if (parent.canvas || parent.rect) return parent;
    }
    return {};
}

}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}

RectTransform::Placement RectTransform::PlaceCanvas(const Canvas& canvas, Vector2 screenSize) {
    const Vector2 size = canvas.SizeInUnits(screenSize);
    // The origin is the middle of the screen: 1080 by 1920 pixels put it at (540, 960).
    return {Rect::MinMax(-0.5f * size, 0.5f * size), 0.5f * screenSize, Vector2(canvas.ScaleFactor(screenSize))};
}

RectTransform::Placement RectTransform::Place(Vector2 screenSize) const {
    // An object with a canvas skips its own anchors, size and scale.
    if (const Canvas* canvas = GetComponent<Canvas>()) return PlaceCanvas(*canvas, screenSize);
    Placement parent{Rect{0.0f, 0.0f, screenSize.x, screenSize.y}, Vector2(0.0f), Vector2(1.0f)};
    const LayoutParent layoutParent = FindLayoutParent(gameObject());
    if (layoutParent.canvas)
        parent = PlaceCanvas(*layoutParent.canvas, screenSize);
    else if (layoutParent.rect)
        parent = layoutParent.rect->Place(screenSize);

    // In a parent 1000 units wide, from -500 to 500, anchors 0 and 1 with sizeDelta -100 give a
    // width of 900; a pivot of 0.5 then sits at anchoredPosition.x.
    const Vector2 regionMin = parent.local.min() + anchorMin * parent.local.size();
    const Vector2 regionMax = parent.local.min() + anchorMax * parent.local.size();
    const Vector2 size = regionMax - regionMin + sizeDelta;
    // The point comes from the region before sizeDelta is added, so a new sizeDelta grows the
    // element around a pivot that stays put.
    const Vector2 pivotInParent = regionMin + (regionMax - regionMin) * pivot + anchoredPosition;
    // The element's own scale enters the factor but not the pivot's position; children inherit it
    // through that factor.
    const Vector3 scale = transform().localScale();
    return {Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y},
            parent.pivotOnScreen + parent.unitsToPixels * pivotInParent,
            parent.unitsToPixels * Vector2(scale.x, scale.y)};
}

Vector2 RectTransform::CurrentScreenSize() const { return engine().eventSystem().screenSize(); }

Rect RectTransform::rect() const { return rect(CurrentScreenSize()); }

Rect RectTransform::rect(Vector2 screenSize) const { return Place(screenSize).local; }

Rect RectTransform::ScreenRect() const { return ScreenRect(CurrentScreenSize()); }

Rect RectTransform::ScreenRect(Vector2 screenSize) const {
    const Placement p = Place(screenSize);
    // A negative scale mirrors the element; the rectangle on screen is the same either way.
    const Vector2 a = p.pivotOnScreen + p.unitsToPixels * p.local.min();
    const Vector2 b = p.pivotOnScreen + p.unitsToPixels * p.local.max();
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint, Vector2 screenSize) const {
    const Placement p = Place(screenSize);
    // Guards the division below; a negative factor still maps back.
    if (p.unitsToPixels.x == 0.0f || p.unitsToPixels.y == 0.0f) return std::nullopt;
    return (screenPoint - p.pivotOnScreen) / p.unitsToPixels;
}

GK_REGISTER_COMPONENT(RectTransform);

}  // namespace engine
