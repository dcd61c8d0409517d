#pragma once
// Rigid bodies and trigger contacts, the least the game needs. Each step first moves the bodies
// (those on the ground or on joints through the position solver),
// then tests every pair of colliders and delivers the trigger contacts that began, in the order
// the colliders were created. A contact is reported once; it is reported again only after the
// two have been apart for a step (or one of them inactive, disabled or destroyed).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/position_solver.h"

namespace engine {

class Engine;
class Collider;
class Ground;
class Joint;
class Rigidbody;

class Physics {
public:
    explicit Physics(Engine& /*engine*/) {}

    // One physics step: moves the bodies, then delivers the trigger contacts that began.
    void Step(float dt);

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // Colliders and bodies sign in at creation; they drop out by themselves once freed.
    void Register(Collider& collider);
    void Register(Rigidbody& body);
    void Register(Joint& joint) { solver_.Register(joint); }
    void Register(Ground& ground) { solver_.Register(ground); }

private:
    struct ColliderEntry {
        std::weak_ptr<Collider> collider;
        uint64_t id;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;  // ids, the older collider first
    struct Candidate;

    void MoveBodies(float dt);
    [[nodiscard]] std::vector<Candidate> CountingColliders();
    [[nodiscard]] static bool CanTouch(const Candidate& a, const Candidate& b);
    // False when a callback took either collider out of play before all were told.
    [[nodiscard]] static bool Deliver(const Candidate& self, const Candidate& other);

    std::vector<ColliderEntry> colliders_;
    std::vector<std::weak_ptr<Rigidbody>> bodies_;
    std::vector<PairKey> touching_;  // sorted
    uint64_t nextColliderId_ = 1;
    PositionSolver solver_;  // the bodies on the ground or on joints
};

}  // namespace engine
