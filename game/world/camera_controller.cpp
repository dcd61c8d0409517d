/*
 * Places the camera relative to the skater, follows him, and finally hands the camera over to a
 * coroutine. SetCameraPosition has to run first: until it fills playerObject, LateUpdate leaves
 * the camera alone. StartCameraAnim raises animationBegin, which stops LateUpdate, and from then
 * on FocusCharacterDance alone moves the camera.
 */
#include "game/world/camera_controller.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "game/runner/player_controller.h"

namespace game {
namespace {

constexpr float kCloseUpAhead = 3.5f;
const engine::Vector3 kCloseUpLift{0.0f, 2.5f, 0.0f};

}  // namespace

engine::Ref<CameraController> CameraController::instance;

GK_REGISTER_COMPONENT(CameraController);

void CameraController::Describe(engine::TypeBuilder<CameraController>& b) {
    b.Field("playerObject", &CameraController::playerObject)
        .Field("distanceVec", &CameraController::distanceVec)
        .Field("animationBegin", &CameraController::animationBegin)
        .Method("SetCameraPosition", &CameraController::SetCameraPosition)
        .Method("StartCameraAnim", &CameraController::StartCameraAnim);
}

void CameraController::Awake() { instance = engine::RefTo(this); }

void CameraController::SetCameraPosition() {
    if (!PlayerController::instance) return;
    playerObject = engine::RefTo(&PlayerController::instance->gameObject());
    const engine::Vector3 skater = playerObject->transform().position();
    // With the default distanceVec, a skater at (1, 0, 10) puts the camera at (5.1, 11.9, 15.3).
    transform().SetPosition(skater + distanceVec);
    transform().LookAt(skater, engine::kUp);
}

void CameraController::LateUpdate() {
    if (animationBegin || !playerObject) return;
    const engine::Vector3 skater = playerObject->transform().position();
    const engine::Vector3 camera = transform().position();
    // Only the horizontal offset follows; height and orientation stay as they were set.
    transform().SetPosition({skater.x + distanceVec.x, camera.y, skater.z + distanceVec.z});
}

void CameraController::StartCameraAnim() {
    // Set before the coroutine starts, as LateUpdate would otherwise put x and z back to the
    // follow offset each frame and undo the glide.
    animationBegin = true;
    StartCoroutine(FocusCharacterDance());
}

engine::Routine CameraController::FocusCharacterDance() {
    co_await engine::NextFrame{};
    while (true) {
        if (playerObject) {
            const engine::Transform& skater = playerObject->transform();
            const engine::Vector3 target = skater.position() + skater.forward() * kCloseUpAhead + kCloseUpLift;
            // Covers a fraction deltaTime of the remaining gap, so the glide slows as it nears the
            // target: at 0.02 s a gap of 10 units shrinks by 0.2 in that frame.
            transform().SetPosition(engine::Lerp(transform().position(), target, engine().time().deltaTime));
            transform().LookAt(skater.position(), engine::kUp);
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
