#pragma once
// Rigid bodies and trigger contacts, the least the game needs.

namespace engine {

class Engine;

class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    // One physics step: moves the bodies, then delivers the trigger contacts that began.
    void Step(float dt);

private:
    Engine& engine_;
};

}  // namespace engine
