#pragma once
// Spins an object at a constant rate about its own axes.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class RotateController : public engine::Component {
public:
    float rotateSpeed = 0.0f;
    // Turned the other way: (0, 1, 0) with a positive speed turns by a negative angle about y.
    engine::Vector3 rotateDirection{0.0f};

    void Update() override;

    static void Describe(engine::TypeBuilder<RotateController>& type);
};

}  // namespace game
