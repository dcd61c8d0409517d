#pragma once
// A fixed flat road shape made in code (three squares side by side in the plane z = 1, facing
// -z) and shown through a display object of its own at the world origin. The display object is
// not a child of the generator's object, so moving the generator does not move the shape.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace game {

class RoadGenerator : public engine::Component {
public:
    // On the display object, made at creation.
    engine::Ref<engine::MeshFilter> meshFilter;
    // Made and filled before the first frame.
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> vertices;
    std::vector<int32_t> triangles;

    void Awake() override;
    void Start() override;

    // Fills vertices and triangles anew and gives them to the mesh, with normals from its triangles.
    void GenerateMesh();

    static void Describe(engine::TypeBuilder<RoadGenerator>& type);
};

}  // namespace game
