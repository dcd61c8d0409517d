/*
 * Collects quads as plain triangles on the CPU and sends them to GL in one draw call per run of
 * equal texture and transform. Begin sets the transform, SetTexture the picture, Quad appends
 * vertices, and Flush uploads and draws them. The last quads stay undrawn until a Flush, so a
 * caller must end with one.
 */
#include "app/render/gl/quad_batch.h"

#include <cstddef>

namespace render::gl {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 toClip;
out vec2 fragUv;
out vec4 fragColor;
void main() {
    fragUv = uv;
    fragColor = color;
    gl_Position = toClip * vec4(position, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 fragUv;
in vec4 fragColor;
uniform sampler2D picture;
out vec4 outColor;
void main() {
    outColor = texture(picture, fragUv) * fragColor;
}
)";

}  // namespace

QuadBatch::QuadBatch() : program_(kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex array records these attribute settings together with the buffer bound at the
    // time. Locations 0, 1 and 2 must match the layout lines of the vertex shader.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void QuadBatch::Begin(const engine::Matrix4& toClip) {
    // Quads gathered earlier belong to the old transform, so they must be drawn before toClip
    // changes.
    Flush();
    program_.Use();
    program_.Set("toClip", toClip);
    program_.Set("picture", 0);
}

void QuadBatch::SetTexture(const Texture& texture) {
    // Textures are compared by address; a repeated one costs nothing and does not break the batch.
    if (texture_ == &texture) return;
    Flush();
    texture_ = &texture;
}

void QuadBatch::Quad(const engine::Vector3 (&corners)[4], engine::Vector4 uvRect, engine::Vector4 color) {
    Quad(corners, uvRect, {color, color, color, color});
}

void QuadBatch::Quad(const engine::Vector3 (&corners)[4], engine::Vector4 uvRect, const engine::Vector4 (&colors)[4]) {
    const engine::Vector2 uvs[4] = {
        {uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
    // Two triangles share the diagonal from corner 0 to corner 2, so a quad adds six vertices and
    // both keep the winding of the corners.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[i], uvs[i], colors[i]});
}

void QuadBatch::Flush() {
    // Without a texture there is nothing to sample, and quads gathered until then are dropped.
    if (vertices_.empty() || !texture_) {
        vertices_.clear();
        return;
    }
    program_.Use();
    texture_->Bind(0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The whole store is replaced at each flush, so the batch has no fixed size limit.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace render::gl
