#include "app/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_viewport.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace render {
namespace {

constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat4 normalToWorld;
uniform mat4 toClip;
out vec3 worldNormal;
out vec2 fragUv;
void main() {
    worldNormal = mat3(normalToWorld) * normal;
    fragUv = uv;
    gl_Position = toClip * model * vec4(position, 1.0);
}
)";

// Both faces take the light alike: content meshes do not all wind their triangles one way.
// Without TEXTURED the texture is not sampled at all, which a software renderer feels per pixel.
constexpr const char* kMeshFragmentShader = R"(
in vec3 worldNormal;
in vec2 fragUv;
uniform vec4 color;
uniform sampler2D picture;
uniform vec3 toLight;
uniform vec3 lightColor;
out vec4 outColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(picture, fragUv) * color;
#else
    vec4 base = color;
#endif
    float diffuse = abs(dot(normalize(worldNormal), toLight));
    vec3 lit = base.rgb * (vec3(0.45) + 0.65 * diffuse * lightColor);
    outColor = vec4(min(lit, vec3(1.0)), base.a);
}
)";

constexpr int kDotSize = 32;

// A white disc with a soft edge, for particles.
std::vector<uint8_t> DotPixels() {
    std::vector<uint8_t> pixels(kDotSize * kDotSize * 4, 255);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
            pixels[static_cast<size_t>((y * kDotSize + x) * 4 + 3)] = static_cast<uint8_t>(edge * 255.0f);
        }
    return pixels;
}

engine::Vector4 ToVector(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

struct MeshDraw {
    const engine::Mesh* mesh;
    const engine::Material* material;  // nullptr: plain white
    engine::Matrix4 model;
    float distance;
};

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, gl::QuadBatch& batch)
    : textures_(textures),
      batch_(batch),
      plainProgram_(kMeshVertexShader, kMeshFragmentShader),
      texturedProgram_(kMeshVertexShader, (std::string("#define TEXTURED\n") + kMeshFragmentShader).c_str()),
      dot_(kDotSize, kDotSize, DotPixels().data()) {}

void SceneRenderer::Draw(const engine::Engine& engine, engine::Vector2 screenSize) {
    const engine::Camera* camera = engine::MainCamera(engine);
    const engine::Color sky = camera ? camera->backgroundColor : engine::Color{0, 0, 0, 1};
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || screenSize.y <= 0.0f) return;

    const engine::Transform& eye = camera->transform();
    const View view{camera->projectionMatrix(screenSize.x / screenSize.y) * camera->viewMatrix(), eye.position(),
                    eye.right(), eye.up()};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(engine, view);
    glDepthMask(GL_FALSE);
    DrawTrails(engine, view);
    DrawParticles(engine, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    meshes_.EndFrame();
}

void SceneRenderer::DrawMeshes(const engine::Engine& engine, const View& view) {
    std::vector<const engine::MeshRenderer*> world;
    for (const engine::MeshRenderer* renderer : engine.FindObjectsOfType<engine::MeshRenderer>())
        if (!engine::ModelViewport::Holding(renderer->gameObject())) world.push_back(renderer);
    DrawMeshList(engine, world, view.toClip, view.eye, engine::Matrix4(1.0f));
}

void SceneRenderer::DrawModelView(const engine::Engine& engine, const engine::ModelViewport& viewport,
                                  const engine::Rect& screenRect) {
    if (screenRect.width < 1.0f || screenRect.height < 1.0f) return;
    std::vector<const engine::MeshRenderer*> shown;
    for (const engine::MeshRenderer* renderer : engine.FindObjectsOfType<engine::MeshRenderer>())
        if (engine::ModelViewport::Holding(renderer->gameObject()) == &viewport) shown.push_back(renderer);
    GLint screen[4];
    glGetIntegerv(GL_VIEWPORT, screen);
    const auto x = static_cast<GLint>(screenRect.x), y = static_cast<GLint>(screenRect.y);
    const auto w = static_cast<GLsizei>(screenRect.width), h = static_cast<GLsizei>(screenRect.height);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The viewport's objects are drawn in its element's own space, wherever the element stands.
    const engine::Matrix4 toElement = glm::inverse(viewport.transform().localToWorldMatrix());
    DrawMeshList(engine, shown, viewport.ViewProjection(screenRect.width / screenRect.height), viewport.eye, toElement);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(screen[0], screen[1], screen[2], screen[3]);
}

void SceneRenderer::DrawMeshList(const engine::Engine& engine, const std::vector<const engine::MeshRenderer*>& renderers,
                                 const engine::Matrix4& toClip, engine::Vector3 eye, const engine::Matrix4& toSpace) {
    std::vector<MeshDraw> opaque, transparent;
    for (const engine::MeshRenderer* renderer : renderers) {
        const auto* filter = renderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const auto material = renderer->sharedMaterial();
        const engine::Matrix4 model = toSpace * renderer->transform().localToWorldMatrix();
        const float distance = glm::distance(eye, engine::Vector3(model[3]));
        MeshDraw draw{filter->sharedMesh.get(), material.get(), model, distance};
        (material && material->color.a < 0.999f ? transparent : opaque).push_back(draw);
    }
    // Near to far for what hides what lies behind it, so the depth test spares the covered pixels'
    // shading; far to near for see-through surfaces, so they blend over what lies behind them.
    std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    const engine::Light* light = engine.FindObjectOfType<engine::Light>();
    const engine::Color lightColor = light ? light->color : engine::Color{};
    const float intensity = light ? light->intensity : 1.0f;
    for (const gl::ShaderProgram* program : {&plainProgram_, &texturedProgram_}) {
        program->Use();
        program->Set("toClip", toClip);
        program->Set("picture", 0);
        program->Set("toLight", light ? -light->direction() : glm::normalize(engine::Vector3{0.3f, 1.0f, -0.4f}));
        program->Set("lightColor", engine::Vector3{lightColor.r, lightColor.g, lightColor.b} * intensity);
    }

    // Only what changes from one draw to the next is sent: a software renderer pays for each change.
    const gl::ShaderProgram* program = &texturedProgram_;  // the last one set up above
    const gl::Texture* boundTexture = nullptr;
    auto draw = [&](const MeshDraw& d) {
        const GpuMesh& gpu = meshes_.Get(*d.mesh);
        if (gpu.indexCount == 0) return;
        const gl::Texture& texture = textures_.Get(d.material ? d.material->mainTexture.get() : nullptr);
        const gl::ShaderProgram* wanted = &texture == &textures_.white() ? &plainProgram_ : &texturedProgram_;
        if (wanted != program) wanted->Use();
        program = wanted;
        program->Set("model", d.model);
        program->Set("normalToWorld", glm::transpose(glm::inverse(d.model)));
        program->Set("color", d.material ? ToVector(d.material->color) : engine::Vector4{1.0f});
        if (program == &texturedProgram_ && &texture != boundTexture) texture.Bind(0);
        if (program == &texturedProgram_) boundTexture = &texture;
        glBindVertexArray(gpu.vertexArray);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    // Blending costs every pixel a read of what is there; solid surfaces need none.
    glDisable(GL_BLEND);
    for (const MeshDraw& d : opaque) draw(d);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const MeshDraw& d : transparent) draw(d);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::DrawParticles(const engine::Engine& engine, const View& view) {
    batch_.Begin(view.toClip);
    batch_.SetTexture(dot_);
    for (const engine::ParticleSystem* system : engine.FindObjectsOfType<engine::ParticleSystem>())
        for (const engine::Particle& p : system->particles()) {
            const engine::Vector3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
            batch_.Quad({p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
                        {0.0f, 0.0f, 1.0f, 1.0f}, ToVector(p.color));
        }
    batch_.Flush();
}

void SceneRenderer::DrawTrails(const engine::Engine& engine, const View& view) {
    batch_.Begin(view.toClip);
    batch_.SetTexture(textures_.white());
    for (const engine::TrailRenderer* trail : engine.FindObjectsOfType<engine::TrailRenderer>()) {
        std::vector<engine::TrailPoint> points = trail->points();
        points.push_back({trail->transform().position(), 0.0f});
        const engine::Color c = trail->sharedMaterial ? trail->sharedMaterial->color : engine::Color{};
        // Each point's ribbon edge, across the ribbon and square to the line of sight.
        auto edge = [&](size_t i) {
            const engine::Vector3 along =
                points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            engine::Vector3 across = glm::cross(along, view.eye - points[i].position);
            const float length = glm::length(across);
            across = length > 1e-6f ? across / length : view.right;
            return across * (trail->WidthAt(points[i].age) * 0.5f);
        };
        auto faded = [&](size_t i) {
            const float life = trail->time > 0.0f ? 1.0f - points[i].age / trail->time : 1.0f;
            return engine::Vector4{c.r, c.g, c.b, c.a * std::clamp(life, 0.0f, 1.0f)};
        };
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const engine::Vector3 a = points[i].position, b = points[i + 1].position;
            const engine::Vector3 ea = edge(i), eb = edge(i + 1);
            const engine::Vector4 ca = faded(i), cb = faded(i + 1);
            batch_.Quad({a - ea, a + ea, b + eb, b - eb}, {0.0f, 0.0f, 1.0f, 1.0f}, {ca, ca, cb, cb});
        }
    }
    batch_.Flush();
}

}  // namespace render
