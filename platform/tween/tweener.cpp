#include "platform/tween/tweener.h"

#include <unordered_map>

#include "engine/engine.h"

namespace platform::tween {
namespace {

std::unordered_map<const engine::Engine*, Tweener*>& Installed() {
    static std::unordered_map<const engine::Engine*, Tweener*> installed;
    return installed;
}

}  // namespace

Tweener& Tweener::For(engine::Engine& engine) {
    auto& installed = Installed();
    if (auto it = installed.find(&engine); it != installed.end()) return *it->second;
    // The phase owns the tweener, so it goes with the engine's phases.
    std::shared_ptr<Tweener> tweener(new Tweener(engine));
    installed.emplace(&engine, tweener.get());
    engine.AddTweenPhase([tweener] { tweener->Update(tweener->engine_.time().deltaTime); });
    return *tweener;
}

Tweener::~Tweener() { Installed().erase(&engine_); }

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
        if (auto callback = state->TakeOnComplete()) callback();
    }
    std::erase_if(tweens_, [](const auto& state) { return state->ended(); });
}

}  // namespace platform::tween
