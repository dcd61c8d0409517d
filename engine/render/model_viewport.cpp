/*
 * Builds the combined view and projection for meshes shown inside an interface element, and finds
 * an object's viewport through its parents.
 */
#include "engine/render/model_viewport.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/field_codec.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
constexpr float kNear = 0.05f;
constexpr float kFar = 100.0f;
}  // namespace

void ModelViewport::Describe(TypeBuilder<ModelViewport>& b) {
    b.Field("eye", &ModelViewport::eye)
        .Field("target", &ModelViewport::target)
        .Field("fieldOfView", &ModelViewport::fieldOfView);
}

// As the world's camera sees: a camera object at `eye` turned to look at `target`.
Matrix4 ModelViewport::ViewProjection(float aspect) const {
    // The inverse of the eye's placement brings points into the eye's space before projection. eye
    // and target must differ, or there is no direction to look along.
    const Matrix4 view = glm::inverse(TRS(eye, LookRotation(target - eye, kUp), Vector3(1.0f)));
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, kNear, kFar) * view;
}

const ModelViewport* ModelViewport::Holding(const GameObject& object) {
    // The walk starts at the object itself, and the nearest viewport wins.
    for (const GameObject* up = &object; up; up = up->parentObject())
        if (const auto* view = up->GetComponent<ModelViewport>()) return view;
    return nullptr;
}

GK_REGISTER_COMPONENT(ModelViewport);

}  // namespace engine
