#pragma once
// Draws the 3D world as the main camera sees it: every active mesh in view with its first shared
// material's colour and texture under the scene's directional light, with the sun's shadows, the
// sky's ambient light and distance fog when the world has an environment, then the sky, the
// particles as soft dots facing the camera and the trails as ribbons. Meshes below a
// ModelViewport are left out of the world and drawn by DrawModelView into their interface element.

#include "app/render/gl/quad_batch.h"
#include "app/render/gl/shader_program.h"
#include "app/render/gl/texture.h"
#include "app/render/mesh_cache.h"
#include "app/render/shadow_pass.h"
#include "app/render/sky.h"
#include "app/render/texture_cache.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

#include <vector>

namespace engine {
class Camera;
class Engine;
class Environment;
class Light;
class MeshRenderer;
class ModelViewport;
}  // namespace engine

namespace render {

class SceneRenderer {
public:
    SceneRenderer(TextureCache& textures, gl::QuadBatch& batch);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the camera's background (or black without a camera) and draws the world.
    void Draw(const engine::Engine& engine, engine::Vector2 screenSize);
    // The viewport's meshes, in its screen rectangle (pixels), over whatever is drawn there.
    void DrawModelView(const engine::Engine& engine, const engine::ModelViewport& viewport,
                       const engine::Rect& screenRect);

private:
    struct View {
        engine::Matrix4 toClip;
        engine::Vector3 eye;
        engine::Vector3 right;
        engine::Vector3 up;
        engine::Vector3 forward;
    };
    struct MeshDraw;

    // `toSpace` takes world positions into the space `toClip` starts from.
    void CollectMeshes(const std::vector<const engine::MeshRenderer*>& renderers, const engine::Matrix4& toClip,
                       engine::Vector3 eye, const engine::Matrix4& toSpace, std::vector<MeshDraw>& opaque,
                       std::vector<MeshDraw>& transparent);
    void DrawMeshes(const engine::Matrix4& toClip, engine::Vector3 eye, const std::vector<MeshDraw>& opaque,
                    const std::vector<MeshDraw>& transparent, const engine::Environment* environment,
                    const engine::Light* light, bool shadows);
    void DrawParticles(const engine::Engine& engine, const View& view);
    void DrawTrails(const engine::Engine& engine, const View& view);

    TextureCache& textures_;
    gl::QuadBatch& batch_;
    gl::ShaderProgram plainProgram_;  // materials without a picture
    gl::ShaderProgram texturedProgram_;
    gl::Texture dot_;
    MeshCache meshes_;
    ShadowPass shadow_;
    Sky sky_;
    GLuint repeat_ = 0;
};

}  // namespace render
