/*
 * Describes a joint's settings and signs it in with physics, whose position solver does the
 * holding.
 */
#include "engine/physics/joint.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Joint::Describe(TypeBuilder<Joint>& b) {
    b.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("angleLimit", &Joint::angleLimit);
}

void Joint::Awake() { engine().physics().Register(*this); }

// Looked up afresh on each call; the solver passes over a joint while this is null.
Rigidbody* Joint::body() const { return GetComponent<Rigidbody>(); }

GK_REGISTER_COMPONENT(Joint);

}  // namespace engine
