/*
 * Works out how canvas units map to screen pixels. The screen is first narrowed to the widest
 * allowed shape, and both the scale and the size in units start from that narrowed area.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("widestAspect", &Canvas::widestAspect);
}

Vector2 Canvas::LayoutSize(Vector2 screenSize) const {
    if (widestAspect <= 0.0f) return screenSize;
    // With widestAspect 0.5625, a 1920 by 1080 screen gives 607.5 by 1080.
    return {std::min(screenSize.x, screenSize.y * widestAspect), screenSize.y};
}

float Canvas::ScaleFactor(Vector2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const Vector2 screenSize = LayoutSize(screen);
    // Blending in log space makes a screen twice as wide and half as high come out at 1.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Against 1080 by 1920, a 540 pixel wide screen matched by width gives log2(0.5) = -1, so a
    // scale of 0.5.
    return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Vector2 Canvas::SizeInUnits(Vector2 screenSize) const { return LayoutSize(screenSize) / ScaleFactor(screenSize); }

GK_REGISTER_COMPONENT(Canvas);

}  // namespace engine
