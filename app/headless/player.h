#pragma once
// Plays a script against a running engine: before each frame, the events that are due.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/script.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace headless {

class ScriptPlayer {
public:
    ScriptPlayer(engine::Engine& engine, std::vector<ScriptEvent> events);

    // Applies every event due by the engine's current time. Returns false, after printing the
    // error, when an event cannot be carried out (an unknown target).
    bool ApplyDue();
    [[nodiscard]] bool finished() const { return next_ >= events_.size(); }

private:
    bool Apply(const ScriptEvent& e);
    bool ApplyAd(const ScriptEvent& e);
    void Inspect(const ScriptEvent& e, engine::GameObject& object);
    [[nodiscard]] engine::Vector2 PointOf(const ScriptEvent& e) const;
    bool Fail(const ScriptEvent& e, const std::string& message);

    engine::Engine& engine_;
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    engine::Vector2 finger_{0.0f, 0.0f};
    bool fingerDown_ = false;
};

}  // namespace headless
