#pragma once
// The pictures of the content's textures and sprites on the graphics card, decoded once per file.
// A texture that cannot be read is drawn plain white, with one warning naming its file.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/render/gl/texture.h"

namespace engine {
class Texture2D;
}

namespace render {

class TextureCache {
public:
    explicit TextureCache(std::filesystem::path contentDir);

    // The texture's picture, or the white one for none.
    [[nodiscard]] const gl::Texture& Get(const engine::Texture2D* texture);
    [[nodiscard]] const gl::Texture& white() const { return *white_; }

private:
    std::unique_ptr<gl::Texture> Decode(const std::string& file) const;

    std::filesystem::path contentDir_;
    std::unique_ptr<gl::Texture> white_;
    std::unordered_map<std::string, std::unique_ptr<gl::Texture>> byFile_;  // nullptr: unreadable
};

}  // namespace render
