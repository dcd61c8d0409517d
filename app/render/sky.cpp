/*
 * Paints the sky as one screen-covering triangle at the far depth, coloured by how steeply each
 * pixel's sight line rises. The caller must set a depth test that lets depth 1 pass over a cleared
 * 1.
 */
#include "app/render/sky.h"

namespace render {
namespace {

// One triangle that covers the screen, made from the vertex index alone.
constexpr const char* kVertexShader = R"(
out vec2 clip;
void main() {
    clip = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(clip, 1.0, 1.0);
}
)";

// The square root brings the top colour in quickly: a sight line with y 0.25 is already half way.
constexpr const char* kFragmentShader = R"(
in vec2 clip;
uniform mat4 clipToWorld;
uniform vec3 eye;
uniform vec3 top;
uniform vec3 horizon;
out vec4 outColor;
void main() {
    vec4 far = clipToWorld * vec4(clip, 1.0, 1.0);
    vec3 sight = normalize(far.xyz / far.w - eye);
    float up = clamp(sight.y, 0.0, 1.0);
    outColor = vec4(mix(horizon, top, sqrt(up)), 1.0);
}
)";

}  // namespace

// The array holds no attributes, but a core profile won't draw without one bound.
Sky::Sky() : program_(kVertexShader, kFragmentShader) { glGenVertexArrays(1, &vertexArray_); }

Sky::~Sky() { glDeleteVertexArrays(1, &vertexArray_); }

void Sky::Draw(const engine::Matrix4& clipToWorld, engine::Vector3 eye, engine::Color top, engine::Color horizon) {
    program_.Use();
    program_.Set("clipToWorld", clipToWorld);
    program_.Set("eye", eye);
    program_.Set("top", engine::Vector3{top.r, top.g, top.b});
    program_.Set("horizon", engine::Vector3{horizon.r, horizon.g, horizon.b});
    glDepthMask(GL_FALSE);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace render
