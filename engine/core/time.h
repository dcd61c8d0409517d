#pragma once
// The engine's clock, advanced only by Engine::Tick, so every run can be replayed exactly.

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;  // the frame's time; inside a fixed step, the fixed time
    float fixedDeltaTime = kFixedDeltaTime;
    float time = 0.0f;  // game clock of the current frame: every dt so far, this one's too
    int64_t frameCount = 0;
    double elapsed = 0.0;  // the same clock in double precision, for timers that must not drift
};

// Game time sums frame times that binary cannot hold exactly (1/60 s, 0.1 s), so it drifts a few
// ulps from the decimal sum; 24 frames of 1/60 s must still reach 0.4 s rather than fall a hair
// short and fire one frame late. Times this close count as the same moment.
inline constexpr double kTimeSlack = 1e-6;

// Whether the moment `at` has come by `now` (both seconds of game time on the same clock). Every
// timer of the engine and the layers above decides with this, so they all fire on the same frame.
[[nodiscard]] constexpr bool IsDue(double now, double at) noexcept { return now + kTimeSlack >= at; }

}  // namespace engine
