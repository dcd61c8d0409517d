#pragma once
// How field values are read from content and written back (for inspection). Every component .cpp
// that describes fields includes this header, so the codecs its field types need are made there.
//
// JSON form of each supported field type:
//   bool                         true / false
//   integers (int32_t, ...)      a whole number within the type's range
//   float, double                a number
//   std::string                  a string
//   Vector2 / Vector3 / Vector4  [x, y] / [x, y, z] / [x, y, z, w]
//   Quaternion                   Euler angles in degrees [x, y, z]
//   Color                        [r, g, b, a] (a may be left out) or "#RRGGBB" / "#RRGGBBAA"
//   enums                        the value's name, from EnumNames<E> (enum_names.h)
//   Ref<GameObject>, Ref<Transform>
//                                the path of an object of the same file ("Canvas/Menu"; "" or "."
//                                for a template's root)
//   Ref<T>, T a component        the same path; the field gets that object's first T
//   std::shared_ptr<Material>, <Texture2D>, <Sprite>, <Mesh>, <AudioClip>, <const Prefab>
//                                a resource path ("Materials/Road", "Builtin/Cube", "Coin")
//   Binding                      {"target": path, "component": type, "method": name, "argument": 3}
//   std::vector<V>               an array of V
// References and assets may be null: none.

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/binding.h"
#include "engine/content/enum_names.h"
#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Prefab;

// One specialisation per supported value type, with
//   static bool Read(const nlohmann::json&, V&, LoadContext&)   false after reporting into ctx
//   static nlohmann::json Write(const V&)
// A field of a type that has none fails to compile ("incomplete type FieldCodec<...>").
template <class V>
struct FieldCodec;

template <class V>
bool ReadField(const nlohmann::json& value, V& out, LoadContext& ctx) {
    return FieldCodec<V>::Read(value, out, ctx);
}

template <class V>
nlohmann::json WriteField(const V& value) {
    return FieldCodec<V>::Write(value);
}

// The non-template halves of the codecs (field_codec.cpp).
namespace codec {

bool ReadBool(const nlohmann::json& j, bool& out, LoadContext& ctx);
bool ReadInteger(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out, LoadContext& ctx);
bool ReadNumber(const nlohmann::json& j, double& out, LoadContext& ctx);
bool ReadFloat(const nlohmann::json& j, float& out, LoadContext& ctx);
bool ReadString(const nlohmann::json& j, std::string& out, LoadContext& ctx);
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t count, LoadContext& ctx);
bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx);
bool ReadBinding(const nlohmann::json& j, Binding& out, LoadContext& ctx);
[[nodiscard]] nlohmann::json WriteFloats(const float* values, std::size_t count);
[[nodiscard]] nlohmann::json WriteColor(const Color& color);
[[nodiscard]] nlohmann::json WriteBinding(const Binding& binding);

bool FailEnum(const nlohmann::json& j, const std::vector<std::string_view>& names, LoadContext& ctx);

// The object a reference path names, or null after reporting why.
const LoadContext::Node* FindReferenced(const nlohmann::json& j, LoadContext& ctx);
bool FailMissingComponent(const nlohmann::json& j, const std::type_info& type, LoadContext& ctx);
// The object's path from its scene root, or null for none.
[[nodiscard]] nlohmann::json WritePath(const GameObject* object);

bool ReadAsset(const nlohmann::json& j, std::shared_ptr<Material>& out, LoadContext& ctx);
bool ReadAsset(const nlohmann::json& j, std::shared_ptr<Texture2D>& out, LoadContext& ctx);
bool ReadAsset(const nlohmann::json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx);
bool ReadAsset(const nlohmann::json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx);
bool ReadAsset(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx);
bool ReadAsset(const nlohmann::json& j, std::shared_ptr<const Prefab>& out, LoadContext& ctx);
[[nodiscard]] nlohmann::json WriteAsset(const std::shared_ptr<Material>& asset);
[[nodiscard]] nlohmann::json WriteAsset(const std::shared_ptr<Texture2D>& asset);
[[nodiscard]] nlohmann::json WriteAsset(const std::shared_ptr<Sprite>& asset);
[[nodiscard]] nlohmann::json WriteAsset(const std::shared_ptr<Mesh>& asset);
[[nodiscard]] nlohmann::json WriteAsset(const std::shared_ptr<AudioClip>& asset);
[[nodiscard]] nlohmann::json WriteAsset(const std::shared_ptr<const Prefab>& asset);

}  // namespace codec

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out, LoadContext& ctx) { return codec::ReadBool(j, out, ctx); }
    static nlohmann::json Write(bool value) { return value; }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static bool Read(const nlohmann::json& j, I& out, LoadContext& ctx) {
        constexpr auto kMin = static_cast<int64_t>(std::numeric_limits<I>::min());
        constexpr auto kMax = std::numeric_limits<I>::max() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                  ? std::numeric_limits<int64_t>::max()
                                  : static_cast<int64_t>(std::numeric_limits<I>::max());
        int64_t value = 0;
        if (!codec::ReadInteger(j, kMin, kMax, value, ctx)) return false;
        out = static_cast<I>(value);
        return true;
    }
    static nlohmann::json Write(I value) { return value; }
};

template <>
struct FieldCodec<float> {
    static bool Read(const nlohmann::json& j, float& out, LoadContext& ctx) { return codec::ReadFloat(j, out, ctx); }
    static nlohmann::json Write(float value) { return value; }
};

template <>
struct FieldCodec<double> {
    static bool Read(const nlohmann::json& j, double& out, LoadContext& ctx) { return codec::ReadNumber(j, out, ctx); }
    static nlohmann::json Write(double value) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        return codec::ReadString(j, out, ctx);
    }
    static nlohmann::json Write(const std::string& value) { return value; }
};

template <glm::length_t N, glm::qualifier Q>
struct FieldCodec<glm::vec<N, float, Q>> {
    using Vector = glm::vec<N, float, Q>;
    static bool Read(const nlohmann::json& j, Vector& out, LoadContext& ctx) {
        return codec::ReadFloats(j, &out[0], static_cast<std::size_t>(N), ctx);
    }
    static nlohmann::json Write(const Vector& value) {
        return codec::WriteFloats(&value[0], static_cast<std::size_t>(N));
    }
};

template <>
struct FieldCodec<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& out, LoadContext& ctx) {
        Vector3 degrees{0.0f};
        if (!codec::ReadFloats(j, &degrees[0], 3, ctx)) return false;
        out = Euler(degrees);
        return true;
    }
    static nlohmann::json Write(const Quaternion& value) {
        const Vector3 degrees = EulerAngles(value);
        return codec::WriteFloats(&degrees[0], 3);
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& out, LoadContext& ctx) { return codec::ReadColor(j, out, ctx); }
    static nlohmann::json Write(const Color& value) { return codec::WriteColor(value); }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static bool Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            for (const auto& [value, name] : EnumNames<E>::values)
                if (name == text) {
                    out = value;
                    return true;
                }
        }
        std::vector<std::string_view> names;
        for (const auto& entry : EnumNames<E>::values) names.push_back(entry.second);
        return codec::FailEnum(j, names, ctx);
    }
    static nlohmann::json Write(E value) {
        for (const auto& [v, name] : EnumNames<E>::values)
            if (v == value) return std::string(name);
        return static_cast<std::underlying_type_t<E>>(value);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        out = {};
        if (j.is_null()) return true;
        const LoadContext::Node* node = codec::FindReferenced(j, ctx);
        if (!node) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (node->object) out = RefTo(node->object);
        } else if constexpr (std::is_same_v<T, Transform>) {
            if (node->object) out = RefTo(&node->object->transform());
        } else {
            static_assert(std::is_base_of_v<Component, T>,
                          "a reference field holds a GameObject, Transform or component");
            for (const auto& component : node->components)
                if (auto typed = std::dynamic_pointer_cast<T>(component)) {
                    out = Ref<T>(typed);
                    return true;
                }
            return codec::FailMissingComponent(j, typeid(T), ctx);
        }
        return true;
    }
    static nlohmann::json Write(const Ref<T>& value) {
        const T* target = value.get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return codec::WritePath(target);
        else
            return codec::WritePath(&target->gameObject());
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<A>& out, LoadContext& ctx) {
        return codec::ReadAsset(j, out, ctx);
    }
    static nlohmann::json Write(const std::shared_ptr<A>& value) { return codec::WriteAsset(value); }
};

template <>
struct FieldCodec<Binding> {
    static bool Read(const nlohmann::json& j, Binding& out, LoadContext& ctx) {
        return codec::ReadBinding(j, out, ctx);
    }
    static nlohmann::json Write(const Binding& value) { return codec::WriteBinding(value); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected an array");
        std::vector<V> items;
        items.reserve(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto step = ctx.Enter(i);
            V item{};
            ok = ReadField(j[i], item, ctx) && ok;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return ok;
    }
    static nlohmann::json Write(const std::vector<V>& values) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& value : values) array.push_back(WriteField<V>(value));
        return array;
    }
};

}  // namespace engine
