/*
 * Forwards a handle's calls to the shared state through a weak pointer, so a handle that is empty,
 * expired or ended ignores setters and reads inactive.
 */
#include "platform/tween/tween.h"

namespace platform::tween {

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto state = state_.lock(); state && !state->ended()) state->SetLoops(loops, type);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto state = state_.lock(); state && !state->ended()) state->SetOnComplete(std::move(callback));
    return *this;
}

bool Tween::IsActive() const {
    auto state = state_.lock();
    return state && !state->ended();
}

}  // namespace platform::tween
