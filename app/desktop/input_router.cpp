/*
 * Handle sorts SDL's events by type; mouse and finger events then share one path through Press,
 * Move and Lift, under a pointer number. pressed_ remembers for each pointer that is down whether
 * the ad or the game took the press, and later moves and the lift follow that decision. fingers_
 * ties SDL's finger ids to pointer numbers while a finger is down. Typed text and keys have an
 * effect only while an input field has the focus.
 */
#include "app/desktop/input_router.h"

#include "app/desktop/window.h"
#include "app/render/ad_overlay.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace desktop {
namespace {
// PointerOf numbers fingers from 1 up, so a finger never shares the mouse's number.
constexpr int kMousePointer = 0;
}

InputRouter::InputRouter(engine::Engine& engine, const Window& window, render::AdOverlay& overlay)
    : engine_(engine), window_(window), overlay_(overlay) {}

void InputRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: engine_.Quit(); break;
        case SDL_WINDOWEVENT: HandleWindow(event.window); break;
        // Touches arrive as fingers; SDL's mouse copies of them are left out.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                Press(kMousePointer,
                      window_.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Move(kMousePointer,
                     window_.ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                Lift(kMousePointer,
                     window_.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
            Press(PointerOf(event.tfinger.fingerId), TouchPoint(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            Move(PointerOf(event.tfinger.fingerId), TouchPoint(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            Lift(PointerOf(event.tfinger.fingerId), TouchPoint(event.tfinger.x, event.tfinger.y));
            // Erased only after Lift, which needs the number to find the press.
            fingers_.erase(event.tfinger.fingerId);
            break;
        case SDL_TEXTINPUT:
            if (engine::InputField* field = FocusedField()) field->AppendText(event.text.text);
            break;
        case SDL_KEYDOWN: HandleKey(event.key); break;
        default: break;
    }
}

// The ad is asked once, at the press, and the answer is stored: a press that began on an ad stays
// hidden from the game even if the ad is gone before the finger lifts.
void InputRouter::Press(int pointer, engine::Vector2 position) {
    const bool takenByAd = overlay_.TakePress(position, window_.drawableSize());
    pressed_[pointer] = !takenByAd;
    if (!takenByAd) engine_.eventSystem().PointerDown(pointer, position);
}

// Motion with no press behind it, such as a hovering mouse, is dropped.
void InputRouter::Move(int pointer, engine::Vector2 position) {
    if (auto it = pressed_.find(pointer); it != pressed_.end() && it->second)
        engine_.eventSystem().PointerMove(pointer, position);
}

void InputRouter::Lift(int pointer, engine::Vector2 position) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    if (it->second) engine_.eventSystem().PointerUp(pointer, position);
    pressed_.erase(it);
}

void InputRouter::HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.NotifyFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine_.NotifyFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            engine_.NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also sends RESTORED when a maximised window returns to its normal size, so the
            // pause is lifted only after a minimise.
            if (minimised_) engine_.NotifyPause(false);
            minimised_ = false;
            break;
        default: break;
    }
}

void InputRouter::HandleKey(const SDL_KeyboardEvent& event) {
    engine::InputField* field = FocusedField();
    if (!field) return;
    if (event.keysym.sym == SDLK_BACKSPACE) field->Backspace();
    if (event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER || event.keysym.sym == SDLK_ESCAPE)
        field->DeactivateInputField();
}

// Null unless the selected object carries an input field that is itself focused; callers then drop
// the text or key.
engine::InputField* InputRouter::FocusedField() const {
    engine::GameObject* selected = engine_.eventSystem().currentSelectedGameObject();
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

// A new finger gets one more than the highest number in use: with fingers at 1 and 2 the next gets
// 3, even after the finger at 1 lifts. The new entry's own 0 does not disturb the search, which
// starts at 1.
int InputRouter::PointerOf(SDL_FingerID finger) {
    auto [it, added] = fingers_.try_emplace(finger, 0);
    if (added) {
        int next = kMousePointer + 1;
        for (const auto& [id, pointer] : fingers_)
            if (pointer >= next) next = pointer + 1;
        it->second = next;
    }
    return it->second;
}

// SDL gives touches as fractions of the window with y growing downwards; the result is in drawable
// pixels with y growing upwards. On a 540x960 drawable, (0.25, 0.25) becomes (135, 720).
engine::Vector2 InputRouter::TouchPoint(float x, float y) const {
    const engine::Vector2 size = window_.drawableSize();
    return {x * size.x, (1.0f - y) * size.y};
}

}  // namespace desktop
