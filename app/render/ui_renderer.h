#pragma once
// Draws the screen interface from the engine's canvases, in the order the event system hit-tests
// them (by sorting order, each canvas depth first), so what a press reaches is what lies on top:
// images with their sprite, colour, opacity, fill and rounded corners, and texts with their size,
// colour and alignment. A held button shows darker and pressed in a little, and a focused input
// field a blinking caret after its text.
// An element with a ModelViewport has its 3D view drawn in its place by the drawer it is given.

#include <functional>
#include <memory>
#include <unordered_set>

#include "app/render/gl/quad_batch.h"
#include "app/render/text_cache.h"
#include "app/render/texture_cache.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {
class Engine;
class EventSystem;
class GameObject;
class Image;
class ModelViewport;
class Text;
}  // namespace engine

namespace render {

class UiRenderer {
public:
    UiRenderer(TextureCache& textures, TextCache& texts, gl::QuadBatch& batch);

    using ModelViewDrawer = std::function<void(const engine::ModelViewport&, const engine::Rect& screenRect)>;
    void SetModelViewDrawer(ModelViewDrawer drawer) { drawModelView_ = std::move(drawer); }

    void Draw(engine::Engine& engine, engine::Vector2 screenSize);

    // Plain shapes and labels in screen pixels, for overlays drawn over the interface.
    void Begin(engine::Vector2 screenSize);
    void FillRect(const engine::Rect& rect, engine::Color color);
    void Label(const engine::Rect& rect, const std::string& text, int pixelSize, engine::Color color);
    void End();

private:
    void DrawObject(const engine::GameObject& object, bool layerRoot);
    void DrawImage(const engine::Image& image);
    void DrawText(const engine::Text& text);
    void DrawModelView(const engine::ModelViewport& view);
    // `vertical`: 0 puts the text at the bottom of the area, 0.5 in the middle, 1 at the top.
    void DrawLabel(const engine::Rect& area, const std::string& text, int pixelSize, TextAlign align, float vertical,
                   engine::Color color);
    void DrawTexture(const gl::Texture& texture, const engine::Rect& rect, engine::Vector4 uvRect, engine::Color color);
    // A plain rectangle with its corners rounded by `radius` pixels: a cross of quads and a
    // quarter of the white disc in each corner.
    void DrawRounded(const engine::Rect& rect, float radius, engine::Color color);

    TextureCache& textures_;
    TextCache& texts_;
    std::unique_ptr<gl::Texture> roundCorner_;  // a white disc, a quarter of it per corner
    gl::QuadBatch& batch_;
    engine::Vector2 screenSize_{1.0f, 1.0f};
    const engine::EventSystem* events_ = nullptr;
    std::unordered_set<const engine::Text*> caretTexts_;
    bool caretShown_ = false;
    ModelViewDrawer drawModelView_;
};

}  // namespace render
