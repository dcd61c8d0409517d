/*
 * Finds the place on a path nearest to a point by projecting the point onto the path's segments,
 * using vertex distances summed once beforehand.
 */
#include "tools/validate_content/path_probe.h"

#include <limits>

namespace tools::validate {

// Only a reference to the path is kept, so the path must outlive the probe.
PathProbe::PathProbe(const platform::bezier::VertexPath& path) : path_(path) {
    distances_.reserve(path.NumPoints());
    float along = 0.0f;
    for (std::size_t i = 0; i < path.NumPoints(); ++i) {
        if (i > 0) along += engine::Distance(path.GetPoint(i - 1), path.GetPoint(i));
        distances_.push_back(along);
    }
}

// A path with fewer than two points has no segment and gives distance 0 with an infinite offset.
PathPlace PathProbe::Locate(engine::Vector3 point) const {
    PathPlace best{0.0f, std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i + 1 < path_.NumPoints(); ++i) {
        const engine::Vector3 a = path_.GetPoint(i);
        const engine::Vector3 ab = path_.GetPoint(i + 1) - a;
        const float lengthSquared = glm::dot(ab, ab);
        // Clamping keeps the foot point within the segment, and a zero-length segment uses its
        // start.
        const float f = lengthSquared > 0.0f ? engine::Clamp01(glm::dot(point - a, ab) / lengthSquared) : 0.0f;
        const float offset = engine::Distance(point, a + ab * f);
        // A segment starting at 10, 4 long, with f = 0.25 gives 11. On a tie the earlier segment
        // stays.
        if (offset < best.offset) best = {distances_[i] + f * std::sqrt(lengthSquared), offset};
    }
    return best;
}

engine::WorldShape RiderShape::At(const platform::bezier::VertexPath& path, float distance) const {
    const float yaw = engine::EulerAngles(path.GetRotationAtDistance(distance)).y;
    const engine::Quaternion rotation = engine::Euler({0.0f, yaw, 0.0f});
    engine::WorldShape shape;
    shape.kind = engine::WorldShape::Kind::Box;
    shape.center = path.GetPointAtDistance(distance) + engine::Vector3{0.0f, lift, 0.0f} + engine::Rotate(rotation, center);
    shape.rotation = rotation;
    shape.halfExtents = size * 0.5f;
    shape.boundingRadius = glm::length(shape.halfExtents);
    return shape;
}

}  // namespace tools::validate
