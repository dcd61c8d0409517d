/*
 * Turns browser touches and mouse presses on the canvas into a single pointer for the engine's
 * interface. The callbacks convert the position with ToScreen and pass it to Press, Move and Lift.
 * down_ holds the one press in progress: while it is set, other fingers and buttons are ignored,
 * and only its own source may move or end it. An advert overlay is asked first and may keep the
 * press to itself.
 */
#include "app/web/finger.h"

#include "app/render/ad_overlay.h"
#include "app/web/text_box.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace web {
namespace {
constexpr int kPointer = 0;
constexpr int kLeftButton = 0;
}  // namespace

Finger::Finger(engine::Engine& engine, render::AdOverlay& overlay, TextBox& textBox, const char* canvas)
    : engine_(engine), overlay_(overlay), textBox_(textBox), canvas_(canvas) {
    // The browser calls back with this object's address, so it must stay where it is for as long
    // as events can arrive. The canvas selector is kept as a pointer and has to last as long.
    emscripten_set_touchstart_callback(canvas, this, false, &Finger::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, false, &Finger::OnTouch);
    emscripten_set_touchend_callback(canvas, this, false, &Finger::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, false, &Finger::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, false, &Finger::OnMouse);
    // Moves and the lift count outside the canvas too, as they do for a finger sliding off a phone's edge.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &Finger::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &Finger::OnMouse);
}

// Returning true keeps the browser from scrolling, zooming and making mouse events of the touch.
EM_BOOL Finger::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& finger = *static_cast<Finger*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // An event also lists fingers that are merely resting on the screen; only the changed ones
        // matter.
        if (!touch.isChanged) continue;
        const engine::Vector2 at =
            finger.ToScreen(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        const bool mine = finger.down_ && finger.down_->source == Source::Touch &&
                          finger.down_->touchId == static_cast<int>(touch.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !finger.down_)
            finger.Press(Source::Touch, static_cast<int>(touch.identifier), at);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE && mine)
            finger.Move(at);
        else if ((type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) && mine)
            finger.Lift(at);
    }
    return EM_TRUE;
}

EM_BOOL Finger::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& finger = *static_cast<Finger*>(self);
    const bool mine = finger.down_ && finger.down_->source == Source::Mouse;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != kLeftButton || finger.down_) return EM_FALSE;
        finger.Press(Source::Mouse, -1,
                     finger.ToScreen(static_cast<double>(event->targetX), static_cast<double>(event->targetY)));
        return EM_TRUE;
    }
    // Moves and releases without a press of ours are left to the page.
    if (!mine) return EM_FALSE;
    const engine::Vector2 at =
        finger.ToScreen(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) finger.Move(at);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == kLeftButton) finger.Lift(at);
    return EM_TRUE;
}

void Finger::Press(Source source, int touchId, engine::Vector2 position) {
    const bool takenByAd = overlay_.TakePress(position, CanvasSize());
    // The advert's claim is kept for the whole press, so the interface gets no move or release for
    // a press it was never told of.
    down_ = Down{source, touchId, takenByAd};
    if (takenByAd) return;
    engine::GameObject* target = engine_.eventSystem().PressTargetAt(position);
    if (auto* field = target ? target->GetComponent<engine::InputField>() : nullptr; field && field->interactable)
        textBox_.Focus(field->text());
    engine_.eventSystem().PointerDown(kPointer, position);
}

// down_ must be set, here and in Lift; the callbacks make sure of it through `mine`.
void Finger::Move(engine::Vector2 position) {
    if (!down_->takenByAd) engine_.eventSystem().PointerMove(kPointer, position);
}

void Finger::Lift(engine::Vector2 position) {
    if (!down_->takenByAd) engine_.eventSystem().PointerUp(kPointer, position);
    down_.reset();
}

engine::Vector2 Finger::CanvasSize() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

engine::Vector2 Finger::ToScreen(double x, double y) const {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvas_, &cssWidth, &cssHeight);
    // Events come in CSS pixels from the top, the engine wants canvas pixels from the bottom. On a
    // canvas of 800 by 600 CSS pixels backed by 1600 by 1200, the point 100, 50 becomes 200, 1100.
    // A size of zero falls back to a scale of 1 and avoids the division.
    const engine::Vector2 pixels = CanvasSize();
    const double scaleX = cssWidth > 0.0 ? pixels.x / cssWidth : 1.0;
    const double scaleY = cssHeight > 0.0 ? pixels.y / cssHeight : 1.0;
    return {static_cast<float>(x * scaleX), static_cast<float>(pixels.y - y * scaleY)};
}

}  // namespace web
