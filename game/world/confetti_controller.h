#pragma once
// Switches its confetti effects on when the skater passes; they stay on.

#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace game {

class ConfettiController : public engine::Component {
public:
    // Normally inactive until the skater arrives.
    std::vector<engine::Ref<engine::GameObject>> confettiObjects;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ConfettiController>& type);
};

}  // namespace game
