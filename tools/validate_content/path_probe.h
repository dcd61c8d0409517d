#pragma once
// Where things stand relative to a level's main path: the nearest point of the path's polyline,
// its distance along the path, and how far off the path the thing is.

#include <vector>

#include "engine/physics/collider.h"
#include "engine/core/math.h"
#include "platform/bezier/vertex_path.h"

namespace tools::validate {

struct PathPlace {
    float distance = 0.0f;  // along the path to the nearest point
    float offset = 0.0f;    // straight-line distance from that point
};

class PathProbe {
public:
    explicit PathProbe(const platform::bezier::VertexPath& path);

    [[nodiscard]] PathPlace Locate(engine::Vector3 point) const;
    [[nodiscard]] float length() const { return path_.length(); }
    [[nodiscard]] const platform::bezier::VertexPath& path() const { return path_; }

private:
    const platform::bezier::VertexPath& path_;
    std::vector<float> distances_;  // along the path at each vertex
};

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
