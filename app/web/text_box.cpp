#include "app/web/text_box.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace web {
namespace {

// The box's JavaScript side is in page_glue.js.
// JavaScript inside: the C++ formatter would break its === and !==.
// clang-format off
EM_JS(void, TextBoxFocus, (const char* text), { Module.gk.textBox.focus(UTF8ToString(text)); });
EM_JS(void, TextBoxBlur, (), { Module.gk.textBox.blur(); });
EM_JS(void, TextBoxShow, (const char* text), { Module.gk.textBox.show(UTF8ToString(text)); });
EM_JS(int, TextBoxFocused, (), { return Module.gk.textBox.focused() ? 1 : 0; });
EM_JS(int, TextBoxTakeEnter, (), { return Module.gk.textBox.takeEnter() ? 1 : 0; });
// The text typed since the last call, or null when nothing changed; the caller frees it.
EM_JS(char*, TextBoxTakeChange, (), {
    const text = Module.gk.textBox.takeChange();
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

engine::InputField* FocusedField(engine::Engine& engine) {
    engine::GameObject* selected = engine.eventSystem().currentSelectedGameObject();
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

}  // namespace

TextBox::TextBox(engine::Engine& engine) : engine_(engine) {}

void TextBox::Focus(const std::string& text) { TextBoxFocus(text.c_str()); }

void TextBox::Update() {
    engine::InputField* field = FocusedField(engine_);
    const std::unique_ptr<char, decltype(&std::free)> change(TextBoxTakeChange(), &std::free);
    const bool enter = TextBoxTakeEnter() != 0;
    if (!field) {
        if (TextBoxFocused()) TextBoxBlur();
        return;
    }
    if (change) {
        field->SetText(change.get());
        // The field may cut the text to its limit; the box shows what the field holds.
        if (field->text() != change.get()) TextBoxShow(field->text().c_str());
    }
    if (enter) {
        field->DeactivateInputField();
        TextBoxBlur();
    }
}

}  // namespace web
