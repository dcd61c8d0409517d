#pragma once
// Position-based dynamics for the bodies that touch the world: those held by a joint and those
// with a solid collider of their own while a ground is in play. Each step is cut into substeps;
// every substep moves the bodies by their velocities, pulls the joints together, bends them back
// within their limits, pushes the bodies' collider corners out of the ground with friction, and
// then reads the velocities back off the change of pose. Single-threaded and in a fixed order, so
// the same scene gives the same bits every run. Bodies do not collide with each other. Once all
// of them have lain still for a while they sleep until something pushes one.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/ground.h"

namespace engine {

class Joint;
class Rigidbody;

class PositionSolver {
public:
    PositionSolver();
    ~PositionSolver();
    PositionSolver(const PositionSolver&) = delete;
    PositionSolver& operator=(const PositionSolver&) = delete;

    int substeps = 10;
    float friction = 0.8f;  // Coulomb coefficient between a body and the ground

    // Bodies, joints and grounds sign in at creation; they drop out by themselves once freed.
    void Register(Rigidbody& body);
    void Register(Joint& joint);
    void Register(Ground& ground);

    // Moves the bodies it takes, by one step, to their transforms and velocities.
    void Step(Vector3 gravity, float dt);
    // Whether the last step moved this body (so nothing else should).
    [[nodiscard]] bool Moved(const Rigidbody& body) const;

private:
    struct Body;
    struct Link {
        Joint* joint;
        Body* a;  // the joint's own body
        Body* b;  // the connected one
    };
    // The raw pointer is good while the weak one has not expired: nothing is freed during a step.
    struct BodyEntry {
        std::weak_ptr<Rigidbody> owner;
        Rigidbody* body;
    };
    struct JointEntry {
        std::weak_ptr<Joint> owner;
        Joint* joint;
    };

    [[nodiscard]] static bool AtRest(const Rigidbody& body);
    [[nodiscard]] static bool Asleep(std::span<const Body> bodies);
    static void Take(Body& body, Rigidbody& rigidbody, Vector3 gravity);
    [[nodiscard]] const Ground* GroundInPlay();
    void Substep(std::span<Body> bodies, float h) const;
    static void PullTogether(const Link& link);
    static void BendBack(const Link& link);
    void PushOutOfGround(Body& body, float h) const;
    static void StopAtContacts(Body& body, float h);

    std::vector<BodyEntry> bodies_;
    std::vector<JointEntry> joints_;
    std::vector<std::weak_ptr<Ground>> grounds_;
    std::vector<const Rigidbody*> moved_;  // sorted
    // A step's working lists.
    std::vector<const Rigidbody*> joined_;  // sorted
    std::vector<Body> working_;             // the first taken_ are this step's
    std::size_t taken_ = 0;
    std::vector<Link> links_;
    std::vector<std::size_t> order_;
};

}  // namespace engine
