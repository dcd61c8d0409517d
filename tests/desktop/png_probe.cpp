/*
 * Decodes a picture file into RGB bytes and computes averages over rectangles of it. Load builds a
 * probe, or reports why it cannot. The region measures all go through ForEach, which clips the
 * rectangle first, so their callbacks see only valid pixels and their divisors are never zero.
 */
#include "tests/desktop/png_probe.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace desktop_test {

// Black to white gives the largest value, the square root of 3 * 255 * 255, about 441.7.
double Distance(Rgb a, Rgb b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

std::optional<PngProbe> PngProbe::Load(const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The final 3 makes stb deliver three bytes a pixel whatever the file holds; channels receives
    // the file's own count and is not used. The unique_ptr frees the buffer on both return paths.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, &channels, 3),
                                                     stbi_image_free);
    if (!pixels) {
        error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return std::nullopt;
    }
    // Widened before multiplying, so that the product is not computed in int.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    return PngProbe(width, height, std::vector<uint8_t>(pixels.get(), pixels.get() + bytes));
}

Rgb PngProbe::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " is outside the picture");
    // Rows follow one another without padding: in a picture 540 wide, pixel 2,1 starts at byte
    // (540 + 2) * 3 = 1626.
    const uint8_t* p = &rgb_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3];
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

// Cuts the rectangle down to the picture. In a 540x960 picture, {-10, 950, 30, 20} has edges 0 to
// 20 and 950 to 960 and becomes {0, 950, 20, 10}. A zero or negative size throws as well, so a
// returned rectangle holds at least one pixel.
PixelRect PngProbe::Clip(PixelRect rect) const {
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, width_), y1 = std::min(rect.y + rect.height, height_);
    if (x1 <= x0 || y1 <= y0)
        throw std::out_of_range("region " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                                std::to_string(rect.width) + "x" + std::to_string(rect.height) +
                                " has no pixel inside the " + std::to_string(width_) + "x" + std::to_string(height_) +
                                " picture");
    return {x0, y0, x1 - x0, y1 - y0};
}

template <class F>
void PngProbe::ForEach(PixelRect rect, F&& f) const {
    const PixelRect r = Clip(rect);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) f(x, y);
}

double PngProbe::Share(PixelRect rect, const std::function<bool(Rgb)>& test) const {
    size_t hits = 0, total = 0;
    ForEach(rect, [&](int x, int y) {
        ++total;
        if (test(At(x, y))) ++hits;
    });
    return static_cast<double>(hits) / static_cast<double>(total);
}

// The tolerance is inclusive, so with 0 an exact match still counts.
double PngProbe::ShareNear(PixelRect rect, Rgb colour, double tolerance) const {
    return Share(rect, [&](Rgb c) { return Distance(c, colour) <= tolerance; });
}

Rgb PngProbe::Mean(PixelRect rect) const {
    Rgb sum;
    size_t total = 0;
    ForEach(rect, [&](int x, int y) {
        const Rgb c = At(x, y);
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        ++total;
    });
    const double n = static_cast<double>(total);
    return {sum.r / n, sum.g / n, sum.b / n};
}

double PngProbe::MeanDifference(const PngProbe& other, PixelRect rect) const {
    // Checked first because the rectangle is clipped to this picture alone; equal sizes make the
    // same coordinates valid in the other one.
    if (other.width_ != width_ || other.height_ != height_)
        throw std::invalid_argument("pictures of different sizes: " + std::to_string(width_) + "x" +
                                    std::to_string(height_) + " and " + std::to_string(other.width_) + "x" +
                                    std::to_string(other.height_));
    double sum = 0.0;
    size_t total = 0;
    ForEach(rect, [&](int x, int y) {
        const Rgb a = At(x, y), b = other.At(x, y);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        // Counts channels, not pixels: a single pixel that differs by 3 in red alone gives 3 / 3 =
        // 1.
        total += 3;
    });
    return sum / static_cast<double>(total);
}

}  // namespace desktop_test
