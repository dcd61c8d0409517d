/*
 * Keeps a field's text, focus and character limit in step. Typing and deletion both go through
 * SetText, which cuts, stores, shows and then reports the text. Focus starts with a press or a
 * call and is tied to the event system's selection: Update compares the two and ends the edit once
 * the selection lies elsewhere.
 */
#include "engine/ui/input_field.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Continuation bytes have the top bits 10 (0x80 to 0xBF); ASCII and lead bytes do not match.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `limit` characters of a UTF-8 text.
std::size_t PrefixOfCharacters(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        // With limit 2, the bytes 61 C3 A9 62 give 3: the third character starts there, so the
        // two-byte second one stays whole.
        if (characters == limit) return i;
        ++characters;
    }
    return text.size();
}

void RunAll(const std::vector<Binding>& bindings) {
    const std::vector<Binding> copy = bindings;  // a receiver may change the list
    for (const Binding& binding : copy) Invoke(binding);
}

}  // namespace

void InputField::Describe(TypeBuilder<InputField>& b) {
    b.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

void InputField::SetText(std::string_view text) {
    if (characterLimit > 0) text = text.substr(0, PrefixOfCharacters(text, static_cast<std::size_t>(characterLimit)));
    // Compared after the cut, so typing into a full field runs no bindings.
    if (text == text_) return;
    text_ = text;
    Show();
    RunAll(onValueChanged);
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Without the selection, the next Update would end the edit again.
    engine().eventSystem().SetSelectedGameObject(&gameObject());
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a receiver that deactivates the field again does not run onEndEdit twice.
    focused_ = false;
    RunAll(onEndEdit);
}

void InputField::AppendText(std::string_view typed) {
    if (TakesTyping()) SetText(text_ + std::string(typed));
}

void InputField::Backspace() {
    if (!TakesTyping() || text_.empty()) return;
    std::size_t end = text_.size() - 1;
    while (end > 0 && IsContinuationByte(text_[end])) --end;
    SetText(text_.substr(0, end));
}

void InputField::Awake() {
    // Trims loaded text without SetText, so onValueChanged does not run.
    if (characterLimit > 0) text_.resize(PrefixOfCharacters(text_, static_cast<std::size_t>(characterLimit)));
    Show();
}

void InputField::Update() {
    if (focused_ && engine().eventSystem().currentSelectedGameObject() != &gameObject()) DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEventData& /*event*/) { ActivateInputField(); }

bool InputField::TakesTyping() const { return focused_ && interactable && isActiveAndEnabled(); }

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->enabled = text_.empty();
}

GK_REGISTER_COMPONENT(InputField);

}  // namespace engine
