#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Keeps the cross-axis tests sound when two box edges are (nearly) parallel.
constexpr float kParallelSlack = 1e-6f;

// A reach's share added for the rounding of the world shape's figures and of its own: a float's
// step is some 1e-7 of a figure, and a shape is a few dozen operations deep.
constexpr float kReachSlack = 1e-4f;

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
    const Vector3 d = b.center - a.center;
    const float reach = a.boundingRadius + b.boundingRadius;
    return glm::dot(d, d) <= reach * reach;
}

bool SphereOverlapsBox(const WorldShape& sphere, const WorldShape& box) {
    const Vector3 local = glm::inverse(box.rotation) * (sphere.center - box.center);
    const Vector3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vector3 d = local - closest;
    return glm::dot(d, d) <= sphere.boundingRadius * sphere.boundingRadius;
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 axesA = glm::mat3_cast(a.rotation);
    const glm::mat3 axesB = glm::mat3_cast(b.rotation);
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    // r[i][j]: B's axis j in A's frame.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axesA[i], axesB[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, axesA[0]), glm::dot(d, axesA[1]), glm::dot(d, axesA[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    // Axis A_i x B_j.
    constexpr int kNext[3] = {1, 2, 0};
    constexpr int kAfterNext[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const int i1 = kNext[i];
        const int i2 = kAfterNext[i];
        for (int j = 0; j < 3; ++j) {
            const int j1 = kNext[j];
            const int j2 = kAfterNext[j];
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    if (!SpheresOverlap(a, b)) return false;  // the cheap reject, exact for two spheres
    using Kind = WorldShape::Kind;
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return true;
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
    return a.kind == Kind::Sphere ? SphereOverlapsBox(a, b) : SphereOverlapsBox(b, a);
}

void Collider::Describe(TypeBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void Collider::Awake() { engine().physics().Register(*this); }

Rigidbody* Collider::attachedRigidbody() const {
    const uint64_t version = engine().hierarchyVersion();
    if (bodyVersion_ != version) {
        body_ = gameObject().GetComponentInParent<Rigidbody>();
        bodyVersion_ = version;
    }
    return body_;
}

// Each step up, a turn keeps the distance from the parent's origin and a scale stretches it by at
// most its largest axis: |position + turn(scale * p)| <= |position| + largest scale * |p|.
Collider::Reach Collider::MakeReach(const Transform* known, uint64_t placeVersion) const {
    float offset = glm::length(center);  // from the origin of the transform reached
    float scale = 1.0f;                  // the largest stretch of the scales passed
    for (const Transform* t = &transform(); t != known; t = t->parent()) {
        const float stretch = LargestAbs(t->localScale());
        offset = glm::length(t->localPosition()) + stretch * offset;
        scale *= stretch;
    }
    ReachCache& cache = reachCache_;
    const uint64_t knownVersion = known ? known->worldVersion() : 0;
    // A part that moves under a known pose that stays keeps what is taken from that pose; with the
    // hierarchy as it was, the known transform is the same one, not another made where it was.
    const uint64_t hierarchy = engine().hierarchyVersion();
    if (!cache.made || cache.known != known || cache.knownVersion != knownVersion || cache.poseHierarchy != hierarchy) {
        cache.pose = KnownPoseOf(known);
        cache.poseHierarchy = hierarchy;
    }
    const KnownPose& pose = cache.pose;
    const float radius = pose.turnStretch * offset + pose.lossy * scale * localReach();
    cache.made = true;
    cache.known = known;
    cache.knownVersion = knownVersion;
    cache.placeVersion = placeVersion;
    cache.center = center;
    cache.size = shapeSize();
    cache.reach = {pose.origin, radius + kReachSlack * (radius + LargestAbs(pose.origin))};
    return cache.reach;
}

Collider::KnownPose Collider::KnownPoseOf(const Transform* known) {
    if (!known) return {};
    const Matrix4& m = known->localToWorldMatrix();
    const Vector3 x(m[0]), y(m[1]), z(m[2]);
    return {Vector3(m[3]), std::sqrt(glm::dot(x, x) + glm::dot(y, y) + glm::dot(z, z)),
            LargestAbs(known->lossyScale())};
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& b) { b.Base<Collider>().Field("size", &BoxCollider::size); }

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    const uint64_t version = t.worldVersion();
    if (shapeCache_.Holds(version, center, size)) return shapeCache_.shape;
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = t.TransformPoint(center);
    shape.rotation = t.rotation();
    shape.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    shape.boundingRadius = glm::length(shape.halfExtents);
    shapeCache_.Keep(version, center, size, shape);
    return shape;
}

float BoxCollider::localReach() const { return glm::length(size * 0.5f); }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& b) {
    b.Base<Collider>().Field("radius", &SphereCollider::radius);
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const uint64_t version = t.worldVersion();
    const Vector3 size{radius};
    if (shapeCache_.Holds(version, center, size)) return shapeCache_.shape;
    const Vector3 scale = glm::abs(t.lossyScale());
    WorldShape shape;
    shape.kind = WorldShape::Kind::Sphere;
    shape.center = t.TransformPoint(center);
    shape.boundingRadius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    shapeCache_.Keep(version, center, size, shape);
    return shape;
}

float SphereCollider::localReach() const { return std::abs(radius); }

GK_REGISTER_COMPONENT(Collider);
GK_REGISTER_COMPONENT(BoxCollider);
GK_REGISTER_COMPONENT(SphereCollider);

}  // namespace engine
