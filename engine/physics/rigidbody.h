#pragma once
// A body moved by the physics step: gravity, forces and impulses change its velocity, the
// velocity moves its transform. Bodies pass through each other; a body with a solid collider rests
// on the ground, and joints hold bodies together (both through the position solver).

#include <optional>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ForceMode {
    Force,           // mass-scaled, over the next step
    Acceleration,    // over the next step, mass ignored
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, mass ignored
};

class Rigidbody : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& b);

    float mass = 1.0f;
    Vector3 velocity{0.0f};         // world units per second
    Vector3 angularVelocity{0.0f};  // world axis times radians per second
    bool useGravity = true;
    // Moved only by its transform (or MovePosition); forces and gravity leave it alone.
    bool isKinematic = false;
    float drag = 0.0f;  // per second; slows the velocity, never reverses it

    void Awake() override;

    // Ignored by a kinematic body, like the engine we mimic.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Puts the body at a world position at the next physics step.
    void MovePosition(Vector3 position);
    [[nodiscard]] Vector3 position() const;

private:
    friend class Physics;
    friend class PositionSolver;
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // Advances the velocity by one step and clears the step's forces. Returns the world pose the
    // body moves to, or nothing when it stays where its transform puts it.
    [[nodiscard]] std::optional<Pose> Integrate(Vector3 gravity, float dt);
    [[nodiscard]] bool StaysStill(float dt) const;
    [[nodiscard]] float effectiveMass() const;

    Vector3 pendingAcceleration_{0.0f};  // forces and accelerations of the current step
    bool hasPendingPosition_ = false;
    Vector3 pendingPosition_{0.0f};
    float stillFor_ = 0.0f;  // seconds the position solver has seen it (nearly) still
};

}  // namespace engine
