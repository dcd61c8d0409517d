/*
 * Turns points placed in content into a sampled world-space path and keeps the result for later
 * callers. Awake() and path() build only if no build has run yet, while Rebuild() builds every
 * time. A failed build counts as a build too: path() then keeps returning null, without logging
 * again, until Rebuild() is called.
 */
#include "platform/bezier/path_creator.h"

#include <stdexcept>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "platform/bezier/bezier_path.h"

namespace platform::bezier {

GK_REGISTER_COMPONENT(PathCreator);

void PathCreator::Describe(engine::TypeBuilder<PathCreator>& type) {
    type.Field("points", &PathCreator::points)
        .Field("maxAngleError", &PathCreator::maxAngleError)
        .Field("minVertexDistance", &PathCreator::minVertexDistance);
}

void PathCreator::Awake() {
    if (!built_) Rebuild();
}

std::shared_ptr<const VertexPath> PathCreator::path() {
    if (!built_) Rebuild();
    return path_;
}

void PathCreator::Rebuild() {
    path_ = Build();
    built_ = true;
}

std::shared_ptr<const VertexPath> PathCreator::Build() const {
    const std::string where = "PathCreator on \"" + gameObject().name() + "\": ";
    if (points.size() < BezierPath::kMinPoints) {
        engine::Log::Error(where + std::to_string(points.size()) + (points.size() == 1 ? " point" : " points") +
                           ", a path needs at least " + std::to_string(BezierPath::kMinPoints));
        return nullptr;
    }
    // Transforming before sampling makes minVertexDistance a world length and lets maxAngleError
    // hold for the shape an uneven scale produces.
    const engine::Matrix4 toWorld = transform().localToWorldMatrix();
    std::vector<engine::Vector3> world;
    world.reserve(points.size());
    for (const engine::Vector3& p : points) world.push_back(engine::TransformPoint(toWorld, p));
    // VertexPath throws for settings out of range; other exception types pass through to the
    // caller.
    try {
        return std::make_shared<const VertexPath>(BezierPath(world), maxAngleError, minVertexDistance);
    } catch (const std::invalid_argument& error) {
        engine::Log::Error(where + error.what());
        return nullptr;
    }
}

}  // namespace platform::bezier
