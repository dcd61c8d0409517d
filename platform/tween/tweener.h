#pragma once
// Runs an engine's tweens once per frame, in its tween phase (after routines, before LateUpdate),
// in the order they were started: of two tweens on one target, the later one writes last.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/tween/tween_state.h"

namespace engine {
class Engine;
}

namespace platform::tween {

class Tweener {
public:
    // The engine's tweener. The first call adds it to the engine's frame; it lives as long as
    // the engine. Main thread only.
    static Tweener& For(engine::Engine& engine);

    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    ~Tweener();

    // A tween of `duration` seconds per leg that writes through `writer`. It first moves in the
    // frame's tween phase; one started by a completion callback first moves in the next frame.
    Tween Start(float duration, Writer writer);

    // Tweens that have not ended yet.
    [[nodiscard]] std::size_t runningCount() const noexcept { return tweens_.size(); }

private:
    explicit Tweener(engine::Engine& engine) : engine_(engine) {}
    void Update(double dt);

    engine::Engine& engine_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace platform::tween
