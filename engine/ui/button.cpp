#include "engine/ui/button.h"

#include "engine/content/field_codec.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A binding may change the list (or this button); run the list as it was clicked.
    const std::vector<Binding> bindings = onClick;
    for (const Binding& binding : bindings) engine::Invoke(binding);
}

GK_REGISTER_COMPONENT(Button);

}  // namespace engine
