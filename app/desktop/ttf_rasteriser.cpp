/*
 * Turns a string into a bitmap of white glyphs on a transparent ground. Render fetches the font
 * object for its size from Font, draws through SDL_ttf, converts the result to RGBA bytes and
 * flips the rows. The rasteriser owns the font objects and closes them before it shuts SDL_ttf
 * down. A label that cannot be drawn yields nullopt, not an exception.
 */
#include "app/desktop/ttf_rasteriser.h"

#include <cstring>
#include <stdexcept>

#include "engine/core/log.h"

namespace desktop {
namespace {

int WrappedAlign(render::TextAlign align) {
    switch (align) {
        case render::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case render::TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case render::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TtfRasteriser::TtfRasteriser(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // Opening one size up front makes a bad path fail here, not at the first label; the probe
    // stays in the map to serve size 16.
    if (TTF_Font* probe = TTF_OpenFont(fontFile_.c_str(), 16)) {
        fonts_[16] = probe;
        return;
    }
    throw std::runtime_error("cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
}

TtfRasteriser::~TtfRasteriser() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* TtfRasteriser::Font(int pixelSize) {
    // A size that failed to open keeps its null entry, so later labels of that size fail without
    // trying the file again.
    auto [it, added] = fonts_.try_emplace(pixelSize, nullptr);
    if (added) it->second = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    return it->second;
}

std::optional<render::TextBitmap> TtfRasteriser::Render(const std::string& text, int pixelSize, int wrapWidth,
                                                        render::TextAlign align) {
    TTF_Font* font = Font(pixelSize);
    if (!font) return std::nullopt;
    // The alignment is stored in the font object, which labels of one size share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) {
        engine::Log::Warning(std::string("Text cannot be rendered: ") + TTF_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return std::nullopt;
    // SDL surfaces run top row first; textures here bottom row first.
    render::TextBitmap bitmap{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w * rgba->h * 4))};
    // Rows are copied singly because pitch may exceed width * 4. With height 3 and width 10, row 0
    // lands at byte 2 * 10 * 4 = 80.
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(&bitmap.rgba[static_cast<size_t>((bitmap.height - 1 - y) * bitmap.width * 4)],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(bitmap.width * 4));
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace desktop
