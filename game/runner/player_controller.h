#pragma once
// The skater: pinned to the main path, only his distance along it changes. Riding advances the
// distance while the finger is down; trigger contacts decide how the run ends (crash into the
// ragdoll, or the finish line, the ride to the end target and the dance).

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class ObsController;

class PlayerController : public engine::Component {
public:
    static engine::Ref<PlayerController> instance;

    std::vector<engine::Ref<engine::Rigidbody>> dollRB;
    std::vector<engine::Ref<engine::Rigidbody>> dollRB2;
    std::shared_ptr<const platform::bezier::VertexPath> path;
    engine::Ref<engine::Animator> characterAC;
    engine::Ref<engine::GameObject> animatedBody;
    engine::Ref<engine::GameObject> ragdollBody;
    engine::Ref<engine::GameObject> ragdollBody2;
    engine::Ref<engine::GameObject> dancerBody;
    engine::Ref<engine::GameObject> danceBody2;
    engine::Ref<engine::ParticleSystem> trailParticle;
    float yOffset = 0.35f;
    float speed = 8.0f;
    float distance = 0.0f;
    engine::Ref<engine::GameObject> lastCollidedObstacle;
    bool isMoving = false;
    bool isMoveToTarget = false;
    bool isCollided = false;
    bool isSecondPlay = false;
    engine::Quaternion currentRotation = engine::Identity();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetMoveStatus(bool status);
    // Frees the trail from the board for the run.
    void SetTrailPosition();
    // After a granted continue: back on the board where he fell, the obstacle removed.
    void ContinueFromLastPoint();

    static void Describe(engine::TypeBuilder<PlayerController>& type);

private:
    void HitObstacle(engine::GameObject& obstacle);
    void CrossFinishLine();
    void ReachTarget();
    void KnockOverRagdoll();
    [[nodiscard]] int PickDance();
    void StartDance(int dance);
    engine::Routine SetEnd();
    [[nodiscard]] ObsController* LastObstacleController() const;
    [[nodiscard]] float YawAt(float pathDistance) const;
    void PlaceTrailAhead();
    void PinToPath();

    // Where the interface, sound, haptics and analytics come in, one place each.
    void ShowProgress(float levelBarValue);
    void PlayCrashSound();
    void ReportCrash();
    void PlayFinishHaptic();
    void ShowSuccess();
};

}  // namespace game
