#pragma once
// Position-based dynamics for the bodies that touch the world: those held by a joint and those
// with a solid collider of their own while a ground is in play. Each step is cut into substeps;
// every substep moves the bodies by their velocities, pulls the joints together, bends them back
// within their limits, pushes the bodies' collider corners out of the ground with friction, and
// then reads the velocities back off the change of pose. Single-threaded and in a fixed order, so
// the same scene gives the same bits every run. Bodies do not collide with each other. Once all
// of them have lain still for a while they sleep until something pushes one.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/ground.h"

namespace engine {

class Joint;
class Rigidbody;

class PositionSolver {
public:
    int substeps = 10;
    float friction = 0.8f;  // Coulomb coefficient between a body and the ground

    void Register(Joint& joint);
    void Register(Ground& ground);

    // Moves the bodies it takes, by one step, to their transforms and velocities.
    void Step(const std::vector<std::weak_ptr<Rigidbody>>& bodies, Vector3 gravity, float dt);
    // Whether the last step moved this body (so nothing else should).
    [[nodiscard]] bool Moved(const Rigidbody& body) const;

private:
    struct Body;
    struct Link;

    [[nodiscard]] static bool AtRest(const Rigidbody& body);
    [[nodiscard]] static bool Asleep(const std::vector<Body>& bodies);
    [[nodiscard]] const Ground* GroundInPlay();
    [[nodiscard]] std::vector<Link> LiveLinks();
    void Substep(std::vector<Body>& bodies, const std::vector<Link>& links, float h) const;
    static void PullTogether(const Link& link);
    static void BendBack(const Link& link);
    void PushOutOfGround(Body& body, float h) const;
    static void StopAtContacts(Body& body, float h);

    std::vector<std::weak_ptr<Joint>> joints_;
    std::vector<std::weak_ptr<Ground>> grounds_;
    std::vector<const Rigidbody*> moved_;  // sorted
};

}  // namespace engine
