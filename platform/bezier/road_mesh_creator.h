#pragma once
// A road of some width and thickness along a PathCreator's path, built into this object's
// MeshFilter as a mesh of its own. The path runs along the middle of the road's top surface;
// the road lies level across (the path never rolls) and its thickness hangs below the top,
// square to the path. Positions are in this object's local space, taken from the path's world
// vertices and the object's transform at the time of the build.
//
// For a path of n vertices the mesh has 8n vertices in four blocks of n pairs, pair i at path
// vertex i, and 8(n - 1) triangles (two per face between neighbouring pairs):
//   [0, 2n)    top:        left edge, right edge (as road pieces list theirs: the midpoint of
//                          each pair lies on the path)
//   [2n, 4n)   bottom:     left edge, right edge
//   [4n, 6n)   left side:  top edge, bottom edge
//   [6n, 8n)   right side: top edge, bottom edge
// Left and right are as seen looking along the path. Each face has vertices of its own, so
// its normals (recalculated from the triangles) stay sharp at the road's edges. The ends are
// left open. uv: u goes from 0 to 1 across a pair, v from 0 at the path's start to 1 at its end.

#include <memory>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "platform/bezier/path_creator.h"
#include "platform/bezier/vertex_path.h"

namespace platform::bezier {

class RoadMeshCreator : public engine::Component {
public:
    // None: the PathCreator on this object.
    engine::Ref<PathCreator> pathCreator;
    float roadWidth = 0.4f;
    float thickness = 0.15f;

    void Awake() override;

    // Rebuilds the mesh from the path as it is now. Without a path (or with a width or
    // thickness that is not above 0) the mesh is left empty, after one error line naming the
    // object; the same problem is not logged again until a build succeeds.
    void TriggerUpdate();

    // This road's own mesh, shown by the object's MeshFilter (null before the first build).
    [[nodiscard]] const std::shared_ptr<engine::Mesh>& mesh() const noexcept { return mesh_; }

    static void Describe(engine::TypeBuilder<RoadMeshCreator>& type);

private:
    // Why no road can be built now, or empty when one can.
    [[nodiscard]] std::string Problem(PathCreator* source, const VertexPath* path) const;
    void Report(const std::string& problem);
    void ShowOwnMesh();
    void BuildAlong(const VertexPath& path);

    std::shared_ptr<engine::Mesh> mesh_;
    std::string reportedProblem_;
};

}  // namespace platform::bezier
