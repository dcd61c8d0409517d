#pragma once
// The running state of one tween: its legs, their timing and what it writes. Owned by the
// Tweener; callers hold it through a Tween handle.

#include <cstdint>
#include <functional>
#include <utility>

namespace platform::tween {

enum class LoopType {
    Restart,  // every leg runs from the start value to the target
    Yoyo,     // legs alternate: out to the target, back to the start value
};

// Writes the value at `progress` (0 = start value, 1 = target); false once the target is gone.
using Writer = std::function<bool(float progress)>;

class TweenState {
public:
    enum class Step { Running, Completed, TargetLost };

    TweenState(float duration, Writer writer);

    // Any negative count runs for ever; 0 and 1 both run one leg.
    void SetLoops(int loops, LoopType type) noexcept;
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

    // Moves on by dt seconds and writes the value. A tween of no duration lands on its final value
    // on its first step and completes; an endless one holds its target instead.
    Step Advance(double dt);
    [[nodiscard]] bool ended() const noexcept { return ended_; }
    // Hands over the completion callback (it runs once).
    [[nodiscard]] std::function<void()> TakeOnComplete() { return std::exchange(onComplete_, nullptr); }

private:
    [[nodiscard]] bool endless() const noexcept { return loops_ < 0; }
    [[nodiscard]] bool IsLastLeg() const noexcept;
    [[nodiscard]] float ProgressIn(int64_t leg, double legFraction) const noexcept;
    Step Finish();
    // The step `written` if the target took the value, else the tween ends.
    Step Write(float progress, Step written);

    double duration_;
    Writer writer_;
    std::function<void()> onComplete_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int64_t leg_ = 0;        // legs completed so far
    double legElapsed_ = 0;  // time into the current leg
    bool ended_ = false;
};

}  // namespace platform::tween
