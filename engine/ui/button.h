#pragma once
// A pressable element. A click runs its bindings in order; the event system clicks a button when
// the finger that pressed it lifts over it, after every OnPointerUp of the lift.

#include <vector>

#include "engine/content/binding.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace engine {

class Button : public Component {
public:
    static void Describe(TypeBuilder<Button>& b);

    bool interactable = true;
    std::vector<Binding> onClick;

    // What a player's click does; also the way for tests and scripts to click. A button that is
    // not interactable, or not active and enabled, does nothing.
    void Click();
};

}  // namespace engine
