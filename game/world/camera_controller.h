#pragma once
// The game camera: during a run it keeps a fixed horizontal offset from the skater at the height
// and orientation it got when the skater was placed; at the end of the level it switches for good
// to a close-up gliding in front of the dancing skater.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class CameraController : public engine::Component {
public:
    static engine::Ref<CameraController> instance;

    engine::Ref<engine::GameObject> playerObject;
    engine::Vector3 distanceVec{4.1f, 11.9f, 5.3f};
    // Once set, the follow is off for good.
    bool animationBegin = false;

    void Awake() override;
    void LateUpdate() override;

    // Takes the skater from PlayerController::instance and puts the camera at its offset,
    // looking at him.
    void SetCameraPosition();
    void StartCameraAnim();
    engine::Routine FocusCharacterDance();

    static void Describe(engine::TypeBuilder<CameraController>& type);
};

}  // namespace game
