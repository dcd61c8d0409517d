#pragma once
// Lets a level refresh the two road meshes it carries, built along paths by the Bezier library.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/bezier/road_mesh_creator.h"

namespace game {

class LevelController : public engine::Component {
public:
    engine::Ref<platform::bezier::RoadMeshCreator> bottomRoad;
    engine::Ref<platform::bezier::RoadMeshCreator> topRoad;

    // Rebuilds the lower road's mesh, then the upper one's, from their paths as they are now.
    void ResetMesh();

    static void Describe(engine::TypeBuilder<LevelController>& type);
};

}  // namespace game
