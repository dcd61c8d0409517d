#pragma once
// The engine's clock, advanced only by Engine::Tick, so every run can be replayed exactly.

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;  // the frame's time; inside a fixed step, the fixed time
    float fixedDeltaTime = kFixedDeltaTime;
    float time = 0.0f;       // game clock of the current frame: every dt so far, this one's too
    int64_t frameCount = 0;
    double elapsed = 0.0;    // the same clock in double precision, for timers that must not drift
};

}  // namespace engine
