#pragma once
// Labels rendered by stb_truetype from one TrueType file: words wrap at spaces to fit the width
// (a word longer than the width stands alone on its line), '\n' breaks a line, and each line
// is aligned within the widest one.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/text_rasteriser.h"

struct stbtt_fontinfo;

namespace render {

class StbRasteriser final : public TextRasteriser {
public:
    // Throws when the font file cannot be read or is not a TrueType font.
    explicit StbRasteriser(const std::filesystem::path& fontFile);
    ~StbRasteriser() override;
    StbRasteriser(const StbRasteriser&) = delete;
    StbRasteriser& operator=(const StbRasteriser&) = delete;

    [[nodiscard]] std::optional<TextBitmap> Render(const std::string& text, int pixelSize, int wrapWidth,
                                                   TextAlign align) override;

private:
    struct Line {
        std::u32string text;
        float width = 0.0f;
    };
    [[nodiscard]] float Advance(char32_t c, char32_t next, float scale) const;
    [[nodiscard]] float Width(const std::u32string& text, float scale) const;
    [[nodiscard]] std::vector<Line> Wrap(const std::u32string& text, float scale, float wrapWidth) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> font_;
};

}  // namespace render
