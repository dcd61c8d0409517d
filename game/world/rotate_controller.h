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

private:
    // Frames are mostly of one length, so the turn of a frame is mostly the last one's: its
    // rotation is made again only when it changes.
    bool turned_ = false;
    engine::Vector3 lastTurn_{0.0f};
    engine::Quaternion lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
