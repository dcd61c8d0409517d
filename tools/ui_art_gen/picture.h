#pragma once
// An RGBA picture in floats, painted with smooth-edged shapes: each pixel is sampled on a 4 x 4
// grid against the shape's inside test, so edges come out anti-aliased at any size.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ui_art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

class Picture {
public:
    Picture(int width, int height);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgba At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    void Set(int x, int y, Rgba c) { pixels_[static_cast<size_t>(y * width_ + x)] = c; }

    // Paints `color` over the pixels whose sample points (x right, y up, in pixels from the
    // bottom-left corner) fall inside; `inside` may shade by returning a colour per point.
    void Fill(const std::function<bool(engine::Vector2)>& inside, Rgba color);
    void Shade(const std::function<std::optional<Rgba>(engine::Vector2)>& colorAt);
    // Over-composites `top` (same size).
    void Over(const Picture& top);

    // Writes a PNG, rows top first; false with `error` naming the file.
    bool Save(const std::filesystem::path& file, std::string& error) const;

private:
    void Blend(int x, int y, Rgba color, float coverage);

    int width_, height_;
    std::vector<Rgba> pixels_;
};

}  // namespace ui_art
