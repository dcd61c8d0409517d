#pragma once
// Starting tweens of the game's targets. Each reads its start value now, eases towards the
// target with the default easing, and ends silently, without its callback, once its target is
// destroyed. Tweens keep running while their object is inactive.

#include "engine/core/math.h"
#include "platform/tween/tween.h"

namespace engine {
class Engine;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace platform::tween {

// The local scale, uniformly, to (end, end, end).
Tween ScaleTo(engine::Engine& engine, engine::Transform& target, float end, float duration);
// The rectangle's anchored position.
Tween AnchorPosTo(engine::Engine& engine, engine::RectTransform& target, engine::Vector2 end, float duration);
// The image's fill amount.
Tween FillAmountTo(engine::Engine& engine, engine::Image& target, float end, float duration);

}  // namespace platform::tween
