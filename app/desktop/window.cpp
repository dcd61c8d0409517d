/*
 * Brings up SDL video, a resizable double-buffered window and its OpenGL context, throwing at the
 * first of these that fails. Points reported by SDL, counted from the top-left, are converted to
 * drawable pixels counted from the bottom-left.
 */
#include "app/desktop/window.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace desktop {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

Window::Window(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no display");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) Fail("cannot open a window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        Fail("no OpenGL 3.3 core context");
    }
    // The game paces its own frames; waiting for the screen would hide the frame's real cost.
    SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
    // Reverse order of creation: the context needs its window, and both need the video subsystem.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vector2 Window::ToScreen(float x, float y) const {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    const engine::Vector2 pixels = drawableSize();
    // A window reported with no size gets scale 1, not a division by zero.
    const float scaleX = pointsW > 0 ? pixels.x / static_cast<float>(pointsW) : 1.0f;
    const float scaleY = pointsH > 0 ? pixels.y / static_cast<float>(pointsH) : 1.0f;
    // A window of 800x600 points with a 1600x1200 drawable has scale 2, so the point (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    return {x * scaleX, pixels.y - y * scaleY};
}

}  // namespace desktop
