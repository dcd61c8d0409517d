#pragma once
// What solid bodies rest on: the world's surface under a point. A scene has at most one in play,
// the most recently created active one; without one, bodies fall for ever.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The surface near a point, flat enough to stand for it over a body's size.
struct SurfacePlane {
    Vector3 point{0.0f};
    Vector3 normal = kUp;  // unit, pointing out of the ground
};

class Ground : public Component {
public:
    static void Describe(TypeBuilder<Ground>& b);

    void Awake() override;

    // The surface that a body at `point` falls onto or lies on.
    [[nodiscard]] virtual SurfacePlane SurfaceUnder(Vector3 point) const = 0;

protected:
    // Only its kinds are components of their own.
    Ground() = default;
};

// A level plane at a height: the simplest ground, and the one a scene can place by itself.
class GroundPlane : public Ground {
public:
    static void Describe(TypeBuilder<GroundPlane>& b);

    float height = 0.0f;

    [[nodiscard]] SurfacePlane SurfaceUnder(Vector3 point) const override;
};

}  // namespace engine
