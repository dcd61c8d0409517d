/*
 * Lists an image's fields and turns its fill amount into the part of the rectangle to draw.
 */
#include "engine/ui/ui_image.h"

#include <cmath>

#include "engine/content/field_codec.h"

namespace engine {

void Image::Describe(TypeBuilder<Image>& b) {
    b.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("fillAmount", &Image::fillAmount_);
}

// NaN is tested apart because its comparisons are false, so a clamp need not catch it.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

Rect Image::DrawnRect(const Rect& screenRect) const {
    if (type == Type::Simple) return screenRect;
    // The left edge stays: a width of 200 at 0.25 draws the leftmost 50.
    return {screenRect.x, screenRect.y, screenRect.width * fillAmount_, screenRect.height};
}

// Content sets the field directly; hold it in range from the start.
void Image::Awake() { SetFillAmount(fillAmount_); }

GK_REGISTER_COMPONENT(Image);

}  // namespace engine
