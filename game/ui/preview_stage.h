#pragma once
// Keeps the shop's preview props on a stage in front of the main camera, where the shop panel
// leaves its window open, and turns them slowly as on a turntable.

#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class PreviewStage : public engine::Component {
public:
    // Where the stage stands, in the camera's own axes (x right, y up, z ahead).
    engine::Vector3 offset{0.0f, 0.0f, 4.0f};
    // Degrees the stage leans back towards the camera, so its top shows.
    float tilt = 15.0f;
    // Degrees a second the turning props go round the stage's vertical axis.
    float turnSpeed = 40.0f;
    // The props that turn (children of this object); the rest of the stage stands still.
    std::vector<engine::Ref<engine::Transform>> turning;

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<PreviewStage>& type);

private:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> rest_;  // each turning prop as the scene places it
    float angle_ = 0.0f;
};

}  // namespace game
