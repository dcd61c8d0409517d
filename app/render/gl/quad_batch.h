#pragma once
// Coloured, textured quads gathered into one buffer and drawn together: the interface in screen
// pixels, and particles and trails in the world. A change of texture or transform draws what was
// gathered so far.

#include "app/render/gl/gl.h"

#include <vector>

#include "app/render/gl/shader_program.h"
#include "app/render/gl/texture.h"
#include "engine/core/math.h"

namespace render::gl {

class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts gathering for a transform to clip space.
    void Begin(const engine::Matrix4& toClip);
    void SetTexture(const Texture& texture);
    // Corners counter-clockwise from the one at uv (u0, v0): (u1, v0), (u1, v1), (u0, v1) follow.
    void Quad(const engine::Vector3 (&corners)[4], engine::Vector4 uvRect, engine::Vector4 color);
    // A quad whose corners may each have their own colour (ribbons that fade).
    void Quad(const engine::Vector3 (&corners)[4], engine::Vector4 uvRect, const engine::Vector4 (&colors)[4]);
    // Draws what was gathered.
    void Flush();

private:
    struct Vertex {
        engine::Vector3 position;
        engine::Vector2 uv;
        engine::Vector4 color;
    };

    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    const Texture* texture_ = nullptr;
};

}  // namespace render::gl
