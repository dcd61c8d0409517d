#pragma once
// The smooth open path that road pieces and the main path are built as: a Bezier path through
// the points, sampled into vertices. Its vertices are world positions, so the scene object that
// stands for its transform sits at the origin, unrotated and unscaled, with no parent.

#include <memory>
#include <span>
#include <string>

#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "platform/bezier/vertex_path.h"

namespace game {

inline constexpr float kPathMaxAngleError = 0.1f;
inline constexpr float kPathMinVertexDistance = 0.0f;

// The path through `points` and its transform object named `containerName`; nothing (and no
// object) with fewer than two points, which no path can run through.
[[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> BuildSampledPath(
    engine::Engine& engine, std::span<const engine::Vector3> points, std::string containerName);

}  // namespace game
