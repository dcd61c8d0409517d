#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

// A zero or negative mass in content would turn an impulse into infinities; like the engine we
// mimic, the mass is held at a tiny positive floor instead.
constexpr float kMinMass = 1e-7f;

}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag);
}

void Rigidbody::Awake() { engine().physics().Register(*this); }

float Rigidbody::effectiveMass() const { return std::max(mass, kMinMass); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / effectiveMass(); break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity += force / effectiveMass(); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::MovePosition(Vector3 target) {
    hasPendingPosition_ = true;
    pendingPosition_ = target;
}

Vector3 Rigidbody::position() const { return transform().position(); }

// Nothing pulls on it and it does not move: a step of the integration below would leave every
// figure of it as it is, to the last bit (a coin in its chest).
bool Rigidbody::StaysStill(float dt) const {
    const Vector3 none{0.0f};
    return !useGravity && !hasPendingPosition_ && SameBits(velocity, none) && SameBits(angularVelocity, none) &&
           SameBits(pendingAcceleration_, none) && !std::isnan(drag) && dt > 0.0f && std::isfinite(dt);
}

std::optional<Rigidbody::Pose> Rigidbody::Integrate(Vector3 gravity, float dt) {
    if (StaysStill(dt)) return std::nullopt;
    std::optional<Pose> pose;
    if (!isKinematic) {
        const Transform& t = transform();
        pose = Pose{t.position(), t.rotation()};
        // Semi-implicit Euler: the new velocity moves the body.
        velocity += (pendingAcceleration_ + (useGravity ? gravity : Vector3{0.0f})) * dt;
        velocity /= 1.0f + std::max(drag, 0.0f) * dt;
        pose->position += velocity * dt;
        const float angle = glm::length(angularVelocity) * dt;
        if (angle > 0.0f)
            pose->rotation = glm::normalize(glm::angleAxis(angle, glm::normalize(angularVelocity)) * pose->rotation);
    }
    if (hasPendingPosition_) pose = Pose{pendingPosition_, pose ? pose->rotation : transform().rotation()};
    pendingAcceleration_ = Vector3{0.0f};
    hasPendingPosition_ = false;
    return pose;
}

GK_REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
