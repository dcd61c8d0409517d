/*
 * Turns JSON values into fields and back, doing the work the codec templates share. A reader
 * checks the JSON kind and range before converting, and reports a mismatch through the load
 * context. The plain value readers leave the output as it was on failure, while the asset and
 * binding readers clear it first. References resolve against the objects of the same file, and
 * component types against the global registry.
 */
#include "engine/content/field_codec.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "engine/content/resources.h"

namespace engine::codec {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// A number that a float holds (converting a larger one is undefined).
bool IsFloat(const json& j) {
    // The comparison is made in double, before any narrowing: 1e39 is above the float maximum of
    // about 3.4e38 and is refused. Infinity and NaN fail it too.
    return j.is_number() && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Builds the byte digit by digit and scales it to 0..1: "80" gives 8 * 16 + 0 = 128, then 128 /
// 255, about 0.502.
std::optional<float> HexByte(std::string_view two) {
    int value = 0;
    for (char c : two) {
        // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte may
        // be.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return static_cast<float>(value) / 255.0f;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view text) {
    // Both lengths leave whole pairs after the '#', so each substr below yields exactly two
    // characters.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters read pairs at 1, 3 and 5 and leave alpha at 1; nine also read alpha at 7.
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        auto channel = HexByte(text.substr(1 + 2 * i, 2));
        if (!channel) return std::nullopt;
        channels[i] = *channel;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string JoinNames(const std::vector<std::string_view>& names) {
    std::string joined;
    for (auto name : names) joined += (joined.empty() ? "" : ", ") + std::string(name);
    return joined;
}

// The common body of the ReadAsset overloads: load is the one call that differs, and kind only
// words the errors.
template <class A, class Load>
bool ReadAssetWith(const json& j, std::shared_ptr<A>& out, LoadContext& ctx, std::string_view kind, Load load) {
    // Cleared before any check, so a failed read cannot leave an earlier asset in the field. A
    // JSON null then succeeds as "none".
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Fail("expected the resource path of a " + std::string(kind));
    const auto& path = j.get_ref<const std::string&>();
    out = load(ctx.resources(), path);
    if (!out) return ctx.Fail("missing " + std::string(kind) + " " + Quoted(path));
    return true;
}

template <class A>
json NameOf(const std::shared_ptr<A>& asset) {
    return asset ? json(asset->name) : json(nullptr);
}

}  // namespace

bool ReadBool(const json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out = j.get<bool>();
    return true;
}

// Works on the JSON number's stored kind, so 3.0 is refused although its value is whole.
bool ReadInteger(const json& j, int64_t min, int64_t max, int64_t& out, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail("expected an integer");
    // An unsigned value is compared as uint64_t, since one above the int64_t maximum would turn
    // negative if converted first and could pass. It skips the lower bound, so min must not be
    // positive and max must not be negative; the integer codec's type limits meet both.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(max)
                                             : j.get<int64_t>() >= min && j.get<int64_t>() <= max;
    if (!fits) return ctx.Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
    out = j.get<int64_t>();
    return true;
}

bool ReadNumber(const json& j, double& out, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    out = j.get<double>();
    return true;
}

bool ReadFloat(const json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    // Tested apart from the kind, so that a number too large gets its own message.
    if (!IsFloat(j)) return ctx.Fail("expected a number that fits a float");
    out = j.get<float>();
    return true;
}

bool ReadString(const json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string");
    out = j.get<std::string>();
    return true;
}

bool ReadFloats(const json& j, float* out, std::size_t count, LoadContext& ctx) {
    bool ok = j.is_array() && j.size() == count;
    // Every element is checked before the first is stored, so a bad array leaves out untouched.
    // The ok in the condition also keeps j[i] from being used on something that is not an array.
    for (std::size_t i = 0; ok && i < count; ++i) ok = IsFloat(j[i]);
    if (!ok) return ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i) out[i] = j[i].get<float>();
    return true;
}

json WriteFloats(const float* values, std::size_t count) {
    json array = json::array();
    for (std::size_t i = 0; i < count; ++i) array.push_back(values[i]);
    return array;
}

// Accepts either form and falls through to one shared error, so a malformed hex string and an
// array with a bad element report alike.
bool ReadColor(const json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (auto color = ParseHexColor(j.get_ref<const std::string&>())) {
            out = *color;
            return true;
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, which is what a three-element array keeps.
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        bool numbers = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            numbers = numbers && IsFloat(j[i]);
            // The first bad element turns numbers false for good, so no value is converted after
            // it.
            if (numbers) channels[i] = j[i].get<float>();
        }
        if (numbers) {
            out = Color{channels[0], channels[1], channels[2], channels[3]};
            return true;
        }
    }
    return ctx.Fail("expected a colour: [r, g, b, a] or \"#RRGGBB[AA]\"");
}

json WriteColor(const Color& color) { return json::array({color.r, color.g, color.b, color.a}); }

bool FailEnum(const json& j, const std::vector<std::string_view>& names, LoadContext& ctx) {
    // A string gets its own text quoted back; any other kind gets just the list of names.
    if (j.is_string())
        return ctx.Fail("unknown value " + Quoted(j.get_ref<const std::string&>()) + " (one of: " + JoinNames(names) +
                        ")");
    return ctx.Fail("expected one of: " + JoinNames(names));
}

const LoadContext::Node* FindReferenced(const json& j, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected an object path");
        return nullptr;
    }
    const auto& path = j.get_ref<const std::string&>();
    const LoadContext::Node* node = ctx.FindNode(path);
    if (!node) ctx.Fail("no object " + Quoted(path) + " in this file");
    return node;
}

// Expects j to be the path string that FindReferenced has already accepted; get would throw for
// another kind.
bool FailMissingComponent(const json& j, const std::type_info& type, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
    // A field may hold a component type that is not registered, so there may be no name to show.
    const std::string name = info ? info->name : "component of this field's type";
    return ctx.Fail("no " + name + " on " + Quoted(j.get<std::string>()));
}

json WritePath(const GameObject* object) {
    if (!object) return nullptr;
    std::string path = object->name();
    // Each parent is put in front: "Yes" becomes "Menu/Yes", then "Canvas/Menu/Yes".
    for (const GameObject* up = object->parentObject(); up; up = up->parentObject()) path = up->name() + "/" + path;
    return path;
}

// The overload is picked by the pointer's type, so a new kind of asset needs its own ReadAsset and
// WriteAsset for the shared_ptr codec to compile.
bool ReadAsset(const json& j, std::shared_ptr<Material>& out, LoadContext& ctx) {
    return ReadAssetWith(j, out, ctx, "material", [](Resources& r, const std::string& p) { return r.LoadMaterial(p); });
}
bool ReadAsset(const json& j, std::shared_ptr<Texture2D>& out, LoadContext& ctx) {
    return ReadAssetWith(j, out, ctx, "texture", [](Resources& r, const std::string& p) { return r.LoadTexture(p); });
}
bool ReadAsset(const json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx) {
    return ReadAssetWith(j, out, ctx, "sprite", [](Resources& r, const std::string& p) { return r.LoadSprite(p); });
}
bool ReadAsset(const json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx) {
    return ReadAssetWith(j, out, ctx, "mesh", [](Resources& r, const std::string& p) { return r.LoadMesh(p); });
}
bool ReadAsset(const json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx) {
    return ReadAssetWith(j, out, ctx, "audio clip",
                         [](Resources& r, const std::string& p) { return r.LoadAudioClip(p); });
}
bool ReadAsset(const json& j, std::shared_ptr<const Prefab>& out, LoadContext& ctx) {
    return ReadAssetWith(j, out, ctx, "template", [](Resources& r, const std::string& p) { return r.LoadPrefab(p); });
}

json WriteAsset(const std::shared_ptr<Material>& asset) { return NameOf(asset); }
json WriteAsset(const std::shared_ptr<Texture2D>& asset) { return NameOf(asset); }
json WriteAsset(const std::shared_ptr<Sprite>& asset) { return NameOf(asset); }
json WriteAsset(const std::shared_ptr<Mesh>& asset) { return NameOf(asset); }
json WriteAsset(const std::shared_ptr<AudioClip>& asset) { return NameOf(asset); }
// A prefab is written by its path, unlike the assets above, which are written by name.
json WriteAsset(const std::shared_ptr<const Prefab>& asset) { return asset ? json(asset->path()) : json(nullptr); }

// Validates in stages, each using what the one before it found: keys, target, component, method,
// argument, and last whether the target carries the component. A failure part way can leave out
// partly filled.
bool ReadBinding(const json& j, Binding& out, LoadContext& ctx) {
    out = {};
    if (!j.is_object()) return ctx.Fail("expected a binding {\"target\", \"component\", \"method\"}");
    bool ok = true;
    // Key errors are gathered rather than returned at once, so one load reports every unknown and
    // missing key. The at() calls below rely on the three keys being present.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument") {
            auto step = ctx.Enter(key);
            ok = ctx.Fail("unknown key");
        }
    for (const char* key : {"target", "component", "method"})
        if (!j.contains(key)) ok = ctx.Fail("missing " + Quoted(key));
    if (!ok) return false;

    const LoadContext::Node* target = nullptr;
    {
        auto step = ctx.Enter("target");
        // The reference codec would accept null as "none", but a binding needs a target, and the
        // lookup below needs a string.
        if (j.at("target").is_null()) return ctx.Fail("expected an object path");
        if (!FieldCodec<Ref<GameObject>>::Read(j.at("target"), out.target, ctx)) return false;
        // The node is fetched as well as the reference because the last check needs its component
        // list, and the codec can succeed with an empty reference when a node has no object.
        target = ctx.FindNode(j.at("target").get<std::string>());
    }
    const TypeInfo* type = nullptr;
    {
        auto step = ctx.Enter("component");
        if (!ReadString(j.at("component"), out.component, ctx)) return false;
        type = TypeRegistry::Global().Find(out.component);
        if (!type) return ctx.Fail("unknown component type " + Quoted(out.component));
    }
    const MethodInfo* method = nullptr;
    {
        auto step = ctx.Enter("method");
        if (!ReadString(j.at("method"), out.method, ctx)) return false;
        method = type->FindMethod(out.method);
        if (!method) return ctx.Fail(out.component + " has no method " + Quoted(out.method));
    }
    if (j.contains("argument")) {
        auto step = ctx.Enter("argument");
        int argument = 0;
        if (!FieldCodec<int>::Read(j.at("argument"), argument, ctx)) return false;
        // Comes after the int check, so an argument of the wrong kind is reported as that first.
        // Together with the branch below it keeps argument present exactly when the method takes
        // an int, which Invoke tests again.
        if (!method->takesInt) return ctx.Fail(out.component + "." + out.method + " takes no argument");
        out.argument = argument;
    } else if (method->takesInt) {
        return ctx.Fail(out.component + "." + out.method + " needs an int \"argument\"");
    }
    bool hasComponent = false;
    // The same type test that Invoke uses to pick its component, so a binding that names a base
    // type is met by a component derived from it.
    for (const auto& component : target->components) hasComponent = hasComponent || IsOfType(*component, *type);
    if (!hasComponent) {
        auto step = ctx.Enter("target");
        return ctx.Fail("no " + out.component + " on " + Quoted(j.at("target").get<std::string>()));
    }
    return true;
}

json WriteBinding(const Binding& binding) {
    json j = {
        {"target", WritePath(binding.target.get())}, {"component", binding.component}, {"method", binding.method}};
    // The key is left out when there is no argument, because ReadBinding would refuse a null
    // there.
    if (binding.argument) j["argument"] = *binding.argument;
    return j;
}

}  // namespace engine::codec
