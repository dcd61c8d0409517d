#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return owner_; }

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    [[nodiscard]] Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }

    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
    [[nodiscard]] Vector3 lossyScale() const { return World().scale; }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    [[nodiscard]] Vector3 forward() const { return engine::Rotate(rotation(), kForward); }
    [[nodiscard]] Vector3 right() const { return engine::Rotate(rotation(), kRight); }
    [[nodiscard]] Vector3 up() const { return engine::Rotate(rotation(), kUp); }

    [[nodiscard]] Matrix4 localToWorldMatrix() const { return World().matrix; }
    // Changes whenever the world pose does, so that what is made from it can be kept until then.
    [[nodiscard]] uint64_t worldVersion() const { return World().version; }
    // Whether the world pose is at hand, or would be worked out afresh by the next world getter.
    [[nodiscard]] bool worldPoseKnown() const { return !worldStale_; }
    // Changes whenever the local position, the local scale or the parent does (not the turn), to
    // a number above every one the engine's transforms had before: one figure tells whether any
    // of a chain of transforms moved or stretched since then.
    [[nodiscard]] uint64_t placeVersion() const { return placeVersion_; }
    // Changes whenever the local position, rotation or scale is set, to whatever value: what was
    // checked against them holds while it stays.
    [[nodiscard]] uint64_t localVersion() const { return localVersion_; }
    [[nodiscard]] Matrix4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const;

    void LookAt(Vector3 target, Vector3 worldUp = kUp);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self) { Rotate(Euler(eulerDegrees), space); }
    void Rotate(Quaternion turn, Space space = Space::Self);
    void Translate(Vector3 delta, Space space = Space::Self);

    // Hierarchy. The parent owns its children; a root object is owned by the engine.
    [[nodiscard]] Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] Transform& GetChild(std::size_t index) const;
    [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    [[nodiscard]] Transform& root();
    // Direct child by name, or a path of names separated by '/'.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& other) const;
    [[nodiscard]] std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);

private:
    friend class GameObject;
    friend class Engine;

    // The world pose, derived from the local ones up the chain, kept until one of them changes.
    struct WorldPose {
        Matrix4 matrix{1.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        uint64_t version = 0;  // counts the times it was derived
    };
    [[nodiscard]] const WorldPose& World() const { return worldStale_ ? Derive() : world_; }
    // Works the world pose out afresh from the parent's (made first if need be) and the local values.
    [[nodiscard]] const WorldPose& Derive() const;
    // Marks this transform's world pose and those of all below it as out of date. A stale pose
    // always has stale poses below it, so the walk stops at the first one already marked.
    void WorldChanged();

    GameObject& owner_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    mutable WorldPose world_;
    mutable bool worldStale_ = true;
    uint64_t placeVersion_ = 0;
    uint64_t localVersion_ = 0;
};

// A Ref to a transform that reads missing once its game object is gone.
[[nodiscard]] Ref<Transform> RefTo(Transform* transform);

}  // namespace engine
