/*
 * Moves the local scale towards targetScale by scaleSpeed units per second, independent of frame
 * rate, and swaps targetScale.x between the two constants on each arrival.
 */
#include "game/world/scale_controller.h"

#include <glm/geometric.hpp>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace game {
namespace {

[[nodiscard]] float SquaredDistance(engine::Vector3 a, engine::Vector3 b) { return glm::dot(a - b, a - b); }

}  // namespace

GK_REGISTER_COMPONENT(ScaleController);

void ScaleController::Describe(engine::TypeBuilder<ScaleController>& b) {
    b.Field("targetScaleVal", &ScaleController::targetScaleVal)
        .Field("scaleSpeed", &ScaleController::scaleSpeed)
        .Field("targetScale", &ScaleController::targetScale);
}

void ScaleController::Start() { targetScale = {targetScaleVal, 1.0f, 1.0f}; }

void ScaleController::Update() {
    engine::Transform& t = transform();
    const engine::Vector3 scaled =
        engine::MoveTowards(t.localScale(), targetScale, scaleSpeed * engine().time().deltaTime);
    t.SetLocalScale(scaled);
    // The limit is squared: 0.001 means within about 0.032 scale units.
    if (SquaredDistance(scaled, targetScale) > kArrivalSqrDistance) return;
    t.SetLocalScale(targetScale);
    // The exact float comparison holds because x was assigned from the constant itself. Any other
    // first target, say 0.5, is followed by kNarrowScale.
    targetScale.x = targetScale.x == kNarrowScale ? kWideScale : kNarrowScale;
}

}  // namespace game
