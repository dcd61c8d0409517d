#pragma once
// A 3D view inside an interface element: the meshes below the element's object are drawn into
// the element's screen rectangle, as a camera at `eye` looking at `target` sees them (both in
// the element's own 3D space, the space its child objects stand in), and not in the world. The
// new-dance offer shows its dancer so.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ModelViewport : public Component {
public:
    static void Describe(TypeBuilder<ModelViewport>& b);

    Vector3 eye{0.0f, 1.0f, 3.0f};
    Vector3 target{0.0f};
    float fieldOfView = 30.0f;  // vertical, in degrees

    // From the element's 3D space to clip space, for a rectangle of this width over height.
    [[nodiscard]] Matrix4 ViewProjection(float aspect) const;
    // The viewport whose element holds this object, or null when it stands in the world.
    [[nodiscard]] static const ModelViewport* Holding(const GameObject& object);
};

}  // namespace engine
