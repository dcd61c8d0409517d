/*
 * Builds low-poly shapes and writes them as mesh JSON. Each shape lists its rings, mostly with
 * AddCap; Sweep joins neighbouring rings into a skin, and ToJson moves the vertices into place,
 * works out the normals and writes the lists. The order of the rings matters, because Sweep's
 * winding and texture rows follow it.
 */
#include "tools/skater_gen/shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace tools::skater_gen {
namespace {

using level_gen::Num;
using level_gen::Vec;

constexpr int kSegments = 12;
constexpr double kPi = std::numbers::pi;

// A band of the shape: its height on the axis and its radii across it.
struct Ring {
    double y;
    double radiusX;
    double radiusZ;
};

struct MeshData {
    std::vector<glm::dvec3> vertices;
    std::vector<glm::dvec2> uv;
    std::vector<int> triangles;
};

// Rings from top to bottom, swept round the y axis; triangles clockwise seen from outside.
MeshData Sweep(const std::vector<Ring>& rings) {
    MeshData mesh;
    for (std::size_t i = 0; i < rings.size(); ++i)
        for (int j = 0; j <= kSegments; ++j) {
            // j runs to kSegments inclusive, so a ring has 13 vertices and the last repeats the
            // first one's place with u = 1 instead of 0. Sharing one vertex would squeeze the
            // whole texture backwards into the last segment.
            const double angle = 2.0 * kPi * j / kSegments;
            mesh.vertices.push_back(
                {rings[i].radiusX * std::cos(angle), rings[i].y, rings[i].radiusZ * std::sin(angle)});
            mesh.uv.push_back({static_cast<double>(j) / kSegments, 1.0 - static_cast<double>(i) / (rings.size() - 1)});
        }
    const int stride = kSegments + 1;
    for (int i = 0; i + 1 < static_cast<int>(rings.size()); ++i)
        for (int j = 0; j < kSegments; ++j) {
            // Corners of one quad, c and d on the ring after that of a and b. The first quad has
            // 0, 1, 13, 14 and gives the triangles 0 1 13 and 1 14 13.
            const int a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, c, b, d, c});
        }
    return mesh;
}

// Smooth normals that also join the seam and the poles, where vertices repeat for the texture.
std::vector<glm::dvec3> Normals(const MeshData& mesh) {
    auto key = [](glm::dvec3 p) {
        return std::tuple{std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5)};
    };
    std::map<std::tuple<long, long, long>, glm::dvec3> sums;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const glm::dvec3 a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
        const glm::dvec3 b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
        const glm::dvec3 c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
        // Left at its full length, twice the triangle's area, so large faces weigh more and the
        // collapsed ones at the poles add next to nothing.
        const glm::dvec3 face = glm::cross(b - a, c - a);
        for (const glm::dvec3& p : {a, b, c}) sums[key(p)] += face;
    }
    std::vector<glm::dvec3> normals;
    for (const glm::dvec3& p : mesh.vertices) {
        const glm::dvec3 sum = sums[key(p)];
        const double length = glm::length(sum);
        normals.push_back(length > 1e-12 ? sum / length : glm::dvec3{0.0, 1.0, 0.0});
    }
    return normals;
}

Json ToJson(MeshData mesh, const std::function<glm::dvec3(glm::dvec3)>& place) {
    // Placing comes first, so that the normals are worked out from the final places, such as the
    // shoe's flattened sole.
    for (glm::dvec3& v : mesh.vertices) v = place(v);
    const std::vector<glm::dvec3> normals = Normals(mesh);
    Json vertices = Json::array(), uv = Json::array(), normalList = Json::array(), triangles = Json::array();
    for (const glm::dvec3& v : mesh.vertices) vertices.push_back(Vec(v));
    for (const glm::dvec2& t : mesh.uv) uv.push_back(Vec(t));
    for (const glm::dvec3& n : normals) normalList.push_back(Vec(n));
    for (int index : mesh.triangles) triangles.push_back(index);
    Json out;
    out["vertices"] = std::move(vertices);
    out["triangles"] = std::move(triangles);
    out["uv"] = std::move(uv);
    out["normals"] = std::move(normalList);
    return out;
}

// Half a sphere's bands, from `from` to `to` (0 is the top pole, pi the bottom one).
void AddCap(std::vector<Ring>& rings, double centreY, double radiusX, double radiusY, double radiusZ, double from,
            double to, int steps) {
    for (int k = 0; k <= steps; ++k) {
        const double phi = from + (to - from) * k / steps;
        rings.push_back({centreY + radiusY * std::cos(phi), radiusX * std::sin(phi), radiusZ * std::sin(phi)});
    }
}

}  // namespace

Json Ellipsoid(glm::dvec3 radii, glm::dvec3 centre) {
    std::vector<Ring> rings;
    AddCap(rings, 0.0, radii.x, radii.y, radii.z, 0.0, kPi, 8);
    return ToJson(Sweep(rings), [&](glm::dvec3 v) { return v + centre; });
}

Json Limb(double length, double topRadius, double bottomRadius) {
    std::vector<Ring> rings;
    AddCap(rings, 0.0, topRadius, topRadius, topRadius, 0.0, kPi / 2.0, 4);
    // The upper cap ends and the lower one starts at its widest ring, so the quads Sweep puts
    // between those two rings are the tube.
    AddCap(rings, -length, bottomRadius, bottomRadius, bottomRadius, kPi / 2.0, kPi, 4);
    return ToJson(Sweep(rings), [](glm::dvec3 v) { return v; });
}

Json Shoe(double length, double width, double height) {
    // Swept along y, then laid down with y running from the heel to the toe.
    const double half = width / 2.0;
    std::vector<Ring> rings;
    AddCap(rings, length - half, half, half, height / 2.0, 0.0, kPi / 2.0, 4);
    AddCap(rings, half, half, half, height / 2.0, kPi / 2.0, kPi, 4);
    const double heel = 0.3 * length;
    return ToJson(Sweep(rings), [&](glm::dvec3 v) {
        // With a height of 0.1, v.z runs from -0.05 to 0.05; the lower end is raised to -0.045 to
        // flatten it, then everything is lowered by 0.03, so the sole lies at -0.075 and the top
        // at 0.02.
        const double sole = -height * 0.45;
        return glm::dvec3{v.x, std::max(v.z - height * 0.3, sole - height * 0.3), v.y - heel};
    });
}

Json Dome(glm::dvec3 radii, glm::dvec3 centre) {
    std::vector<Ring> rings;
    AddCap(rings, 0.0, radii.x, radii.y, radii.z, 0.0, kPi / 2.0, 5);
    // A second ring at the same height with no radius closes the base. The rim's vertices serve
    // dome and base alike, so their normals blend the two.
    rings.push_back({0.0, 0.0, 0.0});
    return ToJson(Sweep(rings), [&](glm::dvec3 v) { return v + centre; });
}

}  // namespace tools::skater_gen
