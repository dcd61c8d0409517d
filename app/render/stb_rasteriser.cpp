/*
 * Turns a UTF-8 label into a bitmap of white pixels whose alpha is the glyph coverage. Render
 * decodes the text to code points, Wrap breaks them into measured lines, and each line is then
 * drawn glyph by glyph along its baseline. Advance is the one source of horizontal spacing: Width
 * adds it up to choose the breaks, and Render moves its pen by it, so the measured and drawn
 * widths agree. The constructor must have loaded the font before any of these run.
 */
#include "app/render/stb_rasteriser.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace render {
namespace {

// Bytes that are not UTF-8 come out as U+FFFD, so a bad label still shows where it is.
std::u32string DecodeUtf8(const std::string& text) {
    // The lead byte gives the length and the top bits, and each following byte adds six more. E2
    // 82 AC has length 3 and goes 0x2, 0x82, 0x20AC. A bad sequence moves on by one byte only, so
    // decoding picks up again at the next good lead byte.
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        // The length is checked against the end of the text before any following byte is read. A
        // three-byte sequence cut off after two bytes gives two U+FFFD, one for each byte.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        out.push_back(valid ? c : U'\uFFFD');
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

}  // namespace

StbRasteriser::StbRasteriser(const std::filesystem::path& fontFile) : font_(std::make_unique<stbtt_fontinfo>()) {
    std::ifstream in(fontFile, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The emptiness test comes first because the offset lookup reads the header bytes. The font
    // info keeps pointing into data_, so data_ must not change or move its buffer while font_ is
    // in use.
    if (data_.empty() || stbtt_InitFont(font_.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) == 0)
        throw std::runtime_error("cannot open the font " + fontFile.string());
}

// Defined here because the header only declares stbtt_fontinfo, and the unique_ptr needs the whole
// type to delete it.
StbRasteriser::~StbRasteriser() = default;

// Advance and kerning are both in font units, so they are added before the scale turns them into
// pixels. A next of 0 marks the end of the line and skips the kerning.
float StbRasteriser::Advance(char32_t c, char32_t next, float scale) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font_.get(), static_cast<int>(c), &advance, &bearing);
    const int kern = next ? stbtt_GetCodepointKernAdvance(font_.get(), static_cast<int>(c), static_cast<int>(next)) : 0;
    return static_cast<float>(advance + kern) * scale;
}

float StbRasteriser::Width(const std::u32string& text, float scale) const {
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) width += Advance(text[i], i + 1 < text.size() ? text[i + 1] : 0, scale);
    return width;
}

// Returns at least one line, even for empty text, and an empty one for each blank paragraph. The
// <= lets a text ending in '\n' yield its last, empty line.
std::vector<StbRasteriser::Line> StbRasteriser::Wrap(const std::u32string& text, float scale, float wrapWidth) const {
    std::vector<Line> lines;
    size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        const size_t paragraphEnd = std::min(text.find(U'\n', paragraphStart), text.size());
        Line line;
        size_t word = paragraphStart;
        while (word < paragraphEnd) {
            const size_t wordEnd = std::min(text.find(U' ', word), paragraphEnd);
            const std::u32string piece = text.substr(word, wordEnd - word);
            std::u32string joined = line.text.empty() ? piece : line.text + U' ' + piece;
            const float joinedWidth = Width(joined, scale);
            // A word is moved down only if the line already holds something, so an overlong word
            // is kept whole and the loop still advances. The joined text is measured anew because
            // kerning spans the space.
            if (!line.text.empty() && joinedWidth > wrapWidth) {
                lines.push_back(std::move(line));
                line = {piece, Width(piece, scale)};
            } else {
                line = {std::move(joined), joinedWidth};
            }
            word = wordEnd + 1;
        }
        lines.push_back(std::move(line));
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

std::optional<TextBitmap> StbRasteriser::Render(const std::string& text, int pixelSize, int wrapWidth,
                                                TextAlign align) {
    const float scale = stbtt_ScaleForMappingEmToPixels(font_.get(), static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &gap);
    // The descent is negative below the baseline, so subtracting it adds to the height: 800 + 200
    // units at scale 0.02 give 20 pixels. Rounding up keeps each baseline on a whole pixel row.
    const float lineHeight = std::ceil(static_cast<float>(ascent - descent + gap) * scale);
    const std::vector<Line> lines = Wrap(DecodeUtf8(text), scale, static_cast<float>(wrapWidth));
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);

    TextBitmap bitmap;
    bitmap.width = std::max(1, static_cast<int>(std::ceil(widest)));
    bitmap.height = std::max(1, static_cast<int>(lineHeight) * static_cast<int>(lines.size()));
    std::vector<uint8_t> coverage(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        // Centring drops the half pixel: a 50-pixel line in a width of 101 starts at 25, not 25.5.
        float x = align == TextAlign::Left    ? 0.0f
                  : align == TextAlign::Right ? widest - line.width
                                              : std::floor((widest - line.width) * 0.5f);
        const int baseline = static_cast<int>(l) * static_cast<int>(lineHeight) +
                             static_cast<int>(std::round(static_cast<float>(ascent) * scale));
        for (size_t i = 0; i < line.text.size(); ++i) {
            const int c = static_cast<int>(line.text[i]);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The glyph is rasterised with the pen's fraction and placed at its whole part: x =
            // 12.3 gives a shift of 0.3 and a left edge counted from 12.
            const float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(font_.get(), c, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            if (w > 0 && h > 0) {
                std::vector<uint8_t> glyph(static_cast<size_t>(w * h));
                stbtt_MakeCodepointBitmapSubpixel(font_.get(), glyph.data(), w, h, w, scale, scale, shift, 0.0f, c);
                const int left = static_cast<int>(std::floor(x)) + x0, top = baseline + y0;
                for (int gy = 0; gy < h; ++gy)
                    for (int gx = 0; gx < w; ++gx) {
                        const int px = left + gx, py = top + gy;
                        // A glyph may reach past its advance or the line height, so pixels outside
                        // the bitmap are dropped.
                        if (px < 0 || py < 0 || px >= bitmap.width || py >= bitmap.height) continue;
                        uint8_t& cell = coverage[static_cast<size_t>(py * bitmap.width + px)];
                        // Boxes of neighbouring glyphs can overlap; the larger coverage wins, so
                        // an empty part of one box does not erase the glyph before it.
                        cell = std::max(cell, glyph[static_cast<size_t>(gy * w + gx)]);
                    }
            }
            x += Advance(line.text[i], i + 1 < line.text.size() ? line.text[i + 1] : 0, scale);
        }
    }
    // Rows were laid out top first; textures take the bottom row first.
    bitmap.rgba.assign(coverage.size() * 4, 255);
    // Only alpha is written, the colour staying at 255. In a bitmap 20 rows high, row 0 goes to
    // row 19.
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.rgba[static_cast<size_t>(((bitmap.height - 1 - y) * bitmap.width + x) * 4 + 3)] =
                coverage[static_cast<size_t>(y * bitmap.width + x)];
    return bitmap;
}

}  // namespace render
