/*
 * Builds meshes as a plain list of separate triangles. Box, Prism and Ball work out corners and
 * pass them to Triangle, directly or through Quad, and Triangle alone appends to the three arrays.
 * It adds one position, normal and uv per corner, so the arrays stay the same length and ToJson
 * can walk them with one index.
 */
#include "tools/scenery_gen/low_poly.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tools::scenery {

using level_gen::Json;
using level_gen::Num;

// The row comes from an integer division, and the half moves to the middle of the cell, furthest
// from the neighbouring colours. Window is slot 9: column 1, row 2, so uv (0.375, 0.625).
glm::dvec2 SlotUv(Slot slot) {
    const int i = static_cast<int>(slot);
    return {(i % kPaletteColumns + 0.5) / kPaletteColumns, (i / kPaletteColumns + 0.5) / kPaletteColumns};
}

void LowPolyMesh::Triangle(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, Slot slot, glm::dvec3 inside) {
    glm::dvec3 normal = glm::cross(b - a, c - a);
    // A triangle without area has no direction, and normalizing its zero cross product would give
    // NaN.
    if (glm::length(normal) < 1e-12) return;
    normal = glm::normalize(normal);
    // Swapping b and c along with the normal keeps the winding in step with it, so callers may
    // give corners in either order. What matters is that `inside` lies behind the face.
    if (glm::dot(normal, (a + b + c) / 3.0 - inside) < 0.0) {
        normal = -normal;
        std::swap(b, c);
    }
    for (const glm::dvec3& p : {a, b, c}) {
        vertices_.push_back(p);
        normals_.push_back(normal);
        uv_.push_back(SlotUv(slot));
    }
}

// The corners must go round the edge, since the split runs from a to c. Each half gets its own
// normal, so a bent quad shows a crease.
void LowPolyMesh::Quad(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, glm::dvec3 d, Slot slot, glm::dvec3 inside) {
    Triangle(a, b, c, slot, inside);
    Triangle(a, c, d, slot, inside);
}

void LowPolyMesh::Box(glm::dvec3 lo, glm::dvec3 hi, Slot slot) {
    const glm::dvec3 m = (lo + hi) / 2.0;
    const auto p = [&](int x, int y, int z) { return glm::dvec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
    Quad(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0), slot, m);
    Quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), slot, m);
    Quad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), slot, m);
    Quad(p(1, 0, 0), p(1, 0, 1), p(1, 1, 1), p(1, 1, 0), slot, m);
    Quad(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1), slot, m);
    Quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), slot, m);
}

// The bottom is left open, so the underside of a raised cone has no face.
void LowPolyMesh::Prism(glm::dvec3 base, double bottomRadius, double topRadius, double height, int sides, Slot slot,
                        double turn) {
    const glm::dvec3 inside = base + glm::dvec3{0.0, height / 2.0, 0.0};
    const glm::dvec3 top = base + glm::dvec3{0.0, height, 0.0};
    const auto ring = [&](double radius, double y, int i) {
        const double a = turn + 2.0 * std::numbers::pi * i / sides;
        return base + glm::dvec3{radius * std::cos(a), y, radius * std::sin(a)};
    };
    for (int i = 0; i < sides; ++i) {
        const glm::dvec3 b0 = ring(bottomRadius, 0.0, i), b1 = ring(bottomRadius, 0.0, i + 1);
        // The tip is a single point, so one triangle per side is enough and no lid is needed.
        if (topRadius <= 0.0) {
            Triangle(b0, b1, top, slot, inside);
            continue;
        }
        const glm::dvec3 t0 = ring(topRadius, height, i), t1 = ring(topRadius, height, i + 1);
        Quad(b0, b1, t1, t0, slot, inside);
        Triangle(top, t0, t1, slot, inside);
    }
}

void LowPolyMesh::Ball(glm::dvec3 centre, glm::dvec3 radii, Slot slot, double jitter, unsigned seed) {
    // The golden ratio: the corners (±1, ±g, 0) and their rotations through the axes form a
    // regular icosahedron.
    const double g = (1.0 + std::sqrt(5.0)) / 2.0;
    std::array<glm::dvec3, 12> corners = {glm::dvec3{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                                          {0, -1, g},           {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                                          {g, 0, -1},           {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    // Unsigned arithmetic wraps by definition, so a seed gives the same shape on every run.
    unsigned state = seed * 2654435761u + 1u;
    for (glm::dvec3& c : corners) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits become a number from -1 up to just under 1; with jitter 0.18 the push
        // runs from 0.82 to 1.18. It is made once per corner, before the faces, so neighbouring
        // faces still meet.
        const double push = 1.0 + jitter * ((state >> 8) / 16777216.0 * 2.0 - 1.0);
        c = centre + glm::normalize(c) * radii * push;
    }
    static constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (const auto& f : kFaces) Triangle(corners[f[0]], corners[f[1]], corners[f[2]], slot, centre);
}

Json LowPolyMesh::ToJson() const {
    Json vertices = Json::array(), normals = Json::array(), uv = Json::array(), triangles = Json::array();
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        vertices.push_back(level_gen::Vec(vertices_[i]));
        normals.push_back(level_gen::Vec(normals_[i]));
        uv.push_back(level_gen::Vec(uv_[i]));
        // No corner is shared, so the indices simply count up.
        triangles.push_back(static_cast<int>(i));
    }
    Json mesh;
    mesh["vertices"] = std::move(vertices);
    mesh["triangles"] = std::move(triangles);
    mesh["uv"] = std::move(uv);
    mesh["normals"] = std::move(normals);
    return mesh;
}

}  // namespace tools::scenery
