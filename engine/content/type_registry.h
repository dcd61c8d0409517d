#pragma once
// One description per component type: its name, how to create it, its content fields (bound by
// the code's own field names) and its named methods (for delayed calls and button bindings).

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class LoadContext;
template <class T>
class Ref;

// The object a reference field points at, for tools that follow fields (the headless player).
template <class V>
struct ReferencedObjectOf {
    static constexpr bool kIsReference = false;
};
template <class T>
struct ReferencedObjectOf<Ref<T>> {
    static constexpr bool kIsReference = true;
    static GameObject* Get(const Ref<T>& ref) {
        T* target = ref.get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return target;
        else
            return &target->gameObject();
    }
};

struct FieldInfo {
    std::string name;
    // Reads the field's JSON value into the component; returns false after reporting into ctx.
    std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
    // Writes the current value as JSON (inspection, tests).
    std::function<nlohmann::json(const Component&)> write;
    // For a reference field: the object it refers to now (nullptr when missing).
    std::function<GameObject*(const Component&)> referencedObject;
};

struct MethodInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::type_index baseType = typeid(void);  // fields and methods of the base type apply too

    [[nodiscard]] const TypeInfo* base() const;

    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view method) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    // Types are facts of the program, so there is one registry for the process.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Register(std::string name);

    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
    [[nodiscard]] std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Looked up by any text, with no string made for it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    template <class T>
    friend class TypeBuilder;
};

// Field codecs (field_codec.h) provide ReadField/WriteField for each supported value type.
template <class V>
bool ReadField(const nlohmann::json& value, V& out, LoadContext& ctx);
template <class V>
nlohmann::json WriteField(const V& value);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Apply(void (*describe)(TypeBuilder&)) {
        describe(*this);
        return *this;
    }

    template <class B>
    TypeBuilder& Base() {
        info_.baseType = typeid(B);
        return *this;
    }

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        info_.fields.push_back(
            FieldInfo{std::move(name),
                      [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                          return ReadField(j, static_cast<T&>(c).*member, ctx);
                      },
                      [member](const Component& c) { return WriteField(static_cast<const T&>(c).*member); }, nullptr});
        if constexpr (ReferencedObjectOf<V>::kIsReference)
            info_.fields.back().referencedObject = [member](const Component& c) {
                return ReferencedObjectOf<V>::Get(static_cast<const T&>(c).*member);
            };
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)()) {
        info_.methods.push_back(
            MethodInfo{std::move(name), false, [method](Component& c, int) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)(int)) {
        info_.methods.push_back(
            MethodInfo{std::move(name), true, [method](Component& c, int arg) { (static_cast<T&>(c).*method)(arg); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    return TypeBuilder<T>(info);
}

}  // namespace engine

// In a component's .cpp: registers T under its own name, described by T::Describe(TypeBuilder<T>&).
#define GK_REGISTER_COMPONENT(T)                           \
    [[maybe_unused]] static const bool gk_registered_##T = \
        (::engine::TypeRegistry::Global().Register<T>(#T).Apply(&T::Describe), true)
