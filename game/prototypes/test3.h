#pragma once
// Trial road piece: the centre line from every vertex pair of its mesh, the first two included,
// and the piece's own path along it.

#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class test3 : public engine::Component {
public:
    std::shared_ptr<engine::Mesh> mesh;
    // Local space, in the mesh's stored order.
    std::vector<engine::Vector3> vertices;
    // World space, in vertex order.
    std::vector<engine::Vector3> points;
    // Empty when the mesh gives fewer than two centre points.
    std::shared_ptr<const platform::bezier::VertexPath> path;

    void Awake() override;

    // Midpoints of the vertex pairs (0, 1), (2, 3), ...; the lone last vertex of an odd count is
    // left out.
    void CreateSpheres();
    [[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> GeneratePath();

    static void Describe(engine::TypeBuilder<test3>& type);
};

}  // namespace game
