#pragma once
// Turns SDL's events into the engine's: the left mouse button or a touch is the one finger
// (through the pointer events, so a press reaches the topmost interface element), typed text goes
// to the focused input field, window focus and minimising become the application's focus and
// pause notifications, and closing the window quits. A full-screen ad takes the finger first.

#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/core/math.h"

namespace engine {
class Engine;
class InputField;
}  // namespace engine

namespace render {
class AdOverlay;
}

namespace desktop {

class Window;

class InputRouter {
public:
    InputRouter(engine::Engine& engine, const Window& window, render::AdOverlay& overlay);

    void Handle(const SDL_Event& event);

private:
    void Press(int pointer, engine::Vector2 position);
    void Move(int pointer, engine::Vector2 position);
    void Lift(int pointer, engine::Vector2 position);
    void HandleWindow(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    [[nodiscard]] engine::InputField* FocusedField() const;
    [[nodiscard]] int PointerOf(SDL_FingerID finger);
    [[nodiscard]] engine::Vector2 TouchPoint(float x, float y) const;

    engine::Engine& engine_;
    const Window& window_;
    render::AdOverlay& overlay_;
    std::map<int, bool> pressed_;  // pointers down in the game (false: taken by an ad)
    std::map<SDL_FingerID, int> fingers_;
    bool minimised_ = false;
};

}  // namespace desktop
