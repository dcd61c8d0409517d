/*
 * Turns elapsed time into eased progress, leg by leg, and hands it to the writer. Both ways out of
 * Advance, running on or finishing, go through Write, so a writer that returns false ends the
 * tween as TargetLost even on the step that would have completed it.
 */
#include "platform/tween/tween_state.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "platform/tween/ease.h"

namespace platform::tween {

TweenState::TweenState(float duration, Writer writer) : duration_(duration), writer_(std::move(writer)) {}

void TweenState::SetLoops(int loops, LoopType type) noexcept {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

bool TweenState::IsLastLeg() const noexcept { return !endless() && leg_ + 1 >= loops_; }

float TweenState::ProgressIn(int64_t leg, double legFraction) const noexcept {
    const bool backwards = loopType_ == LoopType::Yoyo && leg % 2 == 1;
    const float t = static_cast<float>(legFraction);
    return kDefaultEase(backwards ? 1.0f - t : t);
}

TweenState::Step TweenState::Advance(double dt) {
    if (duration_ <= 0.0) {
        if (endless()) return Write(ProgressIn(0, 1.0), Step::Running);
        leg_ = loops_ - 1;
        return Finish();
    }
    legElapsed_ += dt;
    while (engine::IsDue(legElapsed_, duration_)) {
        if (IsLastLeg()) return Finish();
        // Subtracting the duration, not zeroing, carries the overshoot on: with legs of 0.5 s, 1.1
        // s on the clock passes two legs and leaves 0.1 s in the third.
        legElapsed_ -= duration_;
        ++leg_;
    }
    return Write(ProgressIn(leg_, legElapsed_ / duration_), Step::Running);
}

TweenState::Step TweenState::Finish() {
    ended_ = true;
    return Write(ProgressIn(leg_, 1.0), Step::Completed);
}

TweenState::Step TweenState::Write(float progress, Step written) {
    if (writer_(progress)) return written;
    ended_ = true;
    return Step::TargetLost;
}

}  // namespace platform::tween
