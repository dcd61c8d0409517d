#pragma once
// A cube obstacle that slides back and forth: along its local z axis (single-cube mode) or
// between two marker objects that share its parent (multi-cube mode).

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class ObstacleController : public engine::Component {
public:
    static constexpr float kSingleCubeSpeed = 2.5f;  // units per second
    static constexpr float kMultiCubeSpeed = 2.0f;
    // Squared distance at which a leg counts as done.
    static constexpr float kArrivalSqrDistance = 0.001f;

    engine::Ref<engine::Transform> multiCubeDefaultPos;
    engine::Ref<engine::Transform> multiCubeTargetPos;
    float singleCubeMaxDistance = 0.0f;
    bool isSingleCube = false;
    // In the parent's local coordinates.
    engine::Vector3 targetPos{0.0f};
    bool isGoingToDefault = false;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ObstacleController>& type);

private:
    void TurnAround();
    [[nodiscard]] bool HasMarkers() const { return multiCubeDefaultPos && multiCubeTargetPos; }
};

}  // namespace game
