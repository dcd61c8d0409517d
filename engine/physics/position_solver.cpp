#include "engine/physics/position_solver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kMinMass = 1e-7f;
// A body with no collider of its own turns like a ball this big.
constexpr float kBareRadius = 0.1f;
constexpr float kNoLength = 1e-7f;
// A body found deep in the ground (it was put there, or the ground changed under it) comes out at
// no more than this speed rather than being shot out in one substep.
constexpr float kMaxPushOutSpeed = 2.0f;
// Joints and the ground, each put right in turn this many times a substep, so that neither
// leaves the other far wrong where a limb is pressed between the two.
constexpr int kPasses = 4;
// Once every body it moves has stayed this still for this long, the solver lets them sleep (and
// costs nothing) until a push or a force wakes them.
constexpr float kStillSpeed = 0.05f;
constexpr float kStillSpin = 0.5f;
constexpr float kSleepAfter = 0.5f;
// Per second: what keeps a body lying on the ground from rolling for ever (a ball would).
constexpr float kRollingDrag = 5.0f;

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

[[nodiscard]] bool IsSolid(const Collider* c) { return c && c->isActiveAndEnabled() && !c->isTrigger; }

[[nodiscard]] bool HasSolidCollider(const Rigidbody& body) {
    for (const auto& component : body.gameObject().components())
        if (IsSolid(dynamic_cast<const Collider*>(component.get()))) return true;
    return false;
}

[[nodiscard]] bool Free(const Rigidbody* body) { return body && body->isActiveAndEnabled() && !body->isKinematic; }

[[nodiscard]] Quaternion Turned(Quaternion q, Vector3 rotationVector) {
    const Quaternion spin{0.0f, rotationVector.x, rotationVector.y, rotationVector.z};
    return glm::normalize(q + spin * q * 0.5f);
}

}  // namespace

struct PositionSolver::Body {
    Rigidbody* rigidbody = nullptr;
    int depth = 0;
    Vector3 x{0.0f};
    Vector3 prevX{0.0f};
    Quaternion q = Identity();
    Quaternion prevQ = Identity();
    Vector3 v{0.0f};
    Vector3 w{0.0f};
    Vector3 acceleration{0.0f};
    float invMass = 0.0f;
    Vector3 scale{1.0f};           // of its object, for the joints' anchors
    Vector3 invInertia{0.0f};      // about the body's own axes
    std::vector<Vector3> corners;  // of its boxes, in its local space
    std::vector<Vector4> spheres;  // local centre and radius
    bool grounded = false;         // whether the ground holds it this step
    SurfacePlane surface;
    std::vector<Vector4> touching;  // this substep's contacts: local point and radius

    [[nodiscard]] Vector3 InvInertiaTimes(Vector3 world) const {
        return q * (invInertia * (glm::conjugate(q) * world));
    }
    // The resistance to moving the point at offset r along the unit direction n.
    [[nodiscard]] float Weight(Vector3 r, Vector3 n) const {
        const Vector3 rn = glm::cross(r, n);
        return invMass + glm::dot(rn, InvInertiaTimes(rn));
    }
    // A positional impulse p at offset r from the centre.
    void Push(Vector3 p, Vector3 r) {
        x += p * invMass;
        q = Turned(q, InvInertiaTimes(glm::cross(r, p)));
    }
    void Turn(Vector3 angularImpulse) { q = Turned(q, InvInertiaTimes(angularImpulse)); }
};

void PositionSolver::Register(Joint& joint) { joints_.push_back({RefTo(&joint).weak(), &joint}); }

void PositionSolver::Register(Ground& ground) { grounds_.push_back(RefTo(&ground).weak()); }

bool PositionSolver::Moved(const Rigidbody& body) const {
    return std::binary_search(moved_.begin(), moved_.end(), &body);
}

const Ground* PositionSolver::GroundInPlay() {
    std::erase_if(grounds_, [](const auto& g) { return g.expired(); });
    for (auto it = grounds_.rbegin(); it != grounds_.rend(); ++it)
        if (const auto ground = it->lock(); ground->isActiveAndEnabled()) return ground.get();
    return nullptr;
}

bool PositionSolver::Asleep(std::span<const Body> bodies) {
    const Vector3 still{0.0f};
    for (const Body& b : bodies) {
        const Rigidbody& rb = *b.rigidbody;
        if (rb.stillFor_ < kSleepAfter || rb.velocity != still || rb.angularVelocity != still ||
            rb.pendingAcceleration_ != still || rb.hasPendingPosition_)
            return false;
    }
    return !bodies.empty();
}

bool PositionSolver::AtRest(const Rigidbody& body) {
    const Vector3 still{0.0f};
    return !body.useGravity && body.velocity == still && body.angularVelocity == still &&
           body.pendingAcceleration_ == still && !body.hasPendingPosition_;
}

PositionSolver::PositionSolver() = default;

PositionSolver::~PositionSolver() = default;

void PositionSolver::Register(Rigidbody& body) { bodies_.push_back({RefTo(&body).weak(), &body}); }

// Reuses its lists from step to step, so a steady step allocates nothing.
void PositionSolver::Step(Vector3 gravity, float dt) {
    moved_.clear();
    std::erase_if(joints_, [](const JointEntry& e) { return e.owner.expired(); });
    std::erase_if(bodies_, [](const BodyEntry& e) { return e.owner.expired(); });
    joined_.clear();
    for (const JointEntry& entry : joints_) {
        const Joint& joint = *entry.joint;
        if (!joint.isActiveAndEnabled() || !Free(joint.body()) || !Free(joint.connectedBody.get())) continue;
        joined_.push_back(joint.body());
        joined_.push_back(joint.connectedBody.get());
    }
    std::sort(joined_.begin(), joined_.end());
    const Ground* ground = GroundInPlay();

    taken_ = 0;
    for (const BodyEntry& entry : bodies_) {
        Rigidbody* rb = entry.body;
        if (!Free(rb)) continue;
        const bool isJoined = std::binary_search(joined_.begin(), joined_.end(), rb);
        // A free body at rest with nothing pulling on it stays as it is (a coin in its chest).
        if (!isJoined && AtRest(*rb)) continue;
        const bool solid = HasSolidCollider(*rb);
        if (!isJoined && !(ground && solid)) continue;
        if (taken_ == working_.size()) working_.emplace_back();
        Take(working_[taken_++], *rb, gravity);
        working_[taken_ - 1].grounded = ground && solid;
    }
    const std::span<Body> bodies(working_.data(), taken_);
    if (Asleep(bodies)) {
        for (const Body& b : bodies) moved_.push_back(b.rigidbody);
        std::sort(moved_.begin(), moved_.end());
        return;
    }
    for (Body& b : bodies)
        if (b.grounded) b.surface = ground->SurfaceUnder(b.x);

    links_.clear();
    for (const JointEntry& entry : joints_) {
        Joint* joint = entry.joint;
        auto find = [&](const Rigidbody* rb) -> Body* {
            for (Body& b : bodies)
                if (b.rigidbody == rb) return &b;
            return nullptr;
        };
        Body* a = find(joint->body());
        Body* b = find(joint->connectedBody.get());
        if (!joint->isActiveAndEnabled() || !a || !b) continue;
        if (!joint->rested_) {
            joint->rested_ = true;
            joint->connectedAnchor_ = glm::conjugate(b->q) * (a->x + a->q * (joint->anchor * a->scale) - b->x);
            joint->restRotation_ = glm::conjugate(b->q) * a->q;
        }
        links_.push_back({joint, a, b});
    }

    const float h = dt / static_cast<float>(std::max(substeps, 1));
    for (int i = 0; i < std::max(substeps, 1); ++i) Substep(bodies, h);

    bool allStill = true;
    for (Body& b : bodies) {
        const bool still = glm::length(b.v) < kStillSpeed && glm::length(b.w) < kStillSpin;
        b.rigidbody->stillFor_ = still ? b.rigidbody->stillFor_ + dt : 0.0f;
        allStill = allStill && b.rigidbody->stillFor_ >= kSleepAfter;
    }
    // Parents first, so that every body ends at its own world pose whatever its ancestors did.
    order_.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](std::size_t i, std::size_t j) {
        return bodies[i].depth != bodies[j].depth ? bodies[i].depth < bodies[j].depth : i < j;
    });
    for (const std::size_t i : order_) {
        Body& b = bodies[i];
        // Put to sleep exactly where they lie, until something pushes one of them.
        if (allStill) b.v = b.w = Vector3{0.0f};
        Rigidbody& rb = *b.rigidbody;
        rb.transform().SetPositionAndRotation(b.x, b.q);
        rb.velocity = b.v;
        rb.angularVelocity = b.w;
        rb.pendingAcceleration_ = Vector3{0.0f};
        rb.hasPendingPosition_ = false;
        moved_.push_back(&rb);
    }
    std::sort(moved_.begin(), moved_.end());
}

void PositionSolver::Take(Body& b, Rigidbody& rb, Vector3 gravity) {
    b.rigidbody = &rb;
    b.depth = Depth(rb.transform());
    b.x = rb.transform().position();
    b.q = rb.transform().rotation();
    b.scale = rb.transform().lossyScale();
    b.v = rb.velocity;
    b.w = rb.angularVelocity;
    b.acceleration = rb.pendingAcceleration_ + (rb.useGravity ? gravity : Vector3{0.0f});
    const float mass = std::max(rb.mass, kMinMass);
    b.invMass = 1.0f / mass;
    b.corners.clear();
    b.spheres.clear();
    b.touching.clear();
    // The first solid collider gives the body its inertia.
    std::optional<Vector3> inertia;
    const Vector3 scale = glm::abs(b.scale);
    for (const auto& component : rb.gameObject().components()) {
        const auto* c = dynamic_cast<const Collider*>(component.get());
        if (!IsSolid(c)) continue;
        const Vector3 centre = c->center * scale;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            const Vector3 half = glm::abs(box->size * scale) * 0.5f;
            for (int i = 0; i < 8; ++i)
                b.corners.push_back(
                    centre + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
            const Vector3 e = half * 2.0f;
            if (!inertia)
                inertia = mass / 12.0f * Vector3{e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y};
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            const float radius = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
            b.spheres.emplace_back(centre, radius);
            if (!inertia) inertia = Vector3{0.4f * mass * radius * radius};
        }
    }
    b.invInertia =
        1.0f / glm::max(inertia.value_or(Vector3{0.4f * mass * kBareRadius * kBareRadius}), Vector3{kMinMass});
}

void PositionSolver::Substep(std::span<Body> bodies, float h) const {
    for (Body& b : bodies) {
        b.prevX = b.x;
        b.prevQ = b.q;
        b.v += b.acceleration * h;
        b.x += b.v * h;
        b.q = Turned(b.q, b.w * h);
    }
    for (Body& b : bodies) b.touching.clear();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const Link& link : links_) {
            PullTogether(link);
            BendBack(link);
        }
        for (Body& b : bodies)
            if (b.grounded) PushOutOfGround(b, h);
    }
    for (Body& b : bodies) {
        const float damping = 1.0f + std::max(b.rigidbody->drag, 0.0f) * h;
        b.v = (b.x - b.prevX) / h / damping;
        Quaternion turn = b.q * glm::conjugate(b.prevQ);
        if (turn.w < 0.0f) turn = -turn;
        b.w = Vector3{turn.x, turn.y, turn.z} * (2.0f / h) / damping;
        StopAtContacts(b, h);
    }
}

// Pushing a body out of the ground moves it, and the move reads as a velocity; without this the
// body would leave the ground as fast as it went in. Nothing bounces.
void PositionSolver::StopAtContacts(Body& b, float h) {
    const Vector3 n = b.surface.normal;
    for (const Vector4& contact : b.touching) {
        const Vector3 r = b.q * Vector3{contact.x, contact.y, contact.z} - n * contact.w;
        const float normalSpeed = glm::dot(b.v + glm::cross(b.w, r), n);
        const Vector3 impulse = n * (-normalSpeed / b.Weight(r, n));
        b.v += impulse * b.invMass;
        b.w += b.InvInertiaTimes(glm::cross(r, impulse));
    }
    if (!b.touching.empty()) b.w /= 1.0f + kRollingDrag * h;
}

void PositionSolver::PullTogether(const Link& link) {
    Body& a = *link.a;
    Body& b = *link.b;
    const Vector3 ra = a.q * (link.joint->anchor * a.scale);
    const Vector3 rb = b.q * link.joint->connectedAnchor_;
    const Vector3 gap = (a.x + ra) - (b.x + rb);
    const float length = glm::length(gap);
    if (length < kNoLength) return;
    const Vector3 n = gap / length;
    const float lambda = length / (a.Weight(ra, n) + b.Weight(rb, n));
    a.Push(-n * lambda, ra);
    b.Push(n * lambda, rb);
}

void PositionSolver::BendBack(const Link& link) {
    Body& a = *link.a;
    Body& b = *link.b;
    const Quaternion rest = link.joint->restRotation_;
    Quaternion bend = glm::conjugate(rest) * (glm::conjugate(b.q) * a.q);
    if (bend.w < 0.0f) bend = -bend;
    const float angle = 2.0f * std::acos(std::min(bend.w, 1.0f));
    const float limit = glm::radians(std::max(link.joint->angleLimit, 0.0f));
    const Vector3 axisLocal{bend.x, bend.y, bend.z};
    if (angle <= limit || glm::length(axisLocal) < kNoLength) return;
    const Vector3 axis = (b.q * rest) * glm::normalize(axisLocal);
    const float weight = glm::dot(axis, a.InvInertiaTimes(axis)) + glm::dot(axis, b.InvInertiaTimes(axis));
    const float lambda = (angle - limit) / weight;
    a.Turn(-axis * lambda);
    b.Turn(axis * lambda);
}

void PositionSolver::PushOutOfGround(Body& b, float h) const {
    const Vector3 n = b.surface.normal;
    const float maxPushOut = kMaxPushOutSpeed * h;
    auto touch = [&](Vector3 local, float radius) {
        const Vector3 r = b.q * local - n * radius;
        const float depth = glm::dot(b.x + r - b.surface.point, n);
        if (depth >= 0.0f) return;
        b.touching.emplace_back(local, radius);
        const float pressure = std::min(-depth, maxPushOut) / b.Weight(r, n);
        b.Push(n * pressure, r);
        // Friction holds the touching point where it was, as far as the pressure allows.
        const Vector3 now = b.x + b.q * local - n * radius;
        const Vector3 before = b.prevX + b.prevQ * local - n * radius;
        const Vector3 slip = (now - before) - n * glm::dot(now - before, n);
        const float slipLength = glm::length(slip);
        if (slipLength < kNoLength) return;
        const Vector3 t = slip / slipLength;
        const Vector3 rt = now - b.x;
        const float hold = std::min(slipLength / b.Weight(rt, t), friction * pressure);
        b.Push(-t * hold, rt);
    };
    for (const Vector3& corner : b.corners) touch(corner, 0.0f);
    // A sphere touches with its point nearest the ground.
    for (const Vector4& sphere : b.spheres) touch({sphere.x, sphere.y, sphere.z}, sphere.w);
}

}  // namespace engine
