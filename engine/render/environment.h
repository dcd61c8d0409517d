#pragma once
// How a level's world looks around its meshes: the sky's gradient from the horizon to the top,
// the distance fog that fades the far ground into the horizon, the ambient light that comes from
// the sky above and the ground below, and the sunlight's colour and strength. A level brings one;
// without one the camera's background colour fills the screen and nothing is fogged.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Environment : public Component {
public:
    static void Describe(TypeBuilder<Environment>& b);

    Color skyTopColor{0.36f, 0.62f, 0.9f, 1.0f};
    Color skyHorizonColor{0.78f, 0.88f, 0.95f, 1.0f};
    Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
    Color ambientGroundColor{0.35f, 0.33f, 0.3f, 1.0f};
    // The scene's light, tinted and scaled by this.
    Color sunColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Distances from the camera: clear up to fogStart, all horizon colour at fogEnd.
    float fogStart = 40.0f;
    float fogEnd = 120.0f;
    // Share of the sun's light the shadows keep out (0: no shadows, 1: only ambient light there).
    float shadowStrength = 0.6f;
};

// The environment of the first active object that has one, in hierarchy order; nullptr without.
[[nodiscard]] const Environment* ActiveEnvironment(const Engine& engine);

}  // namespace engine
