#include "engine/render/mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        auto a = static_cast<std::size_t>(triangles[t]);
        auto b = static_cast<std::size_t>(triangles[t + 1]);
        auto c = static_cast<std::size_t>(triangles[t + 2]);
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // In this left-handed world the plain cross product of a triangle that turns clockwise
        // seen from the front points to the front.
        Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vector3(0.0f);
    }
}

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    normals.clear();
    uv.clear();
}

}  // namespace engine
