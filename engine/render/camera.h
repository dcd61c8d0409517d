#pragma once
// A perspective camera looking along its object's forward. Camera space keeps the world's
// handedness (left-handed, y up, z forward), and the projection maps it to OpenGL clip space
// (depth -1 at the near plane, +1 at the far plane). Screen points are in pixels from the
// bottom-left corner, for a screen size the caller gives.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/ray.h"

namespace engine {

class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& b);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};

    // World to camera space; the object's scale plays no part.
    [[nodiscard]] Matrix4 viewMatrix() const;
    [[nodiscard]] Matrix4 projectionMatrix(float aspect) const;

    // x, y in pixels; z is the distance in front of the camera along its forward, in world units
    // (negative behind it, where x and y mean nothing).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    // From the near plane through the screen point.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
};

// The enabled camera of an active object tagged "MainCamera", else the first enabled camera of an
// active object, in hierarchy order; nullptr with none.
[[nodiscard]] Camera* MainCamera(const Engine& engine);

}  // namespace engine
