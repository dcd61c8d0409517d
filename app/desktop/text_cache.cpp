/*
 * Get looks a text up by its words, size, wrap width and alignment, and renders it when no entry
 * exists. The textures belong to the cache, and EndFrame drops those unused for more than
 * kFramesKept frames, so a returned pointer should not be kept across frames. Fonts are opened
 * once per pixel size and stay open until the destructor.
 */
#include "app/desktop/text_cache.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

namespace desktop {
namespace {

// A text last used in frame 10 survives frame 130 and is dropped at 131.
constexpr int64_t kFramesKept = 120;
constexpr int kLargestSize = 512;

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextCache::TextCache(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // Opening one size here makes a missing or broken font fail at start-up, not at the first
    // text; the handle stays in fonts_ for reuse.
    if (TTF_Font* probe = TTF_OpenFont(fontFile_.c_str(), 16)) {
        fonts_[16] = probe;
        return;
    }
    throw std::runtime_error("cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
}

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

const gl::Texture* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Limiting the values before the lookup lets a size of 600 share the entry for 512.
    Key key{text, std::min(pixelSize, kLargestSize), std::max(wrapWidth, 1), align};
    auto [it, added] = entries_.try_emplace(key);
    // A failed render stays as a null texture, so it is not retried each frame while the text is
    // in use.
    if (added) it->second.texture = Render(key);
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > kFramesKept; });
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto [it, added] = fonts_.try_emplace(pixelSize, nullptr);
    if (added) it->second = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    return it->second;
}

std::unique_ptr<gl::Texture> TextCache::Render(const Key& key) {
    const auto& [text, pixelSize, wrapWidth, align] = key;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // Alignment is state of the font, which texts of the same size share, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) {
        engine::Log::Warning(std::string("Text cannot be rendered: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // SDL surfaces run top row first; textures here bottom row first.
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    // Copied row by row because SDL's pitch may include padding; in a picture 3 rows high, row 0
    // lands in row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<size_t>((h - 1 - y) * w * 4)],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(w * 4));
    SDL_FreeSurface(rgba);
    return std::make_unique<gl::Texture>(w, h, pixels.data());
}

}  // namespace desktop
