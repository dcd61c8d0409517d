#pragma once
// An OpenGL 2D texture, owned. Pictures come in as RGBA rows, bottom row first, so v = 0 is the bottom edge as in mesh
// uvs.

#include "app/render/gl/gl.h"

#include <cstdint>

namespace render::gl {

class Texture {
public:
    Texture(int width, int height, const uint8_t* rgbaBottomRowFirst, bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind(int unit = 0) const;
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_;
    int height_;
};

}  // namespace render::gl
