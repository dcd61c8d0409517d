#pragma once
// A half-line: an origin and a unit direction.

#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction = kForward;

    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
