#pragma once
// What a camera (or the sun's map) can see: the six planes of a clip-space transform, for
// leaving out meshes whose bounding sphere lies wholly outside them.

#include <array>

#include "engine/core/math.h"

namespace render {

class Frustum {
public:
    explicit Frustum(const engine::Matrix4& toClip);
    [[nodiscard]] bool Sees(engine::Vector3 centre, float radius) const;

private:
    std::array<engine::Vector4, 6> planes_;  // inside where dot(plane, (p, 1)) >= 0
};

}  // namespace render
