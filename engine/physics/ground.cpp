/*
 * Signs grounds in with physics as they awake, so that its solver can ask one where bodies rest.
 */
#include "engine/physics/ground.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {

void Ground::Describe(TypeBuilder<Ground>& /*b*/) {}

void Ground::Awake() { engine().physics().Register(*this); }

void GroundPlane::Describe(TypeBuilder<GroundPlane>& b) { b.Base<Ground>().Field("height", &GroundPlane::height); }

// Straight above or below the point: height 2 turns (3, 9, 4) into (3, 2, 4).
SurfacePlane GroundPlane::SurfaceUnder(Vector3 point) const { return {{point.x, height, point.z}, kUp}; }

GK_REGISTER_COMPONENT(Ground);
GK_REGISTER_COMPONENT(GroundPlane);

}  // namespace engine
