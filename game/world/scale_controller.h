#pragma once
// Pulses an object's x scale between 0.05 and 1 (the first turn heads for targetScaleVal).

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class ScaleController : public engine::Component {
public:
    static constexpr float kNarrowScale = 0.05f;
    static constexpr float kWideScale = 1.0f;
    static constexpr float kArrivalSqrDistance = 0.001f;

    float targetScaleVal = kNarrowScale;
    float scaleSpeed = 5.0f;  // scale units per second
    engine::Vector3 targetScale{0.0f};

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ScaleController>& type);
};

}  // namespace game
