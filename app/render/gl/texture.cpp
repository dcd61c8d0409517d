/*
 * Uploads a picture once into a GL texture and binds it to a unit on request; the destructor
 * deletes it.
 */
#include "app/render/gl/texture.h"

namespace render::gl {

Texture::Texture(int width, int height, const uint8_t* rgbaBottomRowFirst, bool smooth)
    : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed; the default alignment of 4 suits RGBA as well, but this does not
    // depend on earlier settings.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaBottomRowFirst);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // No mipmaps are made, so the minifying filter must be one that needs none; the default would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() { glDeleteTextures(1, &id_); }

void Texture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace render::gl
