#pragma once
// The ground that the fallen skater and the chest's coins come to rest on: the road where it
// runs, as wide as the road pieces lay it and as high as the main path, and the level's ground
// plane below the road everywhere else (past its edges and its ends).

#include <memory>

#include "engine/content/type_registry.h"
#include "engine/physics/ground.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class RoadGround : public engine::Ground {
public:
    float halfWidth = 2.0f;
    // The ground plane lies this far below the road's lowest point.
    float groundDepth = 0.45f;

    [[nodiscard]] engine::SurfacePlane SurfaceUnder(engine::Vector3 point) const override;
    // Without a main path the ground plane is at 0 less the depth.
    [[nodiscard]] float groundHeight() const;

    static void Describe(engine::TypeBuilder<RoadGround>& type);

private:
    // The level's main path, once there is one; the ground height follows it.
    [[nodiscard]] const platform::bezier::VertexPath* Path() const;

    mutable std::shared_ptr<const platform::bezier::VertexPath> path_;
    mutable float groundHeight_ = 0.0f;
};

}  // namespace game
