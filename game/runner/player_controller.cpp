/*
 * Drives the skater through a run by advancing one number, the distance along the path, and
 * deriving his position, heading and progress bar from it in Update. SetMoveStatus switches riding
 * on and off, and trigger contacts end it. An obstacle swaps the animated body for a ragdoll;
 * ContinueFromLastPoint can undo that. The finish line hands over from isMoving to isMoveToTarget,
 * which carries him on without input until the target contact starts the dance and the delayed
 * success screen.
 */
#include "game/runner/player_controller.h"

#include <algorithm>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/trail_renderer.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/services/analytic_event_handler.h"
#include "game/services/sound_manager.h"
#include "game/ui/ui_controller.h"
#include "game/world/camera_controller.h"
#include "game/world/chest_controller.h"
#include "game/world/obs_controller.h"
#include "game/world/path_getter.h"
#include "game/world/skate_object.h"
#include "platform/haptics/haptics.h"

namespace game {
namespace {

constexpr const char* kNewDanceShownKey = "new_dance_shown";
constexpr int kLastDancerBodyDance = 4;
constexpr float kFinishSpeed = 7.0f;
// The level bar is full this far before the path's end.
constexpr float kLevelBarEndMargin = 3.0f;
// The larger margin gives a slightly fuller bar at the same distance: on a path of 103.5 units, 90
// units ridden show 90 / 100 = 0.9 instead of 90 / 100.5, about 0.896.
constexpr float kLevelBarEndMarginToTarget = 3.5f;
constexpr float kTrailLead = 0.75f;
constexpr float kTrailLift = 0.1f;
constexpr float kTrailTilt = 90.0f;
const engine::Vector3 kTrailRelease{0.0f, 0.0f, 1.0f};
constexpr float kTrailStepAtTarget = 1.5f;
const engine::Vector3 kTrailStepAtEnd{0.0f, 0.0f, 2.0f};
// Both impulses are multiplied by the body's place in the list, counted from 1: the third body
// gets 24 up and 15 to the left.
constexpr float kUpImpulsePerBody = 8.0f;
constexpr float kSideImpulsePerBody = -5.0f;
constexpr float kSuccessDelay = 3.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Looked up on each call because the board can be replaced. Null when there is no board or it has
// no trail, so callers check the result.
[[nodiscard]] engine::TrailRenderer* BoardTrail() {
    return SkateObject::instance ? SkateObject::instance->trail.get() : nullptr;
}

}  // namespace

engine::Ref<PlayerController> PlayerController::instance;

GK_REGISTER_COMPONENT(PlayerController);

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& type) {
    type.Field("dollRB", &PlayerController::dollRB)
        .Field("dollRB2", &PlayerController::dollRB2)
        .Field("characterAC", &PlayerController::characterAC)
        .Field("animatedBody", &PlayerController::animatedBody)
        .Field("ragdollBody", &PlayerController::ragdollBody)
        .Field("ragdollBody2", &PlayerController::ragdollBody2)
        .Field("dancerBody", &PlayerController::dancerBody)
        .Field("danceBody2", &PlayerController::danceBody2)
        .Field("yOffset", &PlayerController::yOffset)
        .Field("speed", &PlayerController::speed)
        .Field("distance", &PlayerController::distance)
        .Field("isMoving", &PlayerController::isMoving)
        .Field("isMoveToTarget", &PlayerController::isMoveToTarget)
        .Field("isCollided", &PlayerController::isCollided)
        .Field("isSecondPlay", &PlayerController::isSecondPlay)
        .Method("SetTrailPosition", &PlayerController::SetTrailPosition)
        .Method("ContinueFromLastPoint", &PlayerController::ContinueFromLastPoint);
}

void PlayerController::Awake() { instance = engine::RefTo(this); }

void PlayerController::Start() {
    if (SkateObject::instance) trailParticle = SkateObject::instance->particle;
    if (PathGetter::instance) path = PathGetter::instance->mainPath;
    // Overrides a distance set in the scene, so the run begins at the path's start.
    distance = 0.0f;
    if (!path) {
        engine::Log::Error("PlayerController on \"" + gameObject().name() + "\" has no main path to ride");
        return;
    }
    // Over the start point itself; from the first frame on he stands over the path.
    const engine::Vector3 start = PathGetter::instance->transform().position();
    transform().SetPosition({start.x, path->GetPointAtDistance(0.0f).y + yOffset, start.z});
    currentRotation = engine::Euler({0.0f, YawAt(0.0f), 0.0f});
    transform().SetRotation(currentRotation);
}

void PlayerController::Update() {
    if (path) {
        const float dt = engine().time().deltaTime;
        // isMoving wins if both flags are set. With neither, the distance stands still, but he is
        // pinned to the path all the same.
        if (isMoving) {
            distance += dt * speed;
            ShowProgress(distance / (path->length() - kLevelBarEndMargin));
            PlaceTrailAhead();
        } else if (isMoveToTarget) {
            distance += dt * speed;
            ShowProgress(distance / (path->length() - kLevelBarEndMarginToTarget));
            // PlaceTrailAhead is not called on this stretch; as a child of the player the trail
            // travels with him.
            if (engine::TrailRenderer* trail = BoardTrail()) trail->transform().SetParent(&transform(), true);
        }
        PinToPath();
    }
    // A replaced board brings its own particle effect.
    if (!trailParticle && SkateObject::instance) trailParticle = SkateObject::instance->particle;
}

// Keeps the heading and drops pitch and roll, so slopes do not tilt him. Needs a path: Start and
// Update check for one before their calls lead here.
float PlayerController::YawAt(float pathDistance) const {
    return engine::Yaw(path->GetRotationAtDistance(pathDistance));
}

// At distance 10 the trail sits 0.1 above the path point at 10.75 and takes the path's heading
// there, not the skater's.
void PlayerController::PlaceTrailAhead() {
    engine::TrailRenderer* trail = BoardTrail();
    if (!trail) return;
    const float ahead = distance + kTrailLead;
    trail->transform().SetPosition(path->GetPointAtDistance(ahead) + engine::Vector3{0.0f, kTrailLift, 0.0f});
    trail->transform().SetEulerAngles({kTrailTilt, YawAt(ahead), 0.0f});
}

void PlayerController::PinToPath() {
    currentRotation = engine::Euler({0.0f, YawAt(distance), 0.0f});
    transform().SetRotation(currentRotation);
    transform().SetPosition(path->GetPointAtDistance(distance) + engine::Vector3{0.0f, yOffset, 0.0f});
}

// Update advances the distance while isMoving is set, so false holds him where he is. The flag and
// the animation change even when there is no particle effect.
void PlayerController::SetMoveStatus(bool status) {
    isMoving = status;
    if (characterAC) characterAC->SetBool("isMove", status);
    if (!trailParticle) return;
    if (status)
        trailParticle->Play();
    else
        trailParticle->Stop();
}

void PlayerController::SetTrailPosition() {
    engine::TrailRenderer* trail = BoardTrail();
    if (!trail) return;
    engine::Transform& t = trail->transform();
    // The step comes before the parent is cleared, so it runs along the parent's z axis;
    // afterwards local space would be world space and the trail would shift along the world's z
    // axis.
    t.SetLocalPosition(t.localPosition() + kTrailRelease);
    t.SetParent(nullptr, true);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    if (touched.CompareTag("Obstacle"))
        HitObstacle(touched);
    else if (touched.CompareTag("FinishLine"))
        CrossFinishLine();
    else if (touched.CompareTag("TargetFinish"))
        ReachTarget();
}

void PlayerController::HitObstacle(engine::GameObject& obstacle) {
    // Further obstacle contacts are ignored until ContinueFromLastPoint clears the flag, so one
    // fall is not reported twice.
    if (isCollided) return;
    PlayCrashSound();
    isCollided = true;
    SetActive(animatedBody, false);
    SetActive(isSecondPlay ? ragdollBody2 : ragdollBody, true);
    isMoving = false;
    if (trailParticle) trailParticle->Stop();
    // Must precede ReportCrash, which finds the obstacle's type through this reference.
    lastCollidedObstacle = engine::RefTo(&obstacle);
    if (GameController::instance) GameController::instance->isGameOn = false;
    KnockOverRagdoll();
    ReportCrash();
}

// The push directions always come from the first ragdoll's bodies.
void PlayerController::KnockOverRagdoll() {
    const std::vector<engine::Ref<engine::Rigidbody>>& bodies = isSecondPlay ? dollRB2 : dollRB;
    // Stops at the end of the shorter list. A missing entry is skipped but still counts, so later
    // bodies keep their strength.
    for (std::size_t i = 0; i < dollRB.size() && i < bodies.size(); ++i) {
        engine::Rigidbody* body = bodies[i].get();
        const engine::Rigidbody* directions = dollRB[i].get();
        if (!body || !directions) continue;
        const float strength = static_cast<float>(i + 1);
        body->AddForce(directions->transform().up() * kUpImpulsePerBody * strength, engine::ForceMode::Impulse);
        body->AddForce(directions->transform().right() * kSideImpulsePerBody * strength, engine::ForceMode::Impulse);
    }
}

void PlayerController::CrossFinishLine() {
    if (DataManager::instance && DataManager::instance->vibration) {
        engine::Log::Info("#vibration success");
        PlayFinishHaptic();
    }
    speed = kFinishSpeed;
    isMoving = false;
    isMoveToTarget = true;
    // With isGameOn off, TouchController stops passing presses and releases to SetMoveStatus, so
    // lifting the finger does not break off the ride to the target.
    if (GameController::instance) GameController::instance->isGameOn = false;
}

void PlayerController::ReachTarget() {
    isMoveToTarget = false;
    if (trailParticle) trailParticle->Stop();
    if (ChestController::instance) ChestController::instance->StartChestAnim();
    if (CameraController::instance) CameraController::instance->StartCameraAnim();
    if (engine::TrailRenderer* trail = BoardTrail()) {
        engine::Transform& t = trail->transform();
        t.SetLocalPosition(t.localPosition() + transform().forward() * kTrailStepAtTarget);
    }
    StartDance(PickDance());
    StartCoroutine(SetEnd());
}

// A random unlocked dance, unless the newest one has not been danced yet.
int PlayerController::PickDance() {
    const int32_t danceMaxIndex = DataManager::instance ? DataManager::instance->danceMaxIndex : 1;
    const int randomDance = engine().random().Range(1, danceMaxIndex);
    engine::Preferences& prefs = engine().preferences();
    if (prefs.GetInt(kNewDanceShownKey, 0) != 0) return randomDance;
    // Stored at once, so later picks are random while the flag stays set. This time a limit of 5
    // gives dance 4, and a limit of 1 gives 0, which is raised to 1.
    prefs.SetInt(kNewDanceShownKey, 1);
    // Dance 1 is there from the first level on, whatever the stored limit says.
    return std::max(1, danceMaxIndex - 1);
}

// The number picks both the body and the trigger: dance 4 shows dancerBody and fires isDance4,
// dance 5 shows danceBody2 and fires isDance5.
void PlayerController::StartDance(int dance) {
    SetActive(animatedBody, false);
    const engine::Ref<engine::GameObject>& body = dance <= kLastDancerBodyDance ? dancerBody : danceBody2;
    if (!body) return;
    body->SetActive(true);
    if (auto* animator = body->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger("isDance" + std::to_string(dance));
}

// The trail is moved before the wait and its pointer is not kept across it, so a board replaced
// meanwhile does no harm.
engine::Routine PlayerController::SetEnd() {
    if (engine::TrailRenderer* trail = BoardTrail()) {
        engine::Transform& t = trail->transform();
        t.SetLocalPosition(t.localPosition() + kTrailStepAtEnd);
    }
    co_await engine::WaitForSeconds{kSuccessDelay};
    ShowSuccess();
}

// The distance is left alone, so he resumes at the point of the crash, standing still until
// SetMoveStatus(true). isSecondPlay makes a later crash use the second ragdoll and its bodies.
void PlayerController::ContinueFromLastPoint() {
    isCollided = false;
    isSecondPlay = true;
    if (ObsController* obstacle = LastObstacleController()) obstacle->DestroyObject();
    SetActive(ragdollBody, false);
    SetActive(animatedBody, true);
}

void PlayerController::ShowProgress(float levelBarValue) {
    if (UIController::instance) UIController::instance->SetLevelBar(levelBarValue);
}

void PlayerController::PlayCrashSound() {
    if (DataManager::instance && DataManager::instance->soundFX && SoundManager::instance)
        SoundManager::instance->PlaySound("Punch");
}

void PlayerController::ReportCrash() {
    if (UIController::instance) UIController::instance->GameOver();
    // The game over screen does not depend on the obstacle; the analytics event is sent when its
    // controller is found.
    if (const ObsController* hit = LastObstacleController(); hit && AnalyticEventHandler::instance)
        AnalyticEventHandler::instance->SendFailingObstacleToServer(ToString(hit->type));
}

void PlayerController::PlayFinishHaptic() { platform::haptics::Haptics::Device().NotificationSuccess(); }

void PlayerController::ShowSuccess() {
    if (UIController::instance) UIController::instance->Success();
}

// Searches from the touched object up through its parents, so the collider may sit below the
// controller. Null when nothing has been hit or no controller is found.
ObsController* PlayerController::LastObstacleController() const {
    return lastCollidedObstacle ? lastCollidedObstacle->GetComponentInParent<ObsController>() : nullptr;
}

}  // namespace game
