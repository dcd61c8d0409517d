/*
 * Forwards coroutine and delayed-call requests to the engine of the component's game object, which
 * keeps them.
 */
#include "engine/core/component.h"

#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Engine& Component::engine() const { return gameObject_->engine(); }

const TypeInfo* Component::typeInfo() const { return TypeRegistry::Global().Find(typeid(*this)); }

void Component::StartCoroutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }

void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

void Component::Invoke(std::string_view method, float delay) {
    // The name is copied because the view's text may be gone before the delay ends.
    engine().ScheduleInvoke(*this, std::string(method), delay);
}

void Component::CancelInvoke() { engine().CancelInvokes(*this); }

}  // namespace engine
