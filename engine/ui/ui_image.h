#pragma once
// A picture on a canvas. A filled image draws only part of itself (a progress bar, a count-down,
// a row of stars): the left fillAmount of its width.

#include <memory>

#include "engine/content/enum_names.h"
#include "engine/core/rect.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal };

    static void Describe(TypeBuilder<Image>& b);

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Canvas units by which a front-end rounds the corners of an image without a sprite (panels,
    // buttons).
    float cornerRadius = 0.0f;

    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    // Held in [0, 1]; a value that is not a number empties the image.
    void SetFillAmount(float amount);

    // The part of the image's screen rectangle that is drawn.
    [[nodiscard]] Rect DrawnRect(const Rect& screenRect) const;

    void Awake() override;

private:
    float fillAmount_ = 1.0f;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<Image::Type, std::string_view> values[] = {{Image::Type::Simple, "Simple"},
                                                                          {Image::Type::Filled, "Filled"}};
};

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::pair<Image::FillMethod, std::string_view> values[] = {
        {Image::FillMethod::Horizontal, "Horizontal"}};
};

}  // namespace engine
