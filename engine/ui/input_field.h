#pragma once
// A one-line text entry. A press focuses it; typing goes to the focused field (a front-end
// hands it the keyboard through AppendText and Backspace); selecting anything else, by a press
// elsewhere or in code, ends the edit. Its text is shown by textComponent, and the placeholder
// is shown while the text is empty.
//
// Bindings carry no text: a receiver of onValueChanged or onEndEdit reads the field's text().

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/binding.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Component {
public:
    static void Describe(TypeBuilder<InputField>& b);

    // Characters (not bytes) the text may hold; 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    std::vector<Binding> onValueChanged;
    std::vector<Binding> onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Cut to characterLimit; a change is shown and reported through onValueChanged.
    void SetText(std::string_view text);

    [[nodiscard]] bool isFocused() const { return focused_; }
    // Focuses the field and makes it the event system's selection.
    void ActivateInputField();
    // Ends the edit: the field loses focus and onEndEdit runs. Nothing happens if not focused.
    void DeactivateInputField();

    // Keyboard input (UTF-8) for the focused field; ignored when not focused or not active.
    // Typing stops at the limit without splitting a character.
    void AppendText(std::string_view typed);
    // Removes the last character when focused.
    void Backspace();

    void Awake() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& event) override;

private:
    [[nodiscard]] bool TakesTyping() const;
    void Show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
