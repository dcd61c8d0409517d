#pragma once
// One road piece of a level: its centre line, taken from the mesh's vertex pairs across the
// road, and the piece's own path along it. Which end the vertices start at does not matter;
// the main path orients every piece.

#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class WayObject : public engine::Component {
public:
    std::shared_ptr<engine::Mesh> mesh;
    // Local space, in the mesh's stored order.
    std::vector<engine::Vector3> vertices;
    // World space, in vertex order.
    std::vector<engine::Vector3> points;
    // Empty when the mesh gives fewer than two centre points.
    std::shared_ptr<const platform::bezier::VertexPath> path;

    void Awake() override;

    // Midpoints of the vertex pairs from (4, 5) on; the last pair of an even count and the lone
    // last vertex of an odd one are left out.
    void CreateSpheres();
    [[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> GeneratePath();

    static void Describe(engine::TypeBuilder<WayObject>& type);
};

}  // namespace game
