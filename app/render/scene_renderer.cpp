/*
 * Turns the engine's scene objects into GL draws. Draw clears the screen, gathers the world's
 * meshes through CollectMeshes, renders the casters among them into the shadow map when shadows
 * are on, then draws meshes, sky, trails and particles in that order, testing the later ones
 * against the meshes' depth. DrawModelView takes the same two mesh steps for the objects under one
 * viewport, with its own depth and plain light. CollectMeshes decides what to draw and in which
 * order; DrawMeshes sets the uniforms and issues the calls. After drawing, both entry points leave
 * blending on and depth testing off.
 */
#include "app/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/render/frustum.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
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
uniform mat4 worldToMap;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 mapPosition;
out vec2 fragUv;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldNormal = mat3(normalToWorld) * normal;
    worldPosition = world.xyz;
    mapPosition = worldToMap * world;
    fragUv = uv;
    gl_Position = toClip * world;
}
)";

// Both faces take the sun alike: content meshes do not all wind their triangles one way. The
// ambient light comes from the sky above and the ground below; fog fades into the horizon.
// Without TEXTURED the texture is not sampled at all, which a software renderer feels per pixel.
constexpr const char* kMeshFragmentShader = R"(
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 mapPosition;
in vec2 fragUv;
uniform vec4 color;
uniform sampler2D picture;
uniform highp sampler2DShadow shadowMap;
uniform float shadowStrength;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambientSky;
uniform vec3 ambientGround;
uniform vec3 eye;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
out vec4 outColor;
float Sunlit() {
    vec3 p = mapPosition.xyz / mapPosition.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    return texture(shadowMap, p);
}
void main() {
#ifdef TEXTURED
    vec4 base = texture(picture, fragUv) * color;
#else
    vec4 base = color;
#endif
    vec3 n = normalize(worldNormal);
    float diffuse = abs(dot(n, toLight));
    vec3 ambient = mix(ambientGround, ambientSky, n.y * 0.5 + 0.5);
    float shade = shadowStrength > 0.0 ? 1.0 - shadowStrength * (1.0 - Sunlit()) : 1.0;
    vec3 lit = min(base.rgb * (ambient + diffuse * shade * lightColor), vec3(1.0));
    float fog = clamp((distance(worldPosition, eye) - fogStart) / (fogEnd - fogStart), 0.0, 1.0);
    outColor = vec4(mix(lit, fogColor, fog), base.a);
}
)";

// Without an environment: grey ambient light, no fog, no shadows.
constexpr float kPlainAmbient = 0.45f;
// A white surface facing a white sun of intensity 1 in plain ambient light gets 0.45 + 0.65 =
// 1.10, which the shader caps at 1.
constexpr float kSunShare = 0.65f;
constexpr float kAmbientShare = 0.7f;
constexpr float kNoFog = 1e7f;
// Must differ from unit 0, where the picture is: GL refuses a draw whose samplers of different
// types share a unit.
constexpr int kShadowUnit = 1;
// The shadow map is drawn around the point this far ahead of the camera: about where the
// skater rides.
constexpr float kFocusDistance = 14.0f;
// Flat meshes (the ground, the road, the banks, puddles) receive shadows but cast none worth
// drawing into the map: those whose height is less than this share of their width.
constexpr float kFlatShare = 0.12f;

constexpr int kDotSize = 32;

// A white disc with a soft edge, for particles.
std::vector<uint8_t> DotPixels() {
    // All bytes start at 255 and the loop changes alpha alone, so filtering at the rim blends
    // white with white instead of darkening it.
    std::vector<uint8_t> pixels(kDotSize * kDotSize * 4, 255);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2.0f - 1.0f;
            // Full alpha up to a radius of 0.75, then a straight fall to 0 at 1: a distance of
            // 0.875 gives 0.5. The corners come out negative and are clamped.
            const float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
            pixels[static_cast<size_t>((y * kDotSize + x) * 4 + 3)] = static_cast<uint8_t>(edge * 255.0f);
        }
    return pixels;
}

engine::Vector4 ToVector(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

engine::Vector3 Rgb(engine::Color c, float scale = 1.0f) { return engine::Vector3{c.r, c.g, c.b} * scale; }

}  // namespace

// One mesh ready to draw, valid within the frame only: neither pointer owns its target, and
// MeshCache::EndFrame may free what gpu refers to.
struct SceneRenderer::MeshDraw {
    const GpuMesh* gpu;
    const engine::Material* material;  // nullptr: plain white
    engine::Matrix4 model;
    engine::Vector3 centre;  // of the bounding sphere, in the world
    float radius;
    float distance;
    bool casts;
};

SceneRenderer::SceneRenderer(TextureCache& textures, gl::QuadBatch& batch)
    : textures_(textures),
      batch_(batch),
      plainProgram_(kMeshVertexShader, kMeshFragmentShader),
      texturedProgram_(kMeshVertexShader, (std::string("#define TEXTURED\n") + kMeshFragmentShader).c_str()),
      dot_(kDotSize, kDotSize, DotPixels().data()) {
    // Mesh pictures repeat: the road, the ground and the kerbs run on for many lengths of theirs.
    glGenSamplers(1, &repeat_);
    glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A sampler's default minifying filter reads mipmaps, and a texture without them would then
    // sample as black.
    glSamplerParameteri(repeat_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(repeat_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

SceneRenderer::~SceneRenderer() { glDeleteSamplers(1, &repeat_); }

void SceneRenderer::Draw(const engine::Engine& engine, engine::Vector2 screenSize) {
    const engine::Camera* camera = engine::MainCamera(engine);
    const engine::Environment* environment = engine::ActiveEnvironment(engine);
    const engine::Color background = environment ? environment->skyHorizonColor
                                     : camera    ? camera->backgroundColor
                                                 : engine::Color{0, 0, 0, 1};
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Checked after the clear, so a scene without a camera still gets its background; a zero
    // height would divide by zero in the aspect ratio below.
    if (!camera || screenSize.y <= 0.0f) return;

    const engine::Transform& eye = camera->transform();
    const View view{camera->projectionMatrix(screenSize.x / screenSize.y) * camera->viewMatrix(), eye.position(),
                    eye.right(), eye.up(), eye.forward()};
    std::vector<const engine::MeshRenderer*> world;
    for (const engine::MeshRenderer* renderer : engine.FindObjectsOfType<engine::MeshRenderer>())
        if (!engine::ModelViewport::Holding(renderer->gameObject())) world.push_back(renderer);
    std::vector<MeshDraw> opaque, transparent;
    CollectMeshes(world, view.toClip, view.eye, engine::Matrix4(1.0f), opaque, transparent);
    const engine::Light* light = engine.FindObjectOfType<engine::Light>();
    // Also guards the pointers: the shadow pass reads light and DrawMeshes reads
    // environment->shadowStrength without a null check once this is true.
    const bool shadows = environment && light && environment->shadowStrength > 0.0f;
    if (shadows) {
        std::vector<ShadowPass::Caster> casters;
        for (const MeshDraw& d : opaque)
            if (d.casts) casters.push_back({d.gpu, d.model, d.centre, d.radius});
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        shadow_.Render(casters, light->direction(), view.eye + view.forward * kFocusDistance, viewport);
    }
    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1, equal to the cleared depth, so GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(view.toClip, view.eye, opaque, transparent, environment, light, shadows);
    if (environment) {
        // Below the horizon the clear colour is the sky already (fog has the far ground).
        const engine::Matrix4 clipToWorld = glm::inverse(view.toClip);
        // The way from the eye to the far plane at a top corner of the screen. While the camera's
        // up points upward, height there is greatest at one of these two corners, so if neither
        // rises, the whole screen looks below the horizon; a rolled camera lifts one above the
        // other.
        const auto rises = [&](float x) {
            const engine::Vector4 far = clipToWorld * engine::Vector4{x, 1.0f, 1.0f, 1.0f};
            return engine::Vector3(far) / far.w - view.eye;
        };
        if (rises(-1.0f).y > 0.0f || rises(1.0f).y > 0.0f)
            sky_.Draw(clipToWorld, view.eye, environment->skyTopColor, environment->skyHorizonColor);
    }
    // Trails and particles are tested against the meshes' depth but leave none, so one soft quad
    // can't cut a hole in another. They follow the sky, which would paint over them for want of
    // that depth.
    glDepthMask(GL_FALSE);
    DrawTrails(engine, view);
    DrawParticles(engine, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    // Last, since the draw lists point into the cache. Model views drawn after this call fetch
    // their meshes in the cache's next frame.
    meshes_.EndFrame();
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
    // glClear ignores the viewport but keeps to the scissor box, so without it the clear below
    // would wipe the depth of the whole screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Depth only: the picture underneath stays, while depth from the world or another model view
    // can't hide this one.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The viewport's objects are drawn in its element's own space, wherever the element stands,
    // in the plain light of the interface: no sky, fog or shadows.
    const engine::Matrix4 toElement = glm::inverse(viewport.transform().localToWorldMatrix());
    const engine::Matrix4 toClip = viewport.ViewProjection(screenRect.width / screenRect.height);
    std::vector<MeshDraw> opaque, transparent;
    CollectMeshes(shown, toClip, viewport.eye, toElement, opaque, transparent);
    // The light's direction is passed as it is, not taken through toElement, so turning the
    // element doesn't change the side its model is lit from.
    DrawMeshes(toClip, viewport.eye, opaque, transparent, nullptr, engine.FindObjectOfType<engine::Light>(), false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(screen[0], screen[1], screen[2], screen[3]);
}

// Distances, spheres and the view test are all worked out in the space toSpace leads to, so eye
// and toClip must be given in that space too.
void SceneRenderer::CollectMeshes(const std::vector<const engine::MeshRenderer*>& renderers,
                                  const engine::Matrix4& toClip, engine::Vector3 eye, const engine::Matrix4& toSpace,
                                  std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& transparent) {
    const Frustum frustum(toClip);
    for (const engine::MeshRenderer* renderer : renderers) {
        const auto* filter = renderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const GpuMesh& gpu = meshes_.Get(*filter->sharedMesh);
        if (gpu.indexCount == 0) continue;
        const auto material = renderer->sharedMaterial();
        const engine::Matrix4 model = toSpace * renderer->transform().localToWorldMatrix();
        // The columns' lengths are the scales along the mesh's axes; the largest keeps the sphere
        // round the mesh under uneven scaling, so radius 2 scaled by (1, 2, 3) becomes 6.
        const float scale = std::max({glm::length(engine::Vector3(model[0])), glm::length(engine::Vector3(model[1])),
                                      glm::length(engine::Vector3(model[2]))});
        const engine::Vector3 centre = engine::Vector3(model * engine::Vector4(gpu.centre, 1.0f));
        const float radius = gpu.radius * scale;
        const float distance = glm::distance(eye, engine::Vector3(model[3]));
        // Only the material's colour decides: a picture with transparent pixels still goes with
        // the opaque meshes and is drawn without blending. No material counts as opaque.
        const bool seeThrough = material && material->color.a < 0.999f;
        // The world box's size along each axis, from the mesh's box.
        const glm::mat3 turn(model);
        // Absolute columns add up the reach of each mesh axis along each world axis. Half sizes
        // (4, 0.5, 1) turned a quarter about y give (1, 0.5, 4), and since 0.5 exceeds 0.12 * 4 =
        // 0.48 the mesh casts. Halves will do, as only their ratio is compared.
        const engine::Vector3 size = glm::mat3(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2])) * gpu.halfSize;
        const bool casts = !seeThrough && size.y > kFlatShare * std::max(size.x, size.z);
        const MeshDraw draw{&gpu, material.get(), model, centre, radius, distance, casts};
        // Out of view it may still cast a shadow into view.
        if (!frustum.Sees(centre, radius) && !casts) continue;
        (seeThrough ? transparent : opaque).push_back(draw);
    }
    // Near to far, so the depth test spares the pixels behind, the large flat meshes (the ground
    // and the banks) after the rest since they lie under it; see-through surfaces far to near, so
    // they blend over what lies behind them.
    auto depth = [](const MeshDraw& d) { return d.casts ? d.distance : d.distance + d.radius; };
    // A flat road at distance 5 with radius 100 sorts as 105, behind a shadow-casting house at 40.
    std::sort(opaque.begin(), opaque.end(), [&](const MeshDraw& a, const MeshDraw& b) { return depth(a) < depth(b); });
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
}

void SceneRenderer::DrawMeshes(const engine::Matrix4& toClip, engine::Vector3 eye, const std::vector<MeshDraw>& opaque,
                               const std::vector<MeshDraw>& transparent, const engine::Environment* environment,
                               const engine::Light* light, bool shadows) {
    for (const gl::ShaderProgram* program : {&plainProgram_, &texturedProgram_}) {
        program->Use();
        program->Set("toClip", toClip);
        program->Set("picture", 0);
        program->Set("shadowMap", kShadowUnit);
        program->Set("toLight", light ? -light->direction() : glm::normalize(engine::Vector3{0.3f, 1.0f, -0.4f}));
        const engine::Color lightColor = light ? light->color : engine::Color{};
        const float intensity = (light ? light->intensity : 1.0f) * kSunShare;
        const engine::Vector3 sun = environment ? Rgb(environment->sunColor) : engine::Vector3{1.0f};
        program->Set("lightColor", Rgb(lightColor, intensity) * sun);
        program->Set("ambientSky",
                     environment ? Rgb(environment->ambientSkyColor, kAmbientShare) : engine::Vector3{kPlainAmbient});
        program->Set("ambientGround", environment ? Rgb(environment->ambientGroundColor, kAmbientShare)
                                                  : engine::Vector3{kPlainAmbient});
        program->Set("eye", eye);
        program->Set("fogColor", environment ? Rgb(environment->skyHorizonColor) : engine::Vector3{0.0f});
        const float fogStart = environment ? environment->fogStart : kNoFog;
        program->Set("fogStart", fogStart);
        // At least 1 past the start, since the shader divides by the difference: start 50 and end
        // 50 become 50 and 51.
        program->Set("fogEnd", environment ? std::max(environment->fogEnd, fogStart + 1.0f) : 2.0f * kNoFog);
        // At 0 the shader skips the map, which may then hold an earlier frame's shadows.
        program->Set("shadowStrength", shadows ? environment->shadowStrength : 0.0f);
        program->Set("worldToMap", shadow_.worldToMap());
    }
    shadow_.Bind(kShadowUnit);
    // Overrides the wrapping of whatever texture unit 0 holds, so it is taken off at the end lest
    // other pictures drawn there repeat too.
    glBindSampler(0, repeat_);

    const Frustum frustum(toClip);
    // Only what changes from one draw to the next is sent: a software renderer pays for each change.
    const gl::ShaderProgram* program = &texturedProgram_;  // the last one set up above
    const gl::Texture* boundTexture = nullptr;
    auto draw = [&](const MeshDraw& d) {
        // The lists also hold shadow casters out of view, which need no draw here.
        if (!frustum.Sees(d.centre, d.radius)) return;
        const gl::Texture& texture = textures_.Get(d.material ? d.material->mainTexture.get() : nullptr);
        const gl::ShaderProgram* wanted = &texture == &textures_.white() ? &plainProgram_ : &texturedProgram_;
        if (wanted != program) wanted->Use();
        program = wanted;
        program->Set("model", d.model);
        // The inverse transpose keeps normals square to unevenly scaled surfaces. Stretch x by 2:
        // the slope (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes (0.5, 1, 0),
        // still at right angles; the model matrix would give (2, 1, 0), which is not.
        program->Set("normalToWorld", glm::transpose(glm::inverse(d.model)));
        program->Set("color", d.material ? ToVector(d.material->color) : engine::Vector4{1.0f});
        if (program == &texturedProgram_ && &texture != boundTexture) {
            texture.Bind(0);
            boundTexture = &texture;
        }
        glBindVertexArray(d.gpu->vertexArray);
        glDrawElements(GL_TRIANGLES, d.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    // Opaque meshes need no blending, and a pixel spared the blend is a pixel spared a read.
    glDisable(GL_BLEND);
    for (const MeshDraw& d : opaque) draw(d);
    glEnable(GL_BLEND);
    // See-through surfaces are still hidden by opaque ones, but leave no depth that would hide
    // trails or particles drawn later.
    glDepthMask(GL_FALSE);
    for (const MeshDraw& d : transparent) draw(d);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindSampler(0, 0);
}

void SceneRenderer::DrawParticles(const engine::Engine& engine, const View& view) {
    batch_.Begin(view.toClip);
    batch_.SetTexture(dot_);
    for (const engine::ParticleSystem* system : engine.FindObjectsOfType<engine::ParticleSystem>())
        for (const engine::Particle& p : system->particles()) {
            // Half the size along the camera's own axes, so the quad faces the screen: size 2
            // reaches 1 each way.
            const engine::Vector3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
            batch_.Quad({p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
                        {0.0f, 0.0f, 1.0f, 1.0f}, ToVector(p.color));
        }
    // Has to happen here: the batch is shared with the interface, and Draw turns depth writes back
    // on straight after.
    batch_.Flush();
}

void SceneRenderer::DrawTrails(const engine::Engine& engine, const View& view) {
    batch_.Begin(view.toClip);
    batch_.SetTexture(textures_.white());
    for (const engine::TrailRenderer* trail : engine.FindObjectsOfType<engine::TrailRenderer>()) {
        std::vector<engine::TrailPoint> points = trail->points();
        // The ribbon's live end, of age 0, so it reaches the object itself between recorded
        // points. It also keeps the list from being empty, which points.size() - 1 relies on.
        points.push_back({trail->transform().position(), 0.0f});
        const engine::Color c = trail->sharedMaterial ? trail->sharedMaterial->color : engine::Color{};
        // Each point's ribbon edge, across the ribbon and square to the line of sight.
        auto edge = [&](size_t i) {
            // From the point before to the point after, so the edge at a bend takes both its
            // segments into account; the first and last points use their single segment.
            const engine::Vector3 along =
                points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            engine::Vector3 across = glm::cross(along, view.eye - points[i].position);
            const float length = glm::length(across);
            // The cross product vanishes where points coincide or the ribbon runs straight at the
            // eye; the camera's right stands in rather than dividing by zero.
            across = length > 1e-6f ? across / length : view.right;
            return across * (trail->WidthAt(points[i].age) * 0.5f);
        };
        auto faded = [&](size_t i) {
            // With time 2, an age of 0.5 leaves 0.75 of the alpha; a time of 0 or less skips the
            // division and doesn't fade.
            const float life = trail->time > 0.0f ? 1.0f - points[i].age / trail->time : 1.0f;
            return engine::Vector4{c.r, c.g, c.b, c.a * std::clamp(life, 0.0f, 1.0f)};
        };
        // Neighbouring quads compute the same edge at the point they share, so the ribbon has no
        // gaps; a lone point makes no quad.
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
