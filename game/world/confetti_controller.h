#pragma once
// Switches its confetti effects on when the skater passes; they stay on.

#include <vector>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

namespace game {

class ConfettiController : public engine::Component {
public:
    // Normally inactive until the skater arrives.
    std::vector<engine::Ref<engine::GameObject>> confettiObjects;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ConfettiController>& type);
};

}  // namespace game
