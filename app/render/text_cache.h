#pragma once
// Text labels as textures. A label is rendered again only when its text, size, wrap width or
// alignment changes; labels no frame has drawn for a while are let go.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/render/gl/texture.h"
#include "app/render/text_rasteriser.h"

namespace render {

class TextCache {
public:
    explicit TextCache(std::unique_ptr<TextRasteriser> rasteriser);

    // The rendered label, lines broken to fit wrapWidth pixels; nullptr for empty text.
    [[nodiscard]] const gl::Texture* Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, int, TextAlign>;
    struct Entry {
        std::unique_ptr<gl::Texture> texture;
        int64_t lastUsed = 0;
    };

    std::unique_ptr<TextRasteriser> rasteriser_;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
};

}  // namespace render
