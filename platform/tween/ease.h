#pragma once
// The easing curve of every tween.

namespace platform::tween {

using EaseFunction = float (*)(float) noexcept;

// Quadratic, decelerating: a quick start that settles gently on the target.
[[nodiscard]] constexpr float OutQuad(float t) noexcept { return t * (2.0f - t); }

inline constexpr EaseFunction kDefaultEase = OutQuad;

}  // namespace platform::tween
