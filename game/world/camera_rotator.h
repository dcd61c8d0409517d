#pragma once
// Turns an object about the world vertical axis at a constant rate.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace game {

class CameraRotator : public engine::Component {
public:
    float speed = 5.0f;  // degrees per second

    void Update() override;

    static void Describe(engine::TypeBuilder<CameraRotator>& type);
};

}  // namespace game
