#pragma once
// The skateboard's effects: its particle system and trail, coloured by the current level so the
// board's look changes from level to level.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace game {

class SkateObject : public engine::Component {
public:
    // The most recently created board.
    static engine::Ref<SkateObject> instance;

    // Played and stopped by the runner as the board's trail particle.
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::TrailRenderer> trail;

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<SkateObject>& type);
};

}  // namespace game
