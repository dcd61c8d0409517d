#pragma once
// Reads a screenshot and measures what shows in parts of it: how much of a rectangle is near a
// colour, its mean colour, how far it is from the same rectangle of another picture.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

// A colour with channels 0..255.
struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0;
};

// Euclidean distance in RGB space (0 .. about 441).
[[nodiscard]] double Distance(Rgb a, Rgb b);

// Pixels of the picture, from its top-left corner, y down (as window coordinates).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class PngProbe {
public:
    // Nullopt with a message naming the file when it cannot be read as a picture.
    [[nodiscard]] static std::optional<PngProbe> Load(const std::filesystem::path& file, std::string& error);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgb At(int x, int y) const;

    // Statistics over the part of `rect` inside the picture; a rectangle outside it throws, so a
    // misplaced region fails loudly instead of measuring nothing.
    // The share (0..1) of pixels for which `test` holds.
    [[nodiscard]] double Share(PixelRect rect, const std::function<bool(Rgb)>& test) const;
    // The share of pixels within `tolerance` of `colour`.
    [[nodiscard]] double ShareNear(PixelRect rect, Rgb colour, double tolerance) const;
    [[nodiscard]] Rgb Mean(PixelRect rect) const;
    // The mean per-channel absolute difference from the same rectangle of `other` (same size).
    [[nodiscard]] double MeanDifference(const PngProbe& other, PixelRect rect) const;

private:
    PngProbe(int width, int height, std::vector<uint8_t> rgb) : width_(width), height_(height), rgb_(std::move(rgb)) {}
    [[nodiscard]] PixelRect Clip(PixelRect rect) const;
    template <class F>
    void ForEach(PixelRect rect, F&& f) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgb_;  // 3 bytes a pixel, rows top first
};

}  // namespace desktop_test
