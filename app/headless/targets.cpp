#include "app/headless/targets.h"

#include "app/common/button_lookup.h"
#include "engine/core/engine.h"
#include "engine/content/type_registry.h"

namespace headless {
namespace {

// The first live component of the named type, depth first through the loaded scenes.
engine::Component* LiveInstance(engine::Engine& engine, const std::string& type) {
    for (engine::Component* c : engine.FindObjectsOfType<engine::Component>())
        if (const engine::TypeInfo* info = c->typeInfo(); info && info->name == type) return c;
    return nullptr;
}

}  // namespace

engine::GameObject* ResolveTarget(engine::Engine& engine, const std::string& target, std::string& why) {
    if (target.empty() || target[0] != '@') {
        engine::GameObject* found = engine.FindByPath(target);
        if (!found) why = "no object at \"" + target + "\"";
        return found;
    }
    auto dot = target.find('.');
    if (dot == std::string::npos || dot == 1 || dot + 1 == target.size()) {
        why = "\"" + target + "\" is not @Type.method or @Type.field";
        return nullptr;
    }
    std::string type = target.substr(1, dot - 1);
    std::string member = target.substr(dot + 1);
    const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(type);
    if (!info) {
        why = "no component type \"" + type + "\"";
        return nullptr;
    }
    if (info->FindMethod(member)) {
        engine::GameObject* button = app::ButtonCalling(engine, type, member);
        if (!button) why = "no active button calls " + type + "." + member;
        return button;
    }
    const engine::FieldInfo* field = info->FindField(member);
    if (!field || !field->referencedObject) {
        why = type + " has no method or reference field \"" + member + "\"";
        return nullptr;
    }
    engine::Component* instance = LiveInstance(engine, type);
    if (!instance) {
        why = "no live " + type;
        return nullptr;
    }
    engine::GameObject* found = field->referencedObject(*instance);
    if (!found) why = type + "." + member + " refers to nothing";
    return found;
}

}  // namespace headless
