#pragma once
// Editor-only drawing: what OnDrawGizmos asked for, kept for a front-end that shows it.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Gizmos {
public:
    struct Sphere {
        Vector3 center;
        float radius;
        Color color;
    };

    Color color;
    void DrawSphere(Vector3 center, float radius) { spheres_.push_back({center, radius, color}); }

    void Clear() {
        spheres_.clear();
        color = Color{};
    }
    [[nodiscard]] const std::vector<Sphere>& spheres() const { return spheres_; }

private:
    std::vector<Sphere> spheres_;
};

}  // namespace engine
