/*
 * Places the rider's collider box in the world at a given distance along the path.
 */
#include "tools/validate_content/rider_shape.h"

namespace tools::validate {

engine::WorldShape RiderShape::At(const platform::bezier::VertexPath& path, float distance) const {
    // Only the heading is kept, so the box stays upright on slopes.
    const float yaw = engine::EulerAngles(path.GetRotationAtDistance(distance)).y;
    const engine::Quaternion rotation = engine::Euler({0.0f, yaw, 0.0f});
    engine::WorldShape shape;
    shape.kind = engine::WorldShape::Kind::Box;
    shape.center =
        path.GetPointAtDistance(distance) + engine::Vector3{0.0f, lift, 0.0f} + engine::Rotate(rotation, center);
    shape.rotation = rotation;
    shape.halfExtents = size * 0.5f;
    // Half the box's diagonal: the default size gives about 0.90.
    shape.boundingRadius = glm::length(shape.halfExtents);
    return shape;
}

}  // namespace tools::validate
