/*
 * Gives the pointer step a body that has no effect.
 */
#include "engine/event_system.h"

namespace engine {

void EventSystem::ProcessPointerEvents() { (void)engine_; }

}  // namespace engine
