#pragma once
// A short entrance for a piece of a screen that appears at once (the game-over and success
// screens): the first time its object is shown it grows from a little smaller to its own size.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace game {

class PanelEntrance : public engine::Component {
public:
    float fromScale = 0.8f;
    float seconds = 0.25f;

    void Start() override;

    static void Describe(engine::TypeBuilder<PanelEntrance>& type);
};

}  // namespace game
