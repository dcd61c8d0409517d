#pragma once
// Pointer input: queued presses, moves and lifts, routed to the topmost element under the point.

namespace engine {

class Engine;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}
    // Delivers the pointer events queued since the last frame.
    void ProcessPointerEvents();

private:
    Engine& engine_;
};

}  // namespace engine
