#pragma once
// A directional light: it shines along its object's forward from infinitely far away.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
public:
    static void Describe(TypeBuilder<Light>& b);

    Color color;
    float intensity = 1.0f;

    // The direction the light travels, in world space (unit length).
    [[nodiscard]] Vector3 direction() const;
};

}  // namespace engine
