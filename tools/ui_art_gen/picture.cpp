/*
 * Paints shapes and other pictures onto a float RGBA buffer and writes it out as a PNG. Fill is
 * Shade with a single colour, and both Shade and Over mix through Blend. Colours are stored
 * without alpha multiplied in, so Blend weights by alpha and divides it out again, and values are
 * clamped only on saving.
 */
#include "tools/ui_art_gen/picture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui_art {
namespace {

constexpr int kSamples = 4;  // per axis

}  // namespace

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

// Source-over mixing: red at alpha 0.5 over opaque blue gives out = 0.5 + 1 * 0.5 = 1, with red
// and blue at 0.5 each.
void Picture::Blend(int x, int y, Rgba c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.0f) return;
    Rgba& d = pixels_[static_cast<size_t>(y * width_ + x)];
    const float out = a + d.a * (1.0f - a);
    if (out <= 0.0f) return;
    d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
    d.a = out;
}

void Picture::Fill(const std::function<bool(engine::Vector2)>& inside, Rgba color) {
    Shade([&](engine::Vector2 p) { return inside(p) ? std::optional<Rgba>(color) : std::nullopt; });
}

void Picture::Shade(const std::function<std::optional<Rgba>(engine::Vector2)>& colorAt) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Rgba sum;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of their cells, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const engine::Vector2 p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                            static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples};
                    if (const std::optional<Rgba> c = colorAt(p)) {
                        sum.r += c->r, sum.g += c->g, sum.b += c->b, sum.a += c->a;
                        ++hits;
                    }
                }
            if (hits == 0) continue;
            const float n = static_cast<float>(hits);
            // The colour is averaged over the hits alone and their share becomes the coverage, so
            // 8 hits of 16 give half coverage without darkening the colour.
            Blend(x, y, {sum.r / n, sum.g / n, sum.b / n, sum.a / n}, n / (kSamples * kSamples));
        }
}

void Picture::Over(const Picture& top) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Blend(x, y, top.At(x, y), 1.0f);
}

bool Picture::Save(const std::filesystem::path& file, std::string& error) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Row 0 is the bottom one, while a PNG starts at the top.
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const Rgba c = At(x, y);
            bytes.insert(bytes.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        }
    // If the folder cannot be made, the write below fails and reports it.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (stbi_write_png(file.c_str(), width_, height_, 4, bytes.data(), width_ * 4) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace ui_art
