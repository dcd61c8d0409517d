/*
 * Looks pictures up by file name, decoding each on its first request and falling back to one
 * shared white pixel.
 */
#include "app/render/texture_cache.h"

#include <stb/stb_image.h>

#include <cstdint>

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace render {
namespace {
constexpr uint8_t kWhitePixel[4] = {255, 255, 255, 255};
}

TextureCache::TextureCache(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), white_(std::make_unique<gl::Texture>(1, 1, kWhitePixel)) {}

const gl::Texture& TextureCache::Get(const engine::Texture2D* texture) {
    if (!texture || texture->file.empty()) return *white_;
    auto [it, added] = byFile_.try_emplace(texture->file);
    // A failed decode is stored as null too, so the file is neither read nor warned about again.
    if (added) it->second = Decode(texture->file);
    return it->second ? *it->second : *white_;
}

std::unique_ptr<gl::Texture> TextureCache::Decode(const std::string& file) const {
    const std::string path = (contentDir_ / file).string();
    int width = 0, height = 0, channels = 0;
    // Image files start with the top row and the textures with the bottom one. The 4 passed to the
    // load below forces RGBA whatever the file holds.
    stbi_set_flip_vertically_on_load_thread(1);
    uint8_t* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        engine::Log::Warning("Texture " + path + " cannot be decoded (" + stbi_failure_reason() + "); drawn white");
        return nullptr;
    }
    auto decoded = std::make_unique<gl::Texture>(width, height, pixels);
    stbi_image_free(pixels);
    return decoded;
}

}  // namespace render
