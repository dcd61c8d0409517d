/*
 * Walks the canvases and turns their images, texts and model views into textured quads in one
 * batch, with y pointing up from the bottom of the screen. Draw first gathers the frame's state
 * (focused texts, caret phase, event system), which the drawing methods then read, and only then
 * descends through the objects. Every quad goes through DrawTexture, so it must fall between
 * Begin, which sets blending and projection, and End, which flushes. Later quads cover earlier
 * ones, which makes the order of the walk the stacking order.
 */
#include "app/render/ui_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/model_viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace render {
namespace {

constexpr double kCaretBlinkSeconds = 0.5;
constexpr float kHeldShade = 0.8f;   // a held button's image darkens, as under a finger on a phone
constexpr float kHeldInset = 0.03f;  // and sinks in by this share of its size on each side

TextAlign Horizontal(engine::TextAnchor anchor) {
    switch (anchor) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft: return TextAlign::Left;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Center;
    }
}

// 0 for the bottom, 0.5 for the middle, 1 for the top of the rectangle.
float Vertical(engine::TextAnchor anchor) {
    switch (anchor) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::UpperRight: return 1.0f;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
        case engine::TextAnchor::LowerRight: return 0.0f;
        default: return 0.5f;
    }
}

engine::Vector4 ToVector(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// A white disc filling its square, its edge smoothed over about a pixel.
std::unique_ptr<gl::Texture> RoundCorner() {
    constexpr int kSize = 64;
    std::vector<uint8_t> rgba(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distances run from the pixel's centre to the disc's centre. At x = 0, y = 32 the
            // distance is about 31.5, which leaves 0.996 and an alpha of 254; the corner pixel at
            // 0, 0 lies about 44.5 away and clamps to 0.
            const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f,
                        dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
            const float inside = std::clamp(kSize / 2.0f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(inside * 255.0f));
        }
    return std::make_unique<gl::Texture>(kSize, kSize, rgba.data());
}

}  // namespace

// The caches and the batch are held by reference and must outlive the renderer.
UiRenderer::UiRenderer(TextureCache& textures, TextCache& texts, gl::QuadBatch& batch)
    : textures_(textures), texts_(texts), roundCorner_(RoundCorner()), batch_(batch) {}

void UiRenderer::Begin(engine::Vector2 screenSize) {
    screenSize_ = screenSize;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f));
}

void UiRenderer::End() { batch_.Flush(); }

void UiRenderer::Draw(engine::Engine& engine, engine::Vector2 screenSize) {
    // The set holds plain pointers to texts, so it is rebuilt on each Draw and not carried over to
    // a frame where a text may be gone.
    caretTexts_.clear();
    for (const engine::InputField* field : engine.FindObjectsOfType<engine::InputField>())
        if (field->isFocused() && field->textComponent) caretTexts_.insert(field->textComponent.get());
    events_ = &engine.eventSystem();
    // The caret shows in the first half of each one-second cycle: at 2.3 seconds the remainder is
    // 0.3 and it shows, at 2.7 it is hidden.
    caretShown_ = std::fmod(engine.time().elapsed, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;

    std::vector<engine::Canvas*> canvases = engine.FindObjectsOfType<engine::Canvas>();
    // The stable sort leaves canvases of equal sortingOrder in the order they were found, so they
    // do not swap places between frames.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Begin(screenSize);
    for (const engine::Canvas* canvas : canvases) DrawObject(canvas->gameObject(), true);
    End();
    // Comes after End, so no label is let go while quads using it still wait in the batch.
    texts_.EndFrame();
}

// An inactive object hides its whole subtree. An object's own components are drawn before its
// children, so the children lie on top.
void UiRenderer::DrawObject(const engine::GameObject& object, bool layerRoot) {
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    if (!layerRoot && object.GetComponent<engine::Canvas>()) return;  // drawn as a layer of its own
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(component.get()))
            DrawImage(*image);
        else if (const auto* text = dynamic_cast<const engine::Text*>(component.get()))
            DrawText(*text);
        else if (const auto* view = dynamic_cast<const engine::ModelViewport*>(component.get()))
            DrawModelView(*view);
    }
    for (const auto& child : object.transform().children()) DrawObject(*child, false);
}

void UiRenderer::DrawImage(const engine::Image& image) {
    const auto* rect = image.GetComponent<engine::RectTransform>();
    if (!rect || image.color.a <= 0.0f) return;
    const engine::Rect full = rect->ScreenRect(screenSize_);
    const engine::Rect drawn = image.DrawnRect(full);
    if (drawn.width <= 0.0f || drawn.height <= 0.0f) return;
    // A partly filled image is cropped, not squeezed: 50 pixels drawn of a full 200 give 0.25, the
    // left quarter of the picture.
    const float uRight = full.width > 0.0f ? drawn.width / full.width : 1.0f;
    const gl::Texture& picture = textures_.Get(image.sprite ? image.sprite->texture.get() : nullptr);
    engine::Color color = image.color;
    engine::Rect shown = drawn;
    const auto* button = image.GetComponent<engine::Button>();
    if (button && button->interactable && events_->IsHeldOn(image.gameObject())) {
        color.r *= kHeldShade;
        color.g *= kHeldShade;
        color.b *= kHeldShade;
        // A held 100 by 40 image loses 3 pixels at the left and right and 1.2 at the top and
        // bottom. uRight was taken before this, so the picture shrinks with the rectangle.
        const engine::Vector2 inset = kHeldInset * engine::Vector2(drawn.width, drawn.height);
        shown = engine::Rect::MinMax(drawn.min() + inset, drawn.max() - inset);
    }
    const engine::Rect own = rect->rect(screenSize_);
    // cornerRadius is in the rectangle's own units: 10 units on a rectangle 200 wide that covers
    // 400 pixels make 20 pixels. The cap at half of each side keeps opposite corners from
    // overlapping.
    const float pixelsPerUnit = own.width > 0.0f ? full.width / own.width : 0.0f;
    const float radius = std::min({image.cornerRadius * pixelsPerUnit, shown.width * 0.5f, shown.height * 0.5f});
    // Rounding is for plain colour only; an image with a sprite keeps its square corners.
    if (radius >= 1.0f && !image.sprite)
        DrawRounded(shown, radius, color);
    else
        DrawTexture(picture, shown, {0.0f, 0.0f, uRight, 1.0f}, color);
}

void UiRenderer::DrawRounded(const engine::Rect& r, float radius, engine::Color color) {
    const gl::Texture& white = textures_.white();
    // The parts meet without overlapping, so a translucent colour is not blended twice. A 100 by
    // 40 rectangle with radius 10 gets a middle of 80 by 40 and sides of 10 by 20; with radius 20
    // the sides have no height and are skipped.
    const engine::Rect middle{r.x + radius, r.y, r.width - 2 * radius, r.height};
    const engine::Rect left{r.x, r.y + radius, radius, r.height - 2 * radius};
    const engine::Rect right{r.xMax() - radius, r.y + radius, radius, r.height - 2 * radius};
    for (const engine::Rect& part : {middle, left, right})
        if (part.width > 0.0f && part.height > 0.0f) DrawTexture(white, part, {0.0f, 0.0f, 1.0f, 1.0f}, color);
    const float x0 = r.x, x1 = r.xMax() - radius, y0 = r.y, y1 = r.yMax() - radius;
    DrawTexture(*roundCorner_, {x0, y0, radius, radius}, {0.0f, 0.0f, 0.5f, 0.5f}, color);
    DrawTexture(*roundCorner_, {x1, y0, radius, radius}, {0.5f, 0.0f, 1.0f, 0.5f}, color);
    DrawTexture(*roundCorner_, {x0, y1, radius, radius}, {0.0f, 0.5f, 0.5f, 1.0f}, color);
    DrawTexture(*roundCorner_, {x1, y1, radius, radius}, {0.5f, 0.5f, 1.0f, 1.0f}, color);
}

void UiRenderer::DrawModelView(const engine::ModelViewport& view) {
    const auto* rect = view.GetComponent<engine::RectTransform>();
    if (!rect || !drawModelView_) return;
    // Flushing first puts the quads queued so far beneath the 3D view. Begin afterwards sets
    // blending and projection again for the elements that follow.
    End();
    drawModelView_(view, rect->ScreenRect(screenSize_));
    Begin(screenSize_);
}

void UiRenderer::DrawText(const engine::Text& text) {
    const auto* rect = text.GetComponent<engine::RectTransform>();
    if (!rect || text.color.a <= 0.0f) return;
    const engine::Rect screen = rect->ScreenRect(screenSize_);
    const engine::Rect own = rect->rect(screenSize_);
    if (screen.width <= 0.0f || screen.height <= 0.0f || own.width <= 0.0f) return;
    const float pixelsPerUnit = screen.width / own.width;
    // The font size is scaled to screen pixels before rasterising, so the label is drawn at its
    // own size and not stretched: 14 units at 1.5 pixels each give 21.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit));
    std::string shown = text.text;
    // The caret is part of the label's text, so it shows in an empty field too, where there would
    // otherwise be nothing to draw.
    if (caretTexts_.contains(&text) && caretShown_) shown += "|";
    DrawLabel(screen, shown, pixelSize, Horizontal(text.alignment), Vertical(text.alignment), text.color);
}

void UiRenderer::DrawLabel(const engine::Rect& area, const std::string& text, int pixelSize, TextAlign align,
                           float vertical, engine::Color color) {
    const gl::Texture* label = texts_.Get(text, pixelSize, static_cast<int>(area.width), align);
    if (!label) return;
    const auto w = static_cast<float>(label->width()), h = static_cast<float>(label->height());
    // The bitmap is only as wide as its widest line, so the block as a whole has to be aligned
    // here as well.
    float x = area.x + (area.width - w) * 0.5f;
    if (align == TextAlign::Left) x = area.x;
    if (align == TextAlign::Right) x = area.xMax() - w;
    // A label 20 high in an area 50 high starting at y = 100 sits at 100, 115 or 130 for a
    // vertical of 0, 0.5 or 1.
    const float y = area.y + (area.height - h) * vertical;
    // Whole pixels keep the glyphs sharp.
    DrawTexture(*label, {std::round(x), std::round(y), w, h}, {0.0f, 0.0f, 1.0f, 1.0f}, color);
}

void UiRenderer::FillRect(const engine::Rect& rect, engine::Color color) {
    DrawTexture(textures_.white(), rect, {0.0f, 0.0f, 1.0f, 1.0f}, color);
}

void UiRenderer::Label(const engine::Rect& rect, const std::string& text, int pixelSize, engine::Color color) {
    DrawLabel(rect, text, pixelSize, TextAlign::Center, 0.5f, color);
}

void UiRenderer::DrawTexture(const gl::Texture& texture, const engine::Rect& rect, engine::Vector4 uvRect,
                             engine::Color color) {
    // The texture must be set before its quad is added. The corners run from the bottom left
    // anticlockwise, and uvRect holds left, bottom, right and top in that order.
    batch_.SetTexture(texture);
    batch_.Quad({{rect.x, rect.y, 0.0f},
                 {rect.xMax(), rect.y, 0.0f},
                 {rect.xMax(), rect.yMax(), 0.0f},
                 {rect.x, rect.yMax(), 0.0f}},
                uvRect, ToVector(color));
}

}  // namespace render
