/*
 * Returns the smooth path through the given points, taking it from the engine's PathCache when the
 * same points were built before and otherwise building and storing it. Too few points give null,
 * with nothing cached and no object created.
 */
#include "game/world/sampled_path.h"

#include "engine/core/engine.h"
#include "game/world/path_cache.h"
#include "platform/bezier/bezier_path.h"

namespace game {

std::shared_ptr<const platform::bezier::VertexPath> BuildSampledPath(engine::Engine& engine,
                                                                     std::span<const engine::Vector3> points,
                                                                     std::string containerName) {
    if (points.size() < platform::bezier::BezierPath::kMinPoints) return nullptr;
    PathCache& cache = PathCache::For(engine);
    std::shared_ptr<const platform::bezier::VertexPath> path = cache.Find(points);
    if (!path) {
        path = std::make_shared<const platform::bezier::VertexPath>(platform::bezier::BezierPath(points),
                                                                    kPathMaxAngleError, kPathMinVertexDistance);
        cache.Keep(points, path);
    }
    // Runs on a cache hit too, so the scene gets its container object whether or not the path was
    // built anew.
    engine.CreateGameObject(std::move(containerName));
    return path;
}

}  // namespace game
