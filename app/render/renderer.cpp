/*
 * Draws a frame in layers, the world, the interface and then the ads, with one set of caches and
 * one quad batch shared between the world and the interface.
 */
#include "app/render/renderer.h"

#include "app/render/ad_overlay.h"
#include "engine/core/engine.h"

namespace render {

Renderer::Renderer(std::filesystem::path contentDir, std::unique_ptr<TextRasteriser> text)
    : textures_(std::move(contentDir)),
      texts_(std::move(text)),
      scene_(textures_, batch_),
      ui_(textures_, texts_, batch_) {}

bool Renderer::Draw(engine::Engine& engine, const AdOverlay& overlay, engine::Vector2 size) {
    if (engine.sceneAwaitsStart()) return false;
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    scene_.Draw(engine, size);
    // Set anew on each call, since the lambda holds that call's engine by reference.
    ui_.SetModelViewDrawer([this, &engine](const engine::ModelViewport& view, const engine::Rect& rect) {
        scene_.DrawModelView(engine, view, rect);
    });
    ui_.Draw(engine, size);
    overlay.Draw(ui_, size);
    return true;
}

}  // namespace render
