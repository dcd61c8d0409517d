#pragma once
// A handle to a running tween, returned by the functions that start one, for setting its loops
// and completion callback in the same statement:
//   ScaleTo(engine, transform, 1.1f, 0.75f).SetLoops(4, LoopType::Yoyo);
// It reads inactive once the tween has ended; setters on an ended tween do nothing.

#include <functional>
#include <memory>

#include "platform/tween/tween_state.h"

namespace platform::tween {

inline constexpr int kInfiniteLoops = -1;

class Tween {
public:
    Tween() = default;  // refers to no tween
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // `loops` legs in all; kInfiniteLoops runs for ever (and never completes).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once, after the last leg, right after the final value is written. A tween whose
    // target is destroyed ends without it.
    Tween& OnComplete(std::function<void()> callback);

    [[nodiscard]] bool IsActive() const;

private:
    std::weak_ptr<TweenState> state_;
};

}  // namespace platform::tween
