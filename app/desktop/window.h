#pragma once
// The game's window with its OpenGL 3.3 core context. Sizes are in the drawable's pixels, which
// differ from the window's points on high-density screens.

#include <SDL.h>

#include <string>

#include "engine/core/math.h"

namespace desktop {

class Window {
public:
    // Throws with SDL's reason when there is no display or no OpenGL 3.3.
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] SDL_Window* handle() const { return window_; }
    [[nodiscard]] engine::Vector2 drawableSize() const;
    // A point in window coordinates (points from the top-left) as screen pixels from the bottom-left.
    [[nodiscard]] engine::Vector2 ToScreen(float x, float y) const;
    void Swap() const { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace desktop
