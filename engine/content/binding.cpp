/*
 * Runs a call described by names, looking up each part at the moment of the call: the target
 * object, then a live component of the named type on it, then the method. The first lookup that
 * fails logs an error and ends the call there.
 */
#include "engine/content/binding.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

bool IsOfType(const Component& component, const TypeInfo& type) {
    // Walks from the component's own type up its bases, comparing addresses rather than names.
    for (const TypeInfo* t = component.typeInfo(); t; t = t->base())
        if (t == &type) return true;
    return false;
}

void Invoke(const Binding& binding) {
    const std::string what = binding.component + "." + binding.method;
    GameObject* target = binding.target.get();
    if (!target || target->destroyPending()) {
        Log::Error("Binding " + what + ": its target object is missing");
        return;
    }
    const TypeInfo* type = TypeRegistry::Global().Find(binding.component);
    Component* component = nullptr;
    if (type)
        for (const auto& c : target->components())
            if (!c->destroyPending() && IsOfType(*c, *type)) {
                component = c.get();
                break;
            }
    // Reached for an unregistered type name too, so type is non-null past this check.
    if (!component) {
        Log::Error("Binding " + what + ": no " + binding.component + " on \"" + target->name() + "\"");
        return;
    }
    const MethodInfo* method = type->FindMethod(binding.method);
    if (!method) {
        Log::Error("Binding " + what + ": no method \"" + binding.method + "\" on " + binding.component);
        return;
    }
    if (method->takesInt != binding.argument.has_value()) {
        Log::Error("Binding " + what +
                   (method->takesInt ? ": the method needs an int argument" : ": the method takes no argument"));
        return;
    }
    // The check above leaves the 0 for methods that take no int.
    method->call(*component, binding.argument.value_or(0));
}

}  // namespace engine
