#pragma once
// The pop shared by the self-running pop-ups: uniform scale tweens of the panel's own rectangle.

#include <functional>

namespace engine {
class Transform;
}

namespace game {

// Scale to 1.1 over 0.3 s, then to 1 over 0.1 s; `done` runs when the second tween completes.
void PopIn(engine::Transform& target, std::function<void()> done = nullptr);
// Scale to 1.1 over 0.1 s, then to 0 over 0.3 s; `done` runs when the second tween completes.
void PopOut(engine::Transform& target, std::function<void()> done);

}  // namespace game
