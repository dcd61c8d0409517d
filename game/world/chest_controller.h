#pragma once
// The treasure chest at the end of a level: opens when the skater reaches the end target and
// throws its coins at him.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"

namespace game {

class ChestController : public engine::Component {
public:
    // Seconds from the opening trigger until the lid is gone and the coins fly.
    static constexpr float kOpenDelay = 1.35f;
    static constexpr float kThrowStrength = 3.0f;

    // The most recently created chest.
    static engine::Ref<ChestController> instance;

    engine::Ref<engine::Animator> chestAC;
    // Gravity off until the chest opens.
    std::vector<engine::Ref<engine::Rigidbody>> chestCoinsRB;

    void Awake() override;

    // Starts ChestAnimation() and returns at once.
    void StartChestAnim();
    engine::Routine ChestAnimation();

    static void Describe(engine::TypeBuilder<ChestController>& type);
};

}  // namespace game
