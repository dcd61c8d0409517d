/*
 * Keeps one texture per distinct label and settings, made on the first Get and dropped by EndFrame
 * when it has gone unused too long.
 */
#include "app/render/text_cache.h"

#include <algorithm>

namespace render {
namespace {

constexpr int64_t kFramesKept = 120;
constexpr int kLargestSize = 512;

}  // namespace

TextCache::TextCache(std::unique_ptr<TextRasteriser> rasteriser) : rasteriser_(std::move(rasteriser)) {}

const gl::Texture* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    Key key{text, std::min(pixelSize, kLargestSize), std::max(wrapWidth, 1), align};
    auto [it, added] = entries_.try_emplace(key);
    if (added) {
        const auto& [keyText, size, width, keyAlign] = key;
        // A failed render stays in the map as a null texture, so it is not tried again on every
        // frame.
        if (auto bitmap = rasteriser_->Render(keyText, size, width, keyAlign))
            it->second.texture = std::make_unique<gl::Texture>(bitmap->width, bitmap->height, bitmap->rgba.data());
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void TextCache::EndFrame() {
    ++frame_;
    // A label last used in frame 10 stays through frame 130 and goes when the count reaches 131.
    std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > kFramesKept; });
}

}  // namespace render
