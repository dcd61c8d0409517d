/*
 * Keeps an engine's tweens in one vector and steps them from a frame hook. Update advances the
 * states present when it begins, runs the callback of each that completed, and erases ended ones
 * only after the loop, so indices stay valid throughout.
 */
#include "platform/tween/tweener.h"

#include "engine/core/engine.h"

namespace platform::tween {
Tweener& Tweener::For(engine::Engine& engine) {
    return engine.Service<Tweener>([&engine] {
        auto* tweener = new Tweener(engine);
        engine.AddFrameHook([tweener] { tweener->Update(tweener->engine_.time().deltaTime); });
        return tweener;
    });
}

Tweener::~Tweener() = default;

Tween Tweener::Start(float duration, Writer writer) {
    auto& state = tweens_.emplace_back(std::make_shared<TweenState>(duration, std::move(writer)));
    return Tween(state);
}

void Tweener::Update(double dt) {
    // Callbacks may start tweens (appended, left for the next frame), so index and copy.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> state = tweens_[i];
        if (state->Advance(dt) != TweenState::Step::Completed) continue;
        // The state has already ended here, so its handle reads inactive inside its own callback.
        if (auto callback = state->TakeOnComplete()) callback();
    }
    std::erase_if(tweens_, [](const auto& state) { return state->ended(); });
}

}  // namespace platform::tween
