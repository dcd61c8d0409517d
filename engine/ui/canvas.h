#pragma once
// The root of a piece of screen interface. Its elements are laid out in canvas units against a
// reference resolution; the canvas scales them to the real screen and fills it whole, or, on a
// screen wider than `widestAspect`, a column of that shape in its middle (a phone layout held
// sideways keeps its proportions instead of stretching across the screen).

#include "engine/content/enum_names.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, std::string_view> values[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}};
};

class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& b);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales with the screen's width, 1 with its height; between, a blend of the two.
    float matchWidthOrHeight = 0.0f;
    // Canvases with a higher order are drawn later, on top; equal orders keep hierarchy order.
    int sortingOrder = 0;
    // Width over height of the widest area the canvas lays out in; 0: no limit.
    float widestAspect = 0.0f;

    // Screen pixels per canvas unit.
    [[nodiscard]] float ScaleFactor(Vector2 screenSize) const;
    // The screen's size in canvas units: the rectangle the canvas's children are laid out in.
    [[nodiscard]] Vector2 SizeInUnits(Vector2 screenSize) const;
    // The part of the screen the canvas lays out in, in pixels, centred on the screen.
    [[nodiscard]] Vector2 LayoutSize(Vector2 screenSize) const;
};

}  // namespace engine
