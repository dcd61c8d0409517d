#pragma once
// Turns a label into pixels: white glyphs on transparent, so the drawing tints them. Each
// front-end brings the one its platform has (SDL_ttf on the desktop, stb_truetype in the browser).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

enum class TextAlign { Left, Center, Right };

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // bottom row first, as textures take them
};

class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // The UTF-8 text at pixelSize pixels to the em, lines broken to fit wrapWidth pixels and
    // aligned within the widest line; nullopt when it cannot be rendered.
    [[nodiscard]] virtual std::optional<TextBitmap> Render(const std::string& text, int pixelSize, int wrapWidth,
                                                           TextAlign align) = 0;
};

}  // namespace render
