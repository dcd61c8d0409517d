#pragma once
// A call that content wires to an event (a button's click): a named method of a component, found
// by its type name on a target object, with an optional int argument. In content:
//   {"target": "Canvas/Menu", "component": "GDPR", "method": "onYesClick"}
//   {"target": ".", "component": "Shop", "method": "Buy", "argument": 3}

#include <optional>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;
struct TypeInfo;

struct Binding {
    Ref<GameObject> target;
    std::string component;        // registered type name
    std::string method;           // a method in that type's registry
    std::optional<int> argument;  // present exactly when the method takes an int
};

// Calls the bound method; logs an error, and calls nothing, when the target, its component or the
// method is missing or the argument does not fit the method.
void Invoke(const Binding& binding);

// Whether the component is of the registered type or of a type registered as derived from it.
[[nodiscard]] bool IsOfType(const Component& component, const TypeInfo& type);

}  // namespace engine
