#include "game/world/sampled_path.h"

#include "engine/core/engine.h"
#include "platform/bezier/bezier_path.h"

namespace game {

std::shared_ptr<const platform::bezier::VertexPath> BuildSampledPath(engine::Engine& engine,
                                                                     std::span<const engine::Vector3> points,
                                                                     std::string containerName) {
    if (points.size() < platform::bezier::BezierPath::kMinPoints) return nullptr;
    const platform::bezier::BezierPath bezier(points);
    auto path = std::make_shared<const platform::bezier::VertexPath>(bezier, kPathMaxAngleError, kPathMinVertexDistance);
    engine.CreateGameObject(std::move(containerName));
    return path;
}

}  // namespace game
