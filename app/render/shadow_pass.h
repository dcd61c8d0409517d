#pragma once
// The sun's shadows: the opaque meshes near the camera's focus drawn from the sun into a depth
// map, which the mesh shader then compares each fragment against (four samples, filtered, so the
// edges are soft). The map covers a square of the ground around the focus; beyond it nothing is
// shadowed, and fog has faded the ground there anyway.

#include "app/render/gl/gl.h"

#include <vector>

#include "app/render/gl/shader_program.h"
#include "app/render/mesh_cache.h"
#include "engine/core/math.h"

namespace render {

class ShadowPass {
public:
    struct Caster {
        const GpuMesh* mesh;
        engine::Matrix4 model;
        engine::Vector3 centre;  // of its bounding sphere, in the world
        float radius;
    };

    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Renders the map for light travelling along `toward`, around `focus`; leaves the viewport
    // and framebuffer as they were given.
    void Render(const std::vector<Caster>& casters, engine::Vector3 toward, engine::Vector3 focus, GLint viewport[4]);
    // World to the map's texture space (xy) and depth (z), all in 0..1.
    [[nodiscard]] const engine::Matrix4& worldToMap() const { return worldToMap_; }
    void Bind(int unit) const;

private:
    gl::ShaderProgram program_;
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    engine::Matrix4 worldToMap_{1.0f};
};

}  // namespace render
