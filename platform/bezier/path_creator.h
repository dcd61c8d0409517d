#pragma once
// A path laid out in content: points placed on an object, the smooth path through them and its
// sampled vertices. The points are in the object's local space, so a path can be moved, turned
// and scaled with its object; they are taken to world space when the path is built, and the
// path's vertices are world positions. Moving the object later moves the path only after
// Rebuild().

#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "platform/bezier/vertex_path.h"

namespace platform::bezier {

class PathCreator : public engine::Component {
public:
    // Local space of this object, in path order.
    std::vector<engine::Vector3> points;
    // Degrees; see VertexPath.
    float maxAngleError = 0.1f;
    float minVertexDistance = 0.0f;

    void Awake() override;

    // The sampled path, built on first use if creation has not built it yet (so the order of
    // creation steps does not matter). Null when the points or the sampling settings give no
    // path; the build said why in one error line naming the object. A caller may keep the
    // path: a rebuild makes a new one.
    [[nodiscard]] std::shared_ptr<const VertexPath> path();
    // Builds the path anew from the current points and the object's current transform.
    void Rebuild();

    static void Describe(engine::TypeBuilder<PathCreator>& type);

private:
    // Null after an error line when the points or the sampling settings give no path.
    [[nodiscard]] std::shared_ptr<const VertexPath> Build() const;

    std::shared_ptr<const VertexPath> path_;
    bool built_ = false;
};

}  // namespace platform::bezier
