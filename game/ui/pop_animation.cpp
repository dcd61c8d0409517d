/*
 * Builds both pops from one helper that chains two scale tweens through a shared overshoot,
 * differing in durations and end scale.
 */
#include "game/ui/pop_animation.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

constexpr float kOvershootScale = 1.1f;

// Two scale tweens in a row; the second starts from the first one's completion.
void ScaleTwice(engine::Transform& target, float firstDuration, float secondEnd, float secondDuration,
                std::function<void()> done) {
    // The callback keeps this by reference, so the engine has to outlive the tween.
    engine::Engine& engine = target.gameObject().engine();
    platform::tween::ScaleTo(engine, target, kOvershootScale, firstDuration)
        .OnComplete([&engine, ref = engine::RefTo(&target), secondEnd, secondDuration, done = std::move(done)] {
            engine::Transform* live = ref.get();
            // A target destroyed during the first tween ends the chain here, and done is never
            // called.
            if (!live) return;
            auto second = platform::tween::ScaleTo(engine, *live, secondEnd, secondDuration);
            // An empty std::function would throw when called.
            if (done) second.OnComplete(done);
        });
}

}  // namespace

void PopIn(engine::Transform& target, std::function<void()> done) {
    ScaleTwice(target, 0.3f, 1.0f, 0.1f, std::move(done));
}

void PopOut(engine::Transform& target, std::function<void()> done) {
    ScaleTwice(target, 0.1f, 0.0f, 0.3f, std::move(done));
}

}  // namespace game
