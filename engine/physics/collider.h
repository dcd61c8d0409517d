#pragma once
// Volumes the physics step tests for trigger contacts. A contact needs a trigger on one side and
// a rigid body on either object or one of its ancestors; it reaches the components of both
// colliders' objects (and of the body's object when the body sits on an ancestor).

#include <algorithm>
#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Rigidbody;

// A collider in world space.
struct WorldShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // box only
    Vector3 halfExtents{0.0f};                    // box only
    float boundingRadius = 0.0f;                  // the sphere's radius; for a box, its corners'
};

// Touching counts as overlapping.
[[nodiscard]] bool Overlaps(const WorldShape& a, const WorldShape& b);

class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& b);

    bool isTrigger = false;
    Vector3 center{0.0f};  // in the object's local space

    void Awake() override;

    // The body on this object or its nearest ancestor that has one.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    [[nodiscard]] virtual WorldShape worldShape() const = 0;
    // Changes whenever worldShape gives another shape than the last time (it counts the shapes
    // made), so that what is worked out from the shape can be kept until then.
    [[nodiscard]] uint64_t worldShapeVersion() const { return shapeCache_.made; }

    // A sphere sure to hold the bounding sphere of worldShape(), rounding included, worked out
    // without any world pose: from the local positions and scales up to the nearest transform
    // whose world pose is at hand, whatever the turns on the way stand at. Far cheaper than the
    // shape of a collider under a moving part, and as good to tell that it is far from something.
    // A part that only turns keeps its reach: it is worked out again only when a position or a
    // scale on the way, the known pose or the collider's own size changes.
    struct Reach {
        Vector3 center;
        float radius;
    };
    [[nodiscard]] Reach worldReach() const {
        const Transform* known = &transform();
        uint64_t placeVersion = 0;
        for (; known && !known->worldPoseKnown(); known = known->parent())
            placeVersion = std::max(placeVersion, known->placeVersion());
        return reachCache_.Holds(known, placeVersion, center, shapeSize()) ? reachCache_.reach
                                                                           : MakeReach(known, placeVersion);
    }

protected:
    // Only its kinds are components of their own.
    Collider() = default;

    // The bounding radius in the object's own units, before any scale.
    [[nodiscard]] virtual float localReach() const = 0;
    // What a kind's own size is made of, as the caches keep it: equal sizes give equal shapes.
    [[nodiscard]] virtual Vector3 shapeSize() const = 0;

    // The world shape as last made, with what it was made from: a kind's own size goes in `size`.
    struct ShapeCache {
        uint64_t worldVersion = 0;  // of the transform; none is 0
        Vector3 center{0.0f};
        Vector3 size{0.0f};
        WorldShape shape;
        uint64_t made = 0;

        [[nodiscard]] bool Holds(uint64_t version, Vector3 c, Vector3 s) const {
            return worldVersion == version && center == c && size == s;
        }
        void Keep(uint64_t version, Vector3 c, Vector3 s, const WorldShape& fresh) {
            worldVersion = version;
            center = c;
            size = s;
            shape = fresh;
            ++made;
        }
    };
    mutable ShapeCache shapeCache_;

private:
    // What a reach takes from the world pose of the transform it is worked out up to.
    struct KnownPose {
        Vector3 origin{0.0f};
        float turnStretch = 1.0f;  // the most the pose's matrix lengthens a distance
        float lossy = 1.0f;        // the largest axis of its lossy scale
    };
    // The reach as last worked out, with what it was worked out from.
    struct ReachCache {
        bool made = false;
        const Transform* known = nullptr;
        uint64_t knownVersion = 0;  // of the known transform's world pose
        uint64_t placeVersion = 0;  // the latest of the chain's below it
        Vector3 center{0.0f};
        Vector3 size{0.0f};
        KnownPose pose;
        uint64_t poseHierarchy = 0;  // the engine's hierarchy version when the pose was taken
        Reach reach{};

        [[nodiscard]] bool Holds(const Transform* k, uint64_t place, Vector3 c, Vector3 s) const {
            return made && known == k && placeVersion == place && center == c && size == s &&
                   knownVersion == (k ? k->worldVersion() : 0);
        }
    };
    mutable ReachCache reachCache_;

    [[nodiscard]] Reach MakeReach(const Transform* known, uint64_t placeVersion) const;
    [[nodiscard]] static KnownPose KnownPoseOf(const Transform* known);

    // The answer of attachedRigidbody, good while the engine's hierarchy version stays the same.
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyVersion_ = 0;
};

// An oriented box: the object's world rotation, sized by its lossy scale. Under a rotated parent
// with a non-uniform scale the true shape is skewed; the box is the usual approximation of it.
class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& b);

    Vector3 size{1.0f};

    [[nodiscard]] WorldShape worldShape() const override;

protected:
    [[nodiscard]] float localReach() const override;
    [[nodiscard]] Vector3 shapeSize() const override { return size; }
};

// Scaled by the largest of the object's lossy scale axes, so it stays a sphere.
class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& b);

    float radius = 0.5f;

    [[nodiscard]] WorldShape worldShape() const override;

protected:
    [[nodiscard]] float localReach() const override;
    [[nodiscard]] Vector3 shapeSize() const override { return Vector3{radius}; }
};

}  // namespace engine
