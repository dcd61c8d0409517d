/*
 * Keeps each object's pose relative to its parent and works out the world pose from it on demand.
 * The local setters store a value, raise version numbers and mark the world poses of the whole
 * subtree stale; the next world getter climbs to the nearest ancestor that is still fresh and
 * derives downwards from there. World-space setters convert through the parent and end in the
 * local setters. The rest edits the tree, where the owning pointer of an object sits in its
 * parent's child list or, for a root, with the engine.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

const Transform::WorldPose& Transform::Derive() const {
    if (parent_) {
        // World() freshens a stale parent first, so a fresh pose never sits below a stale one.
        // WorldChanged relies on this when it stops early.
        const WorldPose& above = parent_->World();
        world_.matrix = ComposeTRS(above.matrix, localPosition_, localRotation_, localScale_);
        // Normalised at each level, so that rounding does not build up down a deep chain.
        world_.rotation = glm::normalize(above.rotation * localRotation_);
        world_.scale = above.scale * localScale_;
    } else {
        world_.matrix = TRS(localPosition_, localRotation_, localScale_);
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    ++world_.version;
    worldStale_ = false;
    return world_;
}

void Transform::WorldChanged() {
    if (worldStale_) return;
    worldStale_ = true;
    for (const auto& child : children_) child->transform().WorldChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++localVersion_;
    placeVersion_ = owner_.engine().NextPlaceVersion();
    WorldChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    ++localVersion_;
    WorldChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++localVersion_;
    placeVersion_ = owner_.engine().NextPlaceVersion();
    WorldChanged();
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Needs only the parent's pose, so this transform's own may stay stale.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return World().rotation; }

void Transform::SetRotation(Quaternion world) {
    // World is parent times local, so the parent's turn is taken off on the left: 120 degrees in
    // the world under a parent at 90 about the same axis leaves 30.
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(Vector3 local) const { return engine::TransformPoint(World().matrix, local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return engine::TransformPoint(worldToLocalMatrix(), world);
}

Vector3 Transform::TransformDirection(Vector3 local) const { return engine::Rotate(rotation(), local); }

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 direction = target - position();
    // A target within about 1e-6 units gives no usable direction; the rotation then stays as it
    // is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(Quaternion turn, Space space) {
    // A turn multiplied on the right acts about the object's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * turn));
    else
        SetRotation(glm::normalize(turn * rotation()));
}

void Transform::Translate(Vector3 delta, Space space) {
    // TransformDirection only turns the delta, so a scaled object still moves by the full
    // distance.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Transform& Transform::GetChild(std::size_t index) const { return children_.at(index)->transform(); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        // Siblings may share a name: for "a/b", when the first "a" has no "b" below it, the search
        // goes on to the next "a".
        if (child->destroyPending() || child->name() != head) continue;
        if (slash == std::string_view::npos) return &child->transform();
        if (Transform* found = child->transform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : owner_.engine().roots();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &owner_) return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &owner_; });
    auto owned = std::move(*it);
    siblings.erase(it);
    // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C, and an
    // index past the end puts it last.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), std::move(owned));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || (parent && parent->IsChildOf(*this))) return;
    // Taken before the parent changes, since afterwards these getters would answer from the new
    // one.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    std::shared_ptr<GameObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &owner_; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = owner_.engine().ReleaseRoot(owner_);
    }
    parent_ = parent;
    placeVersion_ = owner_.engine().NextPlaceVersion();
    WorldChanged();
    owner_.engine().HierarchyChanged();
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        owner_.engine().AdoptRoot(std::move(owned));

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        // Divided per axis: a world scale of 6 under a parent of 2 becomes a local 3.
        SetLocalScale(worldScale / parentScale);
    }

    // Moved under a dying parent, it dies with it like the parent's other children.
    if (parent && parent->gameObject().destroyPending()) owner_.engine().Destroy(owner_);

    // Compared across the update, so the engine is told only when the state really flips.
    bool wasActive = owner_.activeInHierarchy();
    owner_.UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
    if (wasActive != owner_.activeInHierarchy()) {
        if (owner_.activeInHierarchy())
            owner_.engine().OnActivated(owner_);
        else
            owner_.engine().OnDeactivated(owner_);
    }
}

Ref<Transform> RefTo(Transform* transform) {
    if (!transform) return {};
    auto owner = std::static_pointer_cast<GameObject>(transform->gameObject().shared_from_this());
    // The aliasing constructor points at the transform but shares the game object's count, so the
    // weak pointer expires together with the object.
    return Ref<Transform>(std::weak_ptr<Transform>(std::shared_ptr<Transform>(owner, transform)));
}

}  // namespace engine
