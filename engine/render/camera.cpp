/*
 * Maps points between world and screen through a view and a projection matrix. Projecting
 * multiplies by both, and casting a ray inverts that same product, so the two directions agree for
 * the same screen size. Neither matrix is cached: a change to the transform or the lens fields
 * shows on the next call.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

[[nodiscard]] bool HasArea(Vector2 screenSize) { return screenSize.x > 0.0f && screenSize.y > 0.0f; }

[[nodiscard]] float Aspect(Vector2 screenSize) { return HasArea(screenSize) ? screenSize.x / screenSize.y : 1.0f; }

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane);
    b.Field("farClipPlane", &Camera::farClipPlane);
    b.Field("backgroundColor", &Camera::backgroundColor);
}

Matrix4 Camera::viewMatrix() const {
    // Unit scale keeps view-space z in world units, which WorldToScreenPoint returns as its depth.
    return glm::inverse(TRS(transform().position(), transform().rotation(), Vector3(1.0f)));
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const Vector4 view = viewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix(Aspect(screenSize)) * view;
    // Here w equals the view depth, so a point level with the camera would divide by zero; it gets
    // the screen centre instead, x = 400 on a screen 800 wide.
    const Vector2 ndc = clip.w != 0.0f ? Vector2(clip) / clip.w : Vector2(0.0f);
    return {(ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y, view.z};
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const {
    // A screen without area has only its centre.
    const Vector2 ndc = HasArea(screenSize) ? screenPoint / screenSize * 2.0f - 1.0f : Vector2(0.0f);
    const Matrix4 clipToWorld = glm::inverse(projectionMatrix(Aspect(screenSize)) * viewMatrix());
    auto unproject = [&](float depth) {
        const Vector4 p = clipToWorld * Vector4(ndc, depth, 1.0f);
        // The inverse projection leaves w other than 1; dividing by it gives the world position.
        return Vector3(p) / p.w;
    };
    const Vector3 nearPoint = unproject(-1.0f);
    return Ray{nearPoint, glm::normalize(unproject(1.0f) - nearPoint)};
}

Camera* MainCamera(const Engine& engine) {
    const auto cameras = engine.FindObjectsOfType<Camera>();
    for (Camera* camera : cameras)
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

GK_REGISTER_COMPONENT(Camera);

}  // namespace engine
