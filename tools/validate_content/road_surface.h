#pragma once
// The road's surface as the level's road pieces' meshes lay it, in world space, to tell whether a
// point of the path lies on the road.

#include <vector>

#include "engine/core/math.h"
#include "game/world/way_object.h"

namespace tools::validate {

class RoadSurface {
public:
    explicit RoadSurface(const std::vector<game::WayObject*>& pieces);

    // On a road triangle seen from above, and within `tolerance` of its height.
    [[nodiscard]] bool Carries(engine::Vector3 point, float tolerance) const;
    // Half the road's width: the widest vertex pair of any piece, halved.
    [[nodiscard]] float halfWidth() const { return halfWidth_; }

private:
    struct Piece {
        engine::Vector2 min;
        engine::Vector2 max;
        std::vector<engine::Vector3> corners;  // three per triangle
    };
    std::vector<Piece> pieces_;
    float halfWidth_ = 0.0f;
};

}  // namespace tools::validate
