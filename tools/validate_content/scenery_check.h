#pragma once
// The world around the road (the level's "World" object) must not change the ride: nothing in it
// carries a collider, and each piece of its scenery (the children of "World/Scenery") keeps off
// the road by a margin, seen from above, and out of every place an obstacle reaches while it moves.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "platform/bezier/vertex_path.h"

namespace tools::validate {

// How far beyond the road's edge scenery keeps.
inline constexpr float kSceneryRoadMargin = 1.0f;

// `sweep`: the obstacles' colliders as they stood, frame by frame.
[[nodiscard]] std::vector<std::string> CheckScenery(const engine::GameObject& level,
                                                    const platform::bezier::VertexPath& path, float roadHalfWidth,
                                                    const std::vector<engine::WorldShape>& sweep);

}  // namespace tools::validate
