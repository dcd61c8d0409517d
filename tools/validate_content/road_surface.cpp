/*
 * Turns the road pieces' meshes into world-space triangles once, then answers whether a point lies
 * on them. Carries first discards pieces by their ground-plan bounds, then tests the remaining
 * triangles from above and compares heights. Later movement of a piece is not seen, since the
 * corners are copied.
 */
#include "tools/validate_content/road_surface.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"

namespace tools::validate {
namespace {

// Serves both as a distance around a piece's bounds and as a fraction in the triangle test, so
// points on a shared edge aren't lost to rounding.
constexpr float kEdgeSlack = 1e-3f;

}  // namespace

RoadSurface::RoadSurface(const std::vector<game::WayObject*>& pieces) {
    for (const game::WayObject* way : pieces) {
        // A piece without a mesh adds neither surface nor width.
        if (!way->mesh) continue;
        const engine::Matrix4 toWorld = way->transform().localToWorldMatrix();
        const engine::Mesh& mesh = *way->mesh;
        // The bounds start inside out, so the first corner sets both.
        Piece piece{engine::Vector2{1e30f}, engine::Vector2{-1e30f}, {}};
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
            for (std::size_t j = 0; j < 3; ++j) {
                const auto index = static_cast<std::size_t>(mesh.triangles[i + j]);
                const engine::Vector3 p = engine::TransformPoint(toWorld, mesh.vertices.at(index));
                piece.corners.push_back(p);
                piece.min = glm::min(piece.min, engine::Vector2{p.x, p.z});
                piece.max = glm::max(piece.max, engine::Vector2{p.x, p.z});
            }
        // The pairs that make centre points tell the width.
        for (std::size_t i = 4; i + 2 < way->vertices.size(); i += 2)
            halfWidth_ = std::max(halfWidth_, engine::Distance(engine::TransformPoint(toWorld, way->vertices[i]),
                                                               engine::TransformPoint(toWorld, way->vertices[i + 1])) /
                                                  2.0f);
        pieces_.push_back(std::move(piece));
    }
}

bool RoadSurface::Carries(engine::Vector3 point, float tolerance) const {
    // The second component holds world z here and in the vectors below.
    const engine::Vector2 p{point.x, point.z};
    for (const Piece& piece : pieces_) {
        if (p.x < piece.min.x - kEdgeSlack || p.y < piece.min.y - kEdgeSlack || p.x > piece.max.x + kEdgeSlack ||
            p.y > piece.max.y + kEdgeSlack)
            continue;
        for (std::size_t i = 0; i + 2 < piece.corners.size(); i += 3) {
            const engine::Vector3 a = piece.corners[i];
            const engine::Vector3 b = piece.corners[i + 1];
            const engine::Vector3 c = piece.corners[i + 2];
            const engine::Vector2 ab{b.x - a.x, b.z - a.z};
            const engine::Vector2 ac{c.x - a.x, c.z - a.z};
            const engine::Vector2 ap{p.x - a.x, p.y - a.z};
            const float det = ab.x * ac.y - ab.y * ac.x;
            // A triangle with no area seen from above, such as a vertical one, gives no usable
            // height and would divide by nearly zero.
            if (std::abs(det) < 1e-9f) continue;
            const float u = (ap.x * ac.y - ap.y * ac.x) / det;
            const float v = (ab.x * ap.y - ab.y * ap.x) / det;
            if (u < -kEdgeSlack || v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) continue;
            // Corner heights 1, 3 and 1 with u = 0.5 and v = 0.25 give 1 + 0.5 * 2 + 0 = 2. If the
            // height doesn't match, the search continues, so road passing above or below doesn't
            // hide the right triangle.
            const float height = a.y + u * (b.y - a.y) + v * (c.y - a.y);
            if (std::abs(point.y - height) <= tolerance) return true;
        }
    }
    return false;
}

}  // namespace tools::validate
