/*
 * Places its object in front of the main camera every late update and spins the listed props
 * around the stage's vertical axis. Without a camera both stop.
 */
#include "game/ui/preview_stage.h"

#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace game {

GK_REGISTER_COMPONENT(PreviewStage);

void PreviewStage::Describe(engine::TypeBuilder<PreviewStage>& type) {
    type.Field("offset", &PreviewStage::offset)
        .Field("tilt", &PreviewStage::tilt)
        .Field("turnSpeed", &PreviewStage::turnSpeed)
        .Field("turning", &PreviewStage::turning);
}

void PreviewStage::Start() {
    rest_.clear();
    // A missing prop still takes an entry, keeping rest_ and turning index for index.
    for (const auto& prop : turning)
        rest_.push_back(prop ? Pose{prop->localPosition(), prop->localRotation()} : Pose{});
    LateUpdate();
}

void PreviewStage::LateUpdate() {
    const engine::Camera* camera = engine::MainCamera(engine());
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    transform().SetPositionAndRotation(eye.position() + eye.rotation() * offset,
                                       eye.rotation() * engine::Euler({-tilt, 0.0f, 0.0f}));
    // The remainder keeps the angle small however long the stage runs; at 40 degrees a second a
    // round takes 9 s.
    angle_ = std::fmod(angle_ + turnSpeed * engine().time().deltaTime, 360.0f);
    const engine::Quaternion turn = engine::Euler({0.0f, angle_, 0.0f});
    for (size_t i = 0; i < turning.size() && i < rest_.size(); ++i) {
        if (!turning[i]) continue;
        // Turned from the rest pose each time, so rounding errors do not pile up.
        turning[i]->SetLocalPosition(turn * rest_[i].position);
        turning[i]->SetLocalRotation(turn * rest_[i].rotation);
    }
}

}  // namespace game
