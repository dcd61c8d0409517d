#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/content/field_codec.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending in log space makes a screen twice as wide and half as high come out at 1.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Vector2 Canvas::SizeInUnits(Vector2 screenSize) const { return screenSize / ScaleFactor(screenSize); }

GK_REGISTER_COMPONENT(Canvas);

}  // namespace engine
