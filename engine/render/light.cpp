/*
 * Registers the directional light's colour and intensity as content fields and derives its
 * direction from the object's transform on each call.
 */
#include "engine/render/light.h"

#include "engine/content/field_codec.h"
#include "engine/core/transform.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& b) {
    b.Field("color", &Light::color);
    b.Field("intensity", &Light::intensity);
}

Vector3 Light::direction() const { return glm::normalize(transform().forward()); }

GK_REGISTER_COMPONENT(Light);

}  // namespace engine
