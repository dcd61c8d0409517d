#pragma once
// The one draw path of both front-ends: the world as the main camera sees it, the interface over
// it, and the simulated ads over everything. Needs a current GL context for its whole life.
// A scene loads at the end of a tick and runs its start steps (the texts, the level) in the next
// one, so the frame right after a load would show the scene as its file left it: that frame is
// not drawn, and the front-end keeps the previous picture on screen.

#include <filesystem>
#include <memory>

#include "app/render/gl/quad_batch.h"
#include "app/render/scene_renderer.h"
#include "app/render/text_cache.h"
#include "app/render/texture_cache.h"
#include "app/render/ui_renderer.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
}

namespace render {

class AdOverlay;

class Renderer {
public:
    Renderer(std::filesystem::path contentDir, std::unique_ptr<TextRasteriser> text);

    // Draws into the current framebuffer of `size` pixels; false, drawing nothing, on the frame
    // right after a scene load (the front-end then does not present the frame).
    [[nodiscard]] bool Draw(engine::Engine& engine, const AdOverlay& overlay, engine::Vector2 size);

private:
    TextureCache textures_;
    TextCache texts_;
    gl::QuadBatch batch_;
    SceneRenderer scene_;
    UiRenderer ui_;
};

}  // namespace render
