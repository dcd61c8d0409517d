#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

std::shared_ptr<Object> Owning(Object& object) { return object.shared_from_this(); }

// The share a body's and a far collider's reaches are widened by for the rounding of the test.
constexpr float kReachSlack = 1e-4f;

// About a chest's size: the spheres of bodies that fit in a box this wide share it.
constexpr float kBodyBoxSize = 8.0f;

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

// A collider in play this step.
struct Physics::Candidate {
    Collider* collider;
    const Rigidbody* body;
    uint64_t id;
    WorldShape shape;
    uint64_t shapeVersion;
};

struct Physics::BodySphere {
    Vector3 center;
    float radius;
    std::size_t box;  // the body box it is in
};

// Most of a level is far from every body: one test against a box round the spheres of bodies
// close together (such as the coins in the chest) stands for the tests against each.
struct Physics::BodyBox {
    Vector3 lo;
    Vector3 hi;
};

struct Physics::Move {
    Rigidbody* body;
    int depth;
    std::size_t order;
    Rigidbody::Pose pose;
};

Physics::Physics(Engine& engine) : engine_(engine) {}

Physics::~Physics() = default;

void Physics::Register(Collider& collider) {
    colliders_.push_back({RefTo(&collider).weak(), &collider, nextColliderId_++});
    bodiesVersion_ = 0;
    if (!stepping_) MakeRoom();
}

void Physics::Register(Rigidbody& body) {
    bodies_.push_back({RefTo(&body).weak(), &body});
    solver_.Register(body);
    if (!stepping_) MakeRoom();
}

void Physics::Step(float dt) {
    MakeRoom();
    stepping_ = true;
    MoveBodies(dt);
    GatherCandidates();
    FindOverlaps();

    touchingNow_.clear();
    began_.clear();
    for (const auto& [i, j] : overlapping_) {
        const PairKey key{live_[i].id, live_[j].id};
        touchingNow_.push_back(key);
        if (!std::binary_search(touching_.begin(), touching_.end(), key)) began_.emplace_back(i, j);
    }
    // Ids grow with the registration order, so the pairs come out sorted.
    touching_.swap(touchingNow_);

    // Colliders a callback makes sign in to colliders_ only: the step's own lists stay as they are.
    for (const auto& [i, j] : began_) {
        if (Deliver(live_[i], live_[j])) continue;
        // Cut short: the pair may begin again once both are back in play.
        const PairKey key{live_[i].id, live_[j].id};
        touching_.erase(std::lower_bound(touching_.begin(), touching_.end(), key));
    }
    stepping_ = false;
}

// Room for twice the colliders and bodies signed in, a pair for each, so that neither a ride's
// first contacts nor the few colliders an effect brings make the step's lists grow in the middle
// of a ride. Never while a step uses them: a contact callback that makes colliders would move
// them under the contacts being delivered.
void Physics::MakeRoom() {
    auto fit = [](auto& list, std::size_t needed) {
        if (list.capacity() < needed) list.reserve(2 * needed);
    };
    const std::size_t colliders = colliders_.size();
    fit(live_, colliders);
    fit(bodySpheres_, colliders);
    fit(bodyBoxes_, colliders);
    fit(testing_, colliders);
    fit(tests_, colliders);
    fit(lastTests_, colliders);
    fit(overlapping_, colliders);
    fit(began_, colliders);
    fit(touching_, colliders);
    fit(touchingNow_, colliders);
    fit(moves_, bodies_.size());
    broadPhase_.Reserve(colliders);
}

void Physics::MoveBodies(float dt) {
    std::erase_if(bodies_, [](const BodyEntry& e) { return e.owner.expired(); });
    solver_.Step(gravity, dt);
    moves_.clear();
    for (const BodyEntry& entry : bodies_) {
        Rigidbody* body = entry.body;
        if (!body->isActiveAndEnabled() || solver_.Moved(*body)) continue;
        if (auto pose = body->Integrate(gravity, dt))
            moves_.push_back({body, Depth(body->transform()), moves_.size(), *pose});
    }
    // Parents first, so that every body ends at its own world pose whatever its ancestors did.
    std::sort(moves_.begin(), moves_.end(),
              [](const Move& a, const Move& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
    for (const Move& m : moves_) {
        Transform& t = m.body->transform();
        // A body at rest keeps its transform as it is, not as a round trip through its parent's.
        if (t.position() != m.pose.position || t.rotation() != m.pose.rotation)
            t.SetPositionAndRotation(m.pose.position, m.pose.rotation);
    }
}

void Physics::GatherCandidates() {
    std::erase_if(colliders_, [](const ColliderEntry& e) { return e.owner.expired(); });
    // The bodies change only with the hierarchy: most steps keep them.
    if (bodiesVersion_ != engine_.hierarchyVersion()) {
        for (ColliderEntry& entry : colliders_) entry.body = entry.collider->attachedRigidbody();
        bodiesVersion_ = engine_.hierarchyVersion();
    }
    bodySpheres_.clear();
    bodyBoxes_.clear();
    for (const ColliderEntry& entry : colliders_) {
        if (!entry.body || !entry.collider->isActiveAndEnabled()) continue;
        const WorldShape shape = entry.collider->worldShape();
        const float reach = shape.boundingRadius * (1.0f + kReachSlack) + kReachSlack * LargestAbs(shape.center);
        const BodyBox own{shape.center - reach, shape.center + reach};
        auto box = std::find_if(bodyBoxes_.begin(), bodyBoxes_.end(), [&](const BodyBox& b) {
            return LargestAbs(glm::max(b.hi, own.hi) - glm::min(b.lo, own.lo)) <= kBodyBoxSize;
        });
        if (box == bodyBoxes_.end()) {
            box = bodyBoxes_.insert(bodyBoxes_.end(), own);
        } else {
            box->lo = glm::min(box->lo, own.lo);
            box->hi = glm::max(box->hi, own.hi);
        }
        bodySpheres_.push_back(
            {shape.center, shape.boundingRadius, static_cast<std::size_t>(box - bodyBoxes_.begin())});
    }
    live_.clear();
    // The colliders of one moving part follow one another and their reaches share its known
    // origin: a reach no wider than one found far, about the same origin, is far too.
    std::optional<Collider::Reach> farReach;
    for (const ColliderEntry& entry : colliders_) {
        Collider* collider = entry.collider;
        if (!collider->isActiveAndEnabled()) continue;
        // Only a pair with a body can touch. A collider whose shape is at hand is told far by the
        // shape's bounding sphere; one under a moving part by its reach, so that its shape is
        // made only when it may touch.
        const bool poseKnown = collider->transform().worldPoseKnown();
        if (!entry.body && !poseKnown) {
            const Collider::Reach reach = collider->worldReach();
            if (farReach && SameBits(reach.center, farReach->center) && reach.radius <= farReach->radius) continue;
            if (FarFromEveryBody(reach.center, reach.radius)) {
                farReach = reach;
                continue;
            }
        }
        const WorldShape shape = collider->worldShape();
        if (!entry.body && poseKnown && FarFromEveryBody(shape.center, shape.boundingRadius)) continue;
        live_.push_back({collider, entry.body, entry.id, shape, collider->worldShapeVersion()});
    }
}

// Not a number, as from an infinite position, is never far. A smaller radius about the same centre
// is never nearer: every figure below grows with it.
bool Physics::FarFromEveryBody(Vector3 center, float radius) const {
    const float slackReach = radius * (1.0f + kReachSlack);
    for (std::size_t box = 0; box < bodyBoxes_.size(); ++box) {
        const Vector3 d = center - glm::clamp(center, bodyBoxes_[box].lo, bodyBoxes_[box].hi);
        if (glm::dot(d, d) > slackReach * slackReach) continue;
        for (const BodySphere& sphere : bodySpheres_) {
            if (sphere.box != box) continue;
            const Vector3 e = sphere.center - center;
            const float apart = (radius + sphere.radius) * (1.0f + kReachSlack);
            if (!(glm::dot(e, e) > apart * apart)) return false;
        }
    }
    return true;
}

void Physics::FindOverlaps() {
    broadPhase_.Clear();
    for (const Candidate& c : live_)
        broadPhase_.Add(c.shape.center, c.shape.boundingRadius, c.body != nullptr, c.collider->isTrigger);
    testing_.clear();
    for (const auto& [older, newer] : broadPhase_.FindPairs())
        if (CanTouch(live_[older], live_[newer])) testing_.emplace_back(older, newer);
    // live_ is in registration order, as the ids are: the pairs come out sorted by key too.
    std::sort(testing_.begin(), testing_.end());
    overlapping_.clear();
    tests_.clear();
    auto last = lastTests_.cbegin();
    for (const auto& [older, newer] : testing_) {
        const Candidate& a = live_[older];
        const Candidate& b = live_[newer];
        ExactTest test{{a.id, b.id}, {a.shapeVersion, b.shapeVersion}, false};
        last = std::lower_bound(last, lastTests_.cend(), test.key,
                                [](const ExactTest& t, const PairKey& key) { return t.key < key; });
        const bool kept =
            last != lastTests_.cend() && last->key == test.key && last->shapeVersions == test.shapeVersions;
        test.overlapping = kept ? last->overlapping : Overlaps(a.shape, b.shape);
        tests_.push_back(test);
        if (test.overlapping) overlapping_.emplace_back(older, newer);
    }
    lastTests_.swap(tests_);
}

bool Physics::CanTouch(const Candidate& a, const Candidate& b) {
    if (!a.collider->isTrigger && !b.collider->isTrigger) return false;
    if (!a.body && !b.body) return false;
    return a.body != b.body;  // the colliders of one body never touch each other
}

bool Physics::Deliver(const Candidate& a, const Candidate& b) {
    // What the callbacks may destroy stays alive until they are all done (it is only marked).
    GameObject* bodyObjects[2] = {nullptr, nullptr};
    std::shared_ptr<Object> keep[6];
    for (int side = 0; side < 2; ++side) {
        const Candidate& c = side == 0 ? a : b;
        keep[3 * side] = Owning(*c.collider);
        keep[3 * side + 1] = Owning(c.collider->gameObject());
        if (c.body && &c.body->gameObject() != &c.collider->gameObject()) {
            bodyObjects[side] = &c.body->gameObject();
            keep[3 * side + 2] = Owning(*bodyObjects[side]);
        }
    }
    auto inPlay = [&] { return a.collider->isActiveAndEnabled() && b.collider->isActiveAndEnabled(); };
    for (int side = 0; side < 2; ++side) {
        const Candidate& self = side == 0 ? a : b;
        Collider& other = *(side == 0 ? b : a).collider;
        for (GameObject* target : {&self.collider->gameObject(), bodyObjects[side]}) {
            if (!target) continue;
            const auto components = target->components();  // a callback may add components
            for (const auto& component : components) {
                if (!inPlay()) return false;
                if (component->isActiveAndEnabled()) component->OnTriggerEnter(other);
            }
        }
    }
    return true;
}

}  // namespace engine
