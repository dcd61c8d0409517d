/*
 * Checks that the level's "World" branch has no colliders and that its scenery keeps clear of the
 * road and of the moving obstacles. Road distance is measured on the ground plan by PathPlan,
 * first for a mesh's bounding sphere and then by vertex. Obstacle contact is tested between the
 * mesh's oriented box and the shapes in `sweep`, which must already have been recorded.
 */
#include "tools/validate_content/scenery_check.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace tools::validate {
namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

engine::Vector2 Flat(engine::Vector3 p) { return {p.x, p.z}; }

// The path seen from above, for the distance of a point to it on the ground plan.
class PathPlan {
public:
    // Heights are dropped and the points copied, so the plan doesn't depend on the path
    // afterwards.
    explicit PathPlan(const platform::bezier::VertexPath& path) {
        for (std::size_t i = 0; i < path.NumPoints(); ++i) points_.push_back(Flat(path.GetPoint(i)));
    }

    // The least distance from `p`, and the distance along the path where it is least.
    [[nodiscard]] std::pair<float, float> Nearest(engine::Vector2 p) const {
        // With fewer than two points no segment is tried and the largest float is returned, so
        // nothing counts as near.
        float best = std::numeric_limits<float>::max(), bestAlong = 0.0f, along = 0.0f;
        for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
            const engine::Vector2 a = points_[i], d = points_[i + 1] - a;
            const float length2 = glm::dot(d, d);
            // The projection is held within the segment; one that is vertical or has no length
            // uses its start and avoids dividing by zero.
            const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, d) / length2, 0.0f, 1.0f) : 0.0f;
            const float distance = glm::distance(p, a + d * t);
            if (distance < best) {
                best = distance;
                bestAlong = along + t * std::sqrt(length2);
            }
            // Lengths are summed on the plan, so a segment that runs 4 and climbs 3 adds 4, not 5.
            along += std::sqrt(length2);
        }
        return {best, bestAlong};
    }

private:
    std::vector<engine::Vector2> points_;
};

// Starts inside out so that the first vertex sets both corners. It stays that way for a mesh
// without vertices, which is why CheckScenery skips those before calling BoxOf.
struct MeshBox {
    engine::Vector3 low{std::numeric_limits<float>::max()};
    engine::Vector3 high{std::numeric_limits<float>::lowest()};
};

MeshBox BoxOf(const engine::Mesh& mesh) {
    MeshBox box;
    for (const engine::Vector3& v : mesh.vertices) {
        box.low = glm::min(box.low, v);
        box.high = glm::max(box.high, v);
    }
    return box;
}

// The mesh's box where the object stands, as the physics' shapes are.
engine::WorldShape WorldBox(const engine::Transform& at, const MeshBox& box) {
    const engine::Vector3 scale = at.lossyScale();
    engine::WorldShape shape;
    shape.kind = engine::WorldShape::Kind::Box;
    shape.center = at.TransformPoint((box.low + box.high) * 0.5f);
    shape.rotation = at.rotation();
    // The box is measured in the mesh's own space, so scale is applied here and rotation is
    // carried separately. A mirrored object has a negative scale, and abs keeps the extents
    // positive.
    shape.halfExtents = glm::abs((box.high - box.low) * 0.5f * scale);
    shape.boundingRadius = glm::length(shape.halfExtents);
    return shape;
}

}  // namespace

// A level without "World" has nothing to check and gives an empty list; one without "Scenery"
// still gets the collider check.
std::vector<std::string> CheckScenery(const engine::GameObject& level, const platform::bezier::VertexPath& path,
                                      float roadHalfWidth, const std::vector<engine::WorldShape>& sweep) {
    std::vector<std::string> problems;
    const engine::Transform* world = level.transform().Find("World");
    if (!world) return problems;
    for (const engine::Collider* c : world->gameObject().GetComponentsInChildren<engine::Collider>(true))
        problems.push_back("the world's object \"" + c->gameObject().name() +
                           "\" has a collider: nothing around the road may touch the skater");
    const engine::Transform* scenery = world->Find("Scenery");
    if (!scenery) return problems;

    const PathPlan plan(path);
    // The least distance allowed between a scenery vertex and the path on the ground plan.
    const float keep = roadHalfWidth + kSceneryRoadMargin;
    for (const auto& piece : scenery->children()) {
        const std::string what = "scenery \"" + piece->name() + "\"";
        // These limit a piece to one problem of each kind, however many meshes it has.
        bool onRoad = false, inSweep = false;
        for (const engine::MeshFilter* filter : piece->GetComponentsInChildren<engine::MeshFilter>(true)) {
            if (!filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
            const engine::Transform& at = filter->transform();
            // No vertex can be closer to the path than the box centre's distance less the bounding
            // radius: with a centre 12 away and a radius of 3, all are at least 9 away. That makes
            // it sound to skip the vertices when this bound already reaches `keep`.
            const engine::WorldShape box = WorldBox(at, BoxOf(*filter->sharedMesh));
            // Only a piece whose box comes near the road needs looking at vertex by vertex.
            if (!onRoad && plan.Nearest(Flat(box.center)).first - box.boundingRadius < keep)
                for (const engine::Vector3& v : filter->sharedMesh->vertices) {
                    const auto [distance, along] = plan.Nearest(Flat(at.TransformPoint(v)));
                    if (distance >= keep) continue;
                    // Reports the first vertex found too near, which need not be the nearest one.
                    problems.push_back(what + " stands on the road or too near it: " + Number(distance) +
                                       " from the path at distance " + Number(along) +
                                       ", less than the road's half width " + Number(roadHalfWidth) + " and " +
                                       Number(kSceneryRoadMargin) + " more");
                    onRoad = true;
                    break;
                }
            if (!inSweep && std::any_of(sweep.begin(), sweep.end(),
                                        [&](const engine::WorldShape& s) { return engine::Overlaps(box, s); })) {
                // The whole box counts here, so an obstacle moving through a gap in the mesh is
                // reported as well.
                problems.push_back(what + " stands where an obstacle reaches while it moves");
                inSweep = true;
            }
        }
    }
    return problems;
}

}  // namespace tools::validate
