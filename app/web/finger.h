#pragma once
// The page's pointer input as the game's one finger: the first touch down, its moves and its end
// (a second finger is ignored until the first one lifts), the left mouse button when no touch is
// down. A full-screen ad takes the finger first. A press on an input field focuses the page's
// hidden text box within the touch itself, which is what lets a phone open its on-screen keyboard.

#include <emscripten/html5.h>

#include <optional>

#include "engine/core/math.h"

namespace engine {
class Engine;
}
namespace render {
class AdOverlay;
}

namespace web {

class TextBox;

class Finger {
public:
    // Listens on the canvas (selector such as "#canvas"); the object must outlive the page.
    Finger(engine::Engine& engine, render::AdOverlay& overlay, TextBox& textBox, const char* canvas);

private:
    enum class Source { Touch, Mouse };
    struct Down {
        Source source;
        int touchId;
        bool takenByAd;
    };

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    void Press(Source source, int touchId, engine::Vector2 position);
    void Move(engine::Vector2 position);
    void Lift(engine::Vector2 position);
    // CSS pixels from the canvas's top-left as screen pixels from its bottom-left.
    [[nodiscard]] engine::Vector2 ToScreen(double x, double y) const;
    [[nodiscard]] engine::Vector2 CanvasSize() const;

    engine::Engine& engine_;
    render::AdOverlay& overlay_;
    TextBox& textBox_;
    const char* canvas_;
    std::optional<Down> down_;
};

}  // namespace web
