#include "engine/physics.h"

namespace engine {

void Physics::Step(float /*dt*/) { (void)engine_; }

}  // namespace engine
