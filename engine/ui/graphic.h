#pragma once
// Base of what a canvas draws (images, texts): a colour whose alpha is the opacity, and whether
// presses stop at it. A fully transparent graphic still catches presses.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& b);

    Color color;
    bool raycastTarget = true;

protected:
    // Only its kinds are components of their own.
    Graphic() = default;
};

}  // namespace engine
