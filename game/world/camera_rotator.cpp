/*
 * Adds speed times the frame time to the object's y Euler angle on each update, so the default
 * speed makes a quarter turn in 18 seconds.
 */
#include "game/world/camera_rotator.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace game {

GK_REGISTER_COMPONENT(CameraRotator);

void CameraRotator::Describe(engine::TypeBuilder<CameraRotator>& b) { b.Field("speed", &CameraRotator::speed); }

void CameraRotator::Update() {
    engine::Vector3 euler = transform().eulerAngles();
    euler.y += speed * engine().time().deltaTime;
    transform().SetEulerAngles(euler);
}

}  // namespace game
