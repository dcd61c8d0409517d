#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

std::shared_ptr<GameObject> Owning(GameObject& object) {
    return std::static_pointer_cast<GameObject>(object.shared_from_this());
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

// A collider in play this step. The owning pointers keep everything a callback may destroy
// alive until the step is over (a destroyed object is marked, and freed later).
struct Physics::Candidate {
    std::shared_ptr<Collider> collider;
    std::shared_ptr<GameObject> object;
    std::shared_ptr<GameObject> bodyObject;  // set when the body sits on an ancestor
    const Rigidbody* body = nullptr;
    uint64_t id = 0;
    WorldShape shape;
};

void Physics::Register(Collider& collider) { colliders_.push_back({RefTo(&collider).weak(), nextColliderId_++}); }

void Physics::Register(Rigidbody& body) { bodies_.push_back(RefTo(&body).weak()); }

void Physics::Step(float dt) {
    MoveBodies(dt);

    const std::vector<Candidate> live = CountingColliders();
    std::vector<PairKey> touching;
    std::vector<std::pair<std::size_t, std::size_t>> began;
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            if (!CanTouch(live[i], live[j]) || !Overlaps(live[i].shape, live[j].shape)) continue;
            const PairKey key{live[i].id, live[j].id};
            touching.push_back(key);
            if (!std::binary_search(touching_.begin(), touching_.end(), key)) began.emplace_back(i, j);
        }
    // Ids grow with the registration order, so the pairs come out sorted.
    touching_ = std::move(touching);

    for (auto [i, j] : began) {
        if (Deliver(live[i], live[j])) continue;
        // Cut short: the pair may begin again once both are back in play.
        const PairKey key{live[i].id, live[j].id};
        touching_.erase(std::lower_bound(touching_.begin(), touching_.end(), key));
    }
}

void Physics::MoveBodies(float dt) {
    std::erase_if(bodies_, [](const auto& body) { return body.expired(); });
    solver_.Step(bodies_, gravity, dt);
    struct Move {
        Rigidbody* body;
        int depth;
        Rigidbody::Pose pose;
    };
    std::vector<Move> moves;
    for (const auto& weak : bodies_) {
        Rigidbody* body = weak.lock().get();  // nothing is freed during the step
        if (!body->isActiveAndEnabled() || solver_.Moved(*body)) continue;
        if (auto pose = body->Integrate(gravity, dt)) moves.push_back({body, Depth(body->transform()), *pose});
    }
    // Parents first, so that every body ends at its own world pose whatever its ancestors did.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.depth < b.depth; });
    for (const Move& m : moves) m.body->transform().SetPositionAndRotation(m.pose.position, m.pose.rotation);
}

std::vector<Physics::Candidate> Physics::CountingColliders() {
    std::erase_if(colliders_, [](const ColliderEntry& e) { return e.collider.expired(); });
    std::vector<Candidate> live;
    live.reserve(colliders_.size());
    for (const ColliderEntry& entry : colliders_) {
        auto collider = entry.collider.lock();
        if (!collider->isActiveAndEnabled()) continue;
        Candidate c{collider, Owning(collider->gameObject()), nullptr, collider->attachedRigidbody(), entry.id,
                    collider->worldShape()};
        if (c.body && &c.body->gameObject() != c.object.get()) c.bodyObject = Owning(c.body->gameObject());
        live.push_back(std::move(c));
    }
    return live;
}

bool Physics::CanTouch(const Candidate& a, const Candidate& b) {
    if (!a.collider->isTrigger && !b.collider->isTrigger) return false;
    if (!a.body && !b.body) return false;
    return a.body != b.body;  // the colliders of one body never touch each other
}

bool Physics::Deliver(const Candidate& a, const Candidate& b) {
    auto inPlay = [&] { return a.collider->isActiveAndEnabled() && b.collider->isActiveAndEnabled(); };
    for (const Candidate* self : {&a, &b}) {
        Collider& other = *(self == &a ? b : a).collider;
        for (GameObject* target : {self->object.get(), self->bodyObject.get()}) {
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
