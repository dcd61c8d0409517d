/*
 * Stores the type descriptions and finds them by name or type id. Field and method searches climb
 * from a type to its base through the global registry.
 */
#include "engine/content/type_registry.h"

namespace engine {

// Looked up at each call, so a base may be registered after its derived type; an unregistered base
// ends the chain.
const TypeInfo* TypeInfo::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Global().Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // The nearest type wins, so a derived field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
    // Built on first use, since registrations run during static initialization, in no fixed order
    // across source files.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering again replaces the description (registration functions may run twice).
        TypeInfo& existing = *it->second;
        // Cleared in place, so TypeInfo pointers already handed out stay valid.
        existing.fields.clear();
        existing.methods.clear();
        existing.baseType = typeid(void);
        return existing;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[std::move(name)] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& t : types_) all.push_back(t.get());
    return all;
}

}  // namespace engine
