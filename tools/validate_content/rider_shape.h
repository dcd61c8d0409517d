#pragma once
// The skater as the validator rides him along a level's main path.

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "platform/bezier/vertex_path.h"

namespace tools::validate {

// The skater's collider as the runner carries it: his origin pinned `lift` above the path,
// turned to the path's heading, the box `center` and `size` in his own space.
struct RiderShape {
    float lift = 0.35f;
    float speed = 8.0f;
    engine::Vector3 center{0.0f, 0.45f, 0.0f};
    engine::Vector3 size{0.6f, 1.5f, 0.8f};

    [[nodiscard]] engine::WorldShape At(const platform::bezier::VertexPath& path, float distance) const;
};

}  // namespace tools::validate
