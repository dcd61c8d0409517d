/*
 * Extracts normalised clip planes from a matrix and tests spheres against them.
 */
#include "app/render/frustum.h"

namespace render {

Frustum::Frustum(const engine::Matrix4& toClip) {
    const engine::Matrix4 m = glm::transpose(toClip);  // rows of the clip transform
    // Each clip inequality gives one plane: -w <= x becomes row 3 + row 0 >= 0.
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // With unit normals the plane value is a distance, comparable with a radius.
    for (engine::Vector4& p : planes_) p /= glm::length(engine::Vector3(p));
}

bool Frustum::Sees(engine::Vector3 centre, float radius) const {
    // A sphere near a corner may pass though it lies outside.
    for (const engine::Vector4& p : planes_)
        if (glm::dot(engine::Vector3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace render
