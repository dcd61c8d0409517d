/*
 * Moves a cube towards targetPos in local coordinates and picks a new target on each arrival.
 * Start chooses the first target by mode, Update advances the cube at that mode's speed, and
 * TurnAround chooses the next one. In multi-cube mode isGoingToDefault records which marker the
 * cube is heading for.
 */
#include "game/world/obstacle_controller.h"

#include <glm/geometric.hpp>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {
namespace {

[[nodiscard]] float SquaredDistance(engine::Vector3 a, engine::Vector3 b) { return glm::dot(a - b, a - b); }

}  // namespace

GK_REGISTER_COMPONENT(ObstacleController);

void ObstacleController::Describe(engine::TypeBuilder<ObstacleController>& b) {
    b.Field("multiCubeDefaultPos", &ObstacleController::multiCubeDefaultPos)
        .Field("multiCubeTargetPos", &ObstacleController::multiCubeTargetPos)
        .Field("singleCubeMaxDistance", &ObstacleController::singleCubeMaxDistance)
        .Field("isSingleCube", &ObstacleController::isSingleCube)
        .Field("targetPos", &ObstacleController::targetPos)
        .Field("isGoingToDefault", &ObstacleController::isGoingToDefault);
}

void ObstacleController::Start() {
    if (isSingleCube) {
        targetPos = {0.0f, 0.0f, singleCubeMaxDistance};
        return;
    }
    if (!HasMarkers()) {
        // Level content left a marker out: the cube stands still rather than fly off to the origin.
        engine::Log::Warning(
            "ObstacleController on \"" + gameObject().name() +
            "\": multi-cube mode needs multiCubeDefaultPos and multiCubeTargetPos; the cube stays put");
        // Stops Update from running, so the cube never heads for the unset targetPos.
        enabled = false;
        return;
    }
    targetPos = multiCubeTargetPos->localPosition();
}

void ObstacleController::Update() {
    const float speed = isSingleCube ? kSingleCubeSpeed : kMultiCubeSpeed;
    engine::Transform& cube = transform();
    const engine::Vector3 moved =
        engine::MoveTowards(cube.localPosition(), targetPos, engine().time().deltaTime * speed);
    cube.SetLocalPosition(moved);
    // Compares squares to avoid a root: 0.001 is a distance of about 0.03 units.
    if (SquaredDistance(moved, targetPos) > kArrivalSqrDistance) return;
    // Snaps to the exact end so that the leftover of one leg is not carried into the next.
    cube.SetLocalPosition(targetPos);
    TurnAround();
}

void ObstacleController::TurnAround() {
    if (isSingleCube) {
        // Mirrors z about the parent's origin: with singleCubeMaxDistance 3 the targets run 3, -3,
        // 3 and so on. The current height is kept, while x is 0 as in the first leg.
        targetPos = {0.0f, transform().localPosition().y, -targetPos.z};
        return;
    }
    if (!HasMarkers()) return;  // a marker removed at run time: hold the last target
    const bool wasGoingToDefault = isGoingToDefault;
    isGoingToDefault = !isGoingToDefault;
    // Uses the flag's value from before the flip: a cube that was not going to the default marker
    // has just reached the target marker, so it now heads for the default one.
    targetPos = wasGoingToDefault ? multiCubeTargetPos->localPosition() : multiCubeDefaultPos->localPosition();
}

}  // namespace game
