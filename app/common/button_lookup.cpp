/*
 * Walks the buttons in the engine's search order and stops at the first matching click binding, so
 * with duplicates that order decides which one wins.
 */
#include "app/common/button_lookup.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace app {

engine::GameObject* ButtonCalling(engine::Engine& engine, const std::string& type, const std::string& method) {
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>())
        for (const auto& binding : button->onClick)
            if (binding.component == type && binding.method == method) return &button->gameObject();
    return nullptr;
}

}  // namespace app
