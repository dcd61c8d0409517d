#pragma once
// The page's hidden text box that stands in for the focused input field, so that a phone shows its
// on-screen keyboard (with its autocorrect and composition) and a desktop browser takes typing.
// The box holds the field's whole text: each frame the field takes what the box shows, Enter ends
// the edit, and the box lets go of the keyboard when the field is no longer focused.

#include <string>

namespace engine {
class Engine;
}

namespace web {

class TextBox {
public:
    explicit TextBox(engine::Engine& engine);

    // Takes the keyboard with this text in the box; call within the touch that focuses the field.
    void Focus(const std::string& text);
    // Once a frame, before the engine's tick.
    void Update();

private:
    engine::Engine& engine_;
};

}  // namespace web
