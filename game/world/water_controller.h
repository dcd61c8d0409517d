#pragma once
// A water volume: whatever enters it gets a splash where it went in.

#include <memory>

#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace game {

class WaterController : public engine::Component {
public:
    // Its template decides how long a splash lives.
    std::shared_ptr<const engine::Prefab> splashParticle;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<WaterController>& type);
};

}  // namespace game
