/*
 * Renders the casters' depth as the sun sees it and hands it over as a texture and a matrix.
 * Render places a box round the focus, snaps it to the map's texels, stores worldToMap and draws
 * the depth; Bind then puts the map on a texture unit for the mesh shader. Render must come first
 * in a frame that wants fresh shadows, since the matrix and the map otherwise stay as the last
 * call left them.
 */
#include "app/render/shadow_pass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

constexpr GLsizei kMapSize = 1024;
constexpr float kHalfExtent = 24.0f;  // metres of ground each side of the focus
constexpr float kDepthReach = 60.0f;  // how far the map reaches towards and away from the sun

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
uniform mat4 toMap;
uniform mat4 model;
void main() { gl_Position = toMap * model * vec4(position, 1.0); }
)";

constexpr const char* kFragmentShader = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

}  // namespace

ShadowPass::ShadowPass() : program_(kVertexShader, kFragmentShader) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of comparing depths; with the linear filters that
    // can be a share between 0 and 1, not just a yes or no.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

void ShadowPass::Render(const std::vector<Caster>& casters, engine::Vector3 toward, engine::Vector3 focus,
                        GLint viewport[4]) {
    // Snapped to whole texels, so the edges of shadows stand still while the camera moves.
    const engine::Vector3 up = std::abs(toward.y) > 0.99f ? engine::Vector3{0, 0, 1} : engine::Vector3{0, 1, 0};
    // Looks from the origin, not from the focus, so the grid of texels below keeps its place in
    // the world as the focus moves.
    const engine::Matrix4 look = glm::lookAtLH(engine::Vector3{0.0f}, toward, up);
    const float texel = 2.0f * kHalfExtent / kMapSize;
    engine::Vector3 centre = engine::Vector3(look * engine::Vector4(focus, 1.0f));
    // A texel is 48 / 1024 = 0.046875 wide, so 10.03 snaps down to 9.984375.
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const engine::Matrix4 toClip =
        glm::orthoLH_NO(centre.x - kHalfExtent, centre.x + kHalfExtent, centre.y - kHalfExtent, centre.y + kHalfExtent,
                        centre.z - kDepthReach, centre.z + kDepthReach) *
        look;
    // Clip space -1..1 to 0..1, halved first and then shifted: -1 gives 0 and 1 gives 1.
    const engine::Matrix4 toTexture = glm::translate(engine::Matrix4(1.0f), engine::Vector3(0.5f)) *
                                      glm::scale(engine::Matrix4(1.0f), engine::Vector3(0.5f));
    worldToMap_ = toTexture * toClip;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kMapSize, kMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Pushed back a little, so a lit surface does not shadow itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.Use();
    program_.Set("toMap", toClip);
    for (const Caster& c : casters) {
        // Measured flat on the ground: past 36 plus its radius a mesh is left out, so one of
        // radius 2 is skipped beyond 38.
        if (glm::distance(engine::Vector2(c.centre.x, c.centre.z), engine::Vector2(focus.x, focus.z)) >
            kHalfExtent * 1.5f + c.radius)
            continue;
        program_.Set("model", c.model);
        glBindVertexArray(c.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, c.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ShadowPass::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, depth_);
}

}  // namespace render
