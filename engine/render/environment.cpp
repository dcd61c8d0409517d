/*
 * Registers the sky, ambient, sun, fog and shadow settings as named fields and looks up the
 * environment in use.
 */
#include "engine/render/environment.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace engine {

void Environment::Describe(TypeBuilder<Environment>& b) {
    b.Field("skyTopColor", &Environment::skyTopColor);
    b.Field("skyHorizonColor", &Environment::skyHorizonColor);
    b.Field("ambientSkyColor", &Environment::ambientSkyColor);
    b.Field("ambientGroundColor", &Environment::ambientGroundColor);
    b.Field("sunColor", &Environment::sunColor);
    b.Field("fogStart", &Environment::fogStart);
    b.Field("fogEnd", &Environment::fogEnd);
    b.Field("shadowStrength", &Environment::shadowStrength);
}

// Nothing is cached, so each call asks the engine again and follows environments that come and go.
const Environment* ActiveEnvironment(const Engine& engine) { return engine.FindObjectOfType<Environment>(); }

GK_REGISTER_COMPONENT(Environment);

}  // namespace engine
