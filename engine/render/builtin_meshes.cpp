#include "engine/render/builtin_meshes.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A square of side 1 centred at `centre`, facing `normal`; `up` is its up as seen from the front.
void AddSquare(Mesh& mesh, Vector3 centre, Vector3 normal, Vector3 up) {
    // Left-handed: the viewer's right is up x forward, and the viewer looks along -normal.
    const Vector3 right = glm::cross(up, -normal);
    const auto first = static_cast<int32_t>(mesh.vertices.size());
    const Vector3 corners[] = {centre + 0.5f * (-right - up), centre + 0.5f * (-right + up),
                               centre + 0.5f * (right + up), centre + 0.5f * (right - up)};
    const Vector2 uvs[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(uvs[i]);
    }
    // Lower left, upper left, upper right: clockwise from the front.
    for (int32_t i : {0, 1, 2, 0, 2, 3}) mesh.triangles.push_back(first + i);
}

std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    const Vector3 y{0.0f, 1.0f, 0.0f};
    const Vector3 z{0.0f, 0.0f, 1.0f};
    for (Vector3 normal : {Vector3{0, 0, -1}, Vector3{0, 0, 1}, Vector3{-1, 0, 0}, Vector3{1, 0, 0}})
        AddSquare(*mesh, 0.5f * normal, normal, y);
    AddSquare(*mesh, {0.0f, 0.5f, 0.0f}, y, z);
    AddSquare(*mesh, {0.0f, -0.5f, 0.0f}, -y, -z);
    return mesh;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    AddSquare(*mesh, Vector3{0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    return mesh;
}

std::shared_ptr<Mesh> MakeSphere() {
    constexpr int kRings = 16;     // from pole to pole
    constexpr int kSegments = 24;  // around; the seam's vertices are doubled for the texture
    constexpr float kRadius = 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    for (int ring = 0; ring <= kRings; ++ring) {
        const float theta = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
            const Vector3 normal{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            mesh->vertices.push_back(kRadius * normal);
            mesh->normals.push_back(normal);
            mesh->uv.push_back({static_cast<float>(segment) / kSegments, 1.0f - static_cast<float>(ring) / kRings});
        }
    }
    auto at = [](int ring, int segment) { return static_cast<int32_t>(ring * (kSegments + 1) + segment); };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const int32_t upperLeft = at(ring, segment), upperRight = at(ring, segment + 1);
            const int32_t lowerLeft = at(ring + 1, segment), lowerRight = at(ring + 1, segment + 1);
            // At a pole one edge of the cell is a point, so one triangle covers it.
            if (ring > 0) mesh->triangles.insert(mesh->triangles.end(), {upperLeft, upperRight, lowerRight});
            if (ring < kRings - 1) mesh->triangles.insert(mesh->triangles.end(), {upperLeft, lowerRight, lowerLeft});
        }
    }
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name) {
    if (name == "Cube") return MakeCube();
    if (name == "Quad") return MakeQuad();
    if (name == "Sphere") return MakeSphere();
    return nullptr;
}

}  // namespace engine
