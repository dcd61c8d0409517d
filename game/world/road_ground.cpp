#include "game/world/road_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"
#include "game/world/path_getter.h"

namespace game {
namespace {

// A body this far below the road surface has fallen past its edge and no longer stands on it.
constexpr float kUnderTheRoad = 0.05f;
// Past the path's ends the road goes on no further than this.
constexpr float kRoadBeyondEnds = 0.5f;

}  // namespace

GK_REGISTER_COMPONENT(RoadGround);

void RoadGround::Describe(engine::TypeBuilder<RoadGround>& type) {
    type.Base<engine::Ground>()
        .Field("halfWidth", &RoadGround::halfWidth)
        .Field("groundDepth", &RoadGround::groundDepth);
}

const platform::bezier::VertexPath* RoadGround::Path() const {
    if (!path_ && PathGetter::instance && PathGetter::instance->mainPath) {
        path_ = PathGetter::instance->mainPath;
        float lowest = path_->GetPoint(0).y;
        for (std::size_t i = 1; i < path_->NumPoints(); ++i) lowest = std::min(lowest, path_->GetPoint(i).y);
        groundHeight_ = lowest;
    }
    return path_.get();
}

float RoadGround::groundHeight() const { return (Path() ? groundHeight_ : 0.0f) - groundDepth; }

engine::SurfacePlane RoadGround::SurfaceUnder(engine::Vector3 point) const {
    const engine::SurfacePlane ground{{point.x, groundHeight(), point.z}, engine::kUp};
    const platform::bezier::VertexPath* path = Path();
    if (!path) return ground;
    // The path's length itself would wrap round to its start.
    const float along = std::min(path->PlaceOf(point).distance, std::nextafter(path->length(), 0.0f));
    const engine::Vector3 centre = path->GetPointAtDistance(along);
    const engine::Quaternion heading = path->GetRotationAtDistance(along);
    const engine::Vector3 offset = point - centre;
    const engine::Vector3 up = heading * engine::kUp;
    const bool within = std::abs(glm::dot(offset, heading * engine::kRight)) <= halfWidth &&
                        std::abs(glm::dot(offset, heading * engine::kForward)) <= kRoadBeyondEnds;
    if (!within || glm::dot(offset, up) < -kUnderTheRoad) return ground;
    return {centre, up};
}

}  // namespace game
