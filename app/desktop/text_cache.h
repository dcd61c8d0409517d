#pragma once
// Text labels rendered by SDL_ttf into textures, white so the drawing tints them. A label is
// rendered again only when its text, size, wrap width or alignment changes; labels no frame has
// drawn for a while are let go.

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/desktop/gl/texture.h"

namespace desktop {

enum class TextAlign { Left, Center, Right };

class TextCache {
public:
    // Throws when the font cannot be opened.
    explicit TextCache(std::filesystem::path fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered label, lines broken to fit wrapWidth pixels; nullptr for empty text.
    [[nodiscard]] const gl::Texture* Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, int, TextAlign>;
    struct Entry {
        std::unique_ptr<gl::Texture> texture;
        int64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize);
    std::unique_ptr<gl::Texture> Render(const Key& key);

    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
};

}  // namespace desktop
