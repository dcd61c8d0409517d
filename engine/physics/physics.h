#pragma once
// Rigid bodies and trigger contacts, the least the game needs. Each step first moves the bodies
// (those on the ground or on joints through the position solver),
// then tests the pairs of colliders that can touch and delivers the trigger contacts that began,
// in the order the colliders were created. A contact is reported once; it is reported again only
// after the two have been apart for a step (or one of them inactive, disabled or destroyed).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/position_solver.h"

namespace engine {

class Engine;
class Collider;
class Ground;
class Joint;
class Rigidbody;

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // One physics step: moves the bodies, then delivers the trigger contacts that began.
    void Step(float dt);

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // Colliders and bodies sign in at creation; they drop out by themselves once freed.
    void Register(Collider& collider);
    void Register(Rigidbody& body);
    void Register(Joint& joint) { solver_.Register(joint); }
    void Register(Ground& ground) { solver_.Register(ground); }

private:
    // The raw pointer is good while the weak one has not expired: nothing is freed during a step.
    struct ColliderEntry {
        std::weak_ptr<Collider> owner;
        Collider* collider;
        uint64_t id;
        Rigidbody* body = nullptr;  // its attachedRigidbody as of bodiesVersion_
    };
    struct BodyEntry {
        std::weak_ptr<Rigidbody> owner;
        Rigidbody* body;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;          // ids, the older collider first
    using IndexPair = std::pair<std::size_t, std::size_t>;  // into live_, the older collider first
    struct Candidate;
    struct Move;
    struct BodySphere;
    struct BodyBox;
    // An exact test of a pair and the shapes it was made on: while neither shape changes, it holds.
    struct ExactTest {
        PairKey key;
        std::pair<uint64_t, uint64_t> shapeVersions;
        bool overlapping;
    };

    void MakeRoom();
    void MoveBodies(float dt);
    // Every collider in play but those without a body that are sure to be far from every body.
    // The world shapes of those under a moving part, the dearest part of the step, are left
    // unmade; the rest are left out of the broad phase.
    void GatherCandidates();
    // Whether a sphere is sure to be apart from every body's, rounding included.
    [[nodiscard]] bool FarFromEveryBody(Vector3 center, float radius) const;
    // Only the pairs the broad phase hands on, with a body on one side, get the exact tests; a
    // pair whose shapes are those of its test in the last step keeps that test's answer.
    void FindOverlaps();
    [[nodiscard]] static bool CanTouch(const Candidate& a, const Candidate& b);
    // False when a callback took either collider out of play before all were told.
    [[nodiscard]] static bool Deliver(const Candidate& self, const Candidate& other);

    Engine& engine_;
    bool stepping_ = false;
    std::vector<ColliderEntry> colliders_;
    uint64_t bodiesVersion_ = 0;  // the hierarchy version the entries' bodies were looked up at; none is 0
    std::vector<BodyEntry> bodies_;
    std::vector<PairKey> touching_;  // sorted
    uint64_t nextColliderId_ = 1;

    // A step's working lists, kept between steps so that a steady step allocates nothing.
    std::vector<Move> moves_;
    std::vector<Candidate> live_;          // colliders in play, in registration order
    std::vector<BodySphere> bodySpheres_;  // of the colliders in play that have a body
    std::vector<BodyBox> bodyBoxes_;       // around those spheres, a box for a few close together
    std::vector<IndexPair> testing_;       // the pairs to test, sorted
    std::vector<ExactTest> lastTests_;     // the last step's, sorted by key
    std::vector<ExactTest> tests_;         // this step's, sorted by key
    std::vector<IndexPair> overlapping_;
    std::vector<PairKey> touchingNow_;
    std::vector<IndexPair> began_;
    BroadPhase broadPhase_;  // numbers the colliders as live_ does
    PositionSolver solver_;  // moves the bodies on the ground or on joints
};

}  // namespace engine
