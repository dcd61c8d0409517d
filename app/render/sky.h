#pragma once
// The sky behind the world: a gradient from the environment's horizon colour up to its top
// colour, by the height of each pixel's line of sight, and the horizon colour below the horizon
// (where the fog has swallowed the ground). Drawn after the opaque meshes at the far plane, so it
// only fills the pixels they left.

#include "app/render/gl/gl.h"
#include "app/render/gl/shader_program.h"
#include "engine/core/math.h"

namespace render {

class Sky {
public:
    Sky();
    ~Sky();
    Sky(const Sky&) = delete;
    Sky& operator=(const Sky&) = delete;

    // `clipToWorld` turns the camera's clip space back into world directions.
    void Draw(const engine::Matrix4& clipToWorld, engine::Vector3 eye, engine::Color top, engine::Color horizon);

private:
    gl::ShaderProgram program_;
    GLuint vertexArray_ = 0;
};

}  // namespace render
