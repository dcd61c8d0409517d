/*
 * Turns a JSON document into a tree of object specs, checks it in full, and builds live objects
 * from it. Check parses keys and component types, adding one node of scratch components per
 * object, and then reads every field into those as a rehearsal. Instantiate and BuildScene first
 * create all the objects and then read the same fields into the real components, so that a
 * reference by path can reach an object made later. Nodes are matched to specs by a running index
 * alone, so every pass must visit a parent first and then its children in order.
 */
#include "engine/json_prefab.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/engine.h"
#include "engine/field_codec.h"
#include "engine/load_context.h"
#include "engine/log.h"
#include "engine/type_registry.h"

namespace engine {
namespace {

using nlohmann::json;
using ObjectSpec = JsonPrefab::ObjectSpec;
using ComponentSpec = JsonPrefab::ComponentSpec;

// ParseObject reports a key that is not listed here as unknown, even if it also reads it, so a new
// key has to be added in both places.
constexpr std::array<std::string_view, 9> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                         "rotation", "scale", "components", "children"};
constexpr int kLayerCount = 32;

// An empty parent path adds no slash: "Arm" at the top, then "Arm/Hand" below it.
std::string ChildPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Reads `key` of the object, if there, into `out`.
template <class V>
void ReadOptional(const json& object, std::string_view key, V& out, LoadContext& ctx) {
    // A missing key is no error: `out` keeps the default it came with.
    auto it = object.find(key);
    if (it == object.end()) return;
    auto step = ctx.Enter(key);
    ReadField(*it, out, ctx);
}

// Gives nothing back when the type cannot be used. A bad field is only reported and the component
// kept, so that one check can list several mistakes.
std::optional<ComponentSpec> ParseComponent(const json& j, std::size_t index,
                                            std::vector<std::shared_ptr<Component>>& scratch, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("expected a component {\"type\": ...}");
        return std::nullopt;
    }
    // A type with a field named "type" (an obstacle's kind) names itself with "component".
    const char* typeKeyName = j.contains("component") ? "component" : "type";
    auto typeKey = j.find(typeKeyName);
    if (typeKey == j.end()) {
        ctx.Fail("missing \"type\"");
        return std::nullopt;
    }
    // The index is the place in the JSON array, not in spec.components. If entry 0 is rejected,
    // entry 1 lands in slot 0 but errors still name it as 1.
    ComponentSpec spec{index, nullptr, std::nullopt, {}};
    {
        auto step = ctx.Enter(typeKeyName);
        std::string typeName;
        if (!ReadField(*typeKey, typeName, ctx)) return std::nullopt;
        spec.type = TypeRegistry::Global().Find(typeName);
        if (!spec.type) {
            ctx.Fail("unknown component type \"" + typeName + "\"");
            return std::nullopt;
        }
        // Without a factory neither the scratch instance nor the live one could be made.
        if (!spec.type->create) {
            ctx.Fail(typeName + " cannot be added from content");
            return std::nullopt;
        }
    }
    for (const auto& [key, value] : j.items()) {
        if (key == typeKeyName) continue;
        auto step = ctx.Enter(key);
        // Asked first, so a type's own field named "enabled" wins over the general switch below.
        if (const FieldInfo* field = spec.type->FindField(key)) {
            spec.fields.emplace_back(field, value);
        } else if (key == "enabled") {
            // Stays unset in the spec unless the content gives it, and CreateObject then leaves
            // the component's own default alone.
            bool enabled = true;
            if (ReadField(value, enabled, ctx)) spec.enabled = enabled;
        } else {
            ctx.Fail(spec.type->name + " has no field \"" + key + "\"");
        }
    }
    // Pushed only once the component is accepted, so that scratch and spec.components stay in
    // step; ReadFields pairs them by position.
    scratch.push_back(spec.type->create());
    return spec;
}

// Checks one object's own keys and components, makes scratch instances of the components for the
// field pass, and goes on with the children. The object's node is added before its children's.
void ParseObject(const json& j, const std::string& parentPath, bool templateRoot, ObjectSpec& spec,
                 LoadContext& ctx) {
    for (const auto& [key, value] : j.items())
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            auto step = ctx.Enter(key);
            ctx.Fail("unknown key");
        }
    if (!j.contains("name"))
        ctx.Fail("missing \"name\"");
    else
        ReadOptional(j, "name", spec.name, ctx);
    // A template's root has the empty path, so paths inside a template leave out the root's name.
    spec.path = templateRoot ? "" : ChildPath(parentPath, spec.name);
    ReadOptional(j, "tag", spec.tag, ctx);
    ReadOptional(j, "active", spec.active, ctx);
    ReadOptional(j, "position", spec.position, ctx);
    ReadOptional(j, "rotation", spec.rotation, ctx);
    ReadOptional(j, "scale", spec.scale, ctx);
    if (j.contains("layer")) {
        auto step = ctx.Enter("layer");
        // The range is tested only after a successful read, so one bad value gives one message. 0
        // to 31 pass, 32 fails.
        if (ReadField(j.at("layer"), spec.layer, ctx) && (spec.layer < 0 || spec.layer >= kLayerCount))
            ctx.Fail("expected a layer from 0 to " + std::to_string(kLayerCount - 1));
    }

    std::vector<std::shared_ptr<Component>> scratch;
    if (auto components = j.find("components"); components != j.end()) {
        auto step = ctx.Enter("components");
        if (!components->is_array()) ctx.Fail("expected an array");
        // The array test is repeated in the loop because size() also answers for other kinds, with
        // the member count for an object and 1 for a string, and indexing those by number would
        // throw.
        for (std::size_t i = 0; components->is_array() && i < components->size(); ++i) {
            auto at = ctx.Enter(i);
            if (auto component = ParseComponent((*components)[i], i, scratch, ctx))
                spec.components.push_back(std::move(*component));
        }
    }
    // A check has no live object, hence the null; CreateObject fills in the real one.
    ctx.AddNode({spec.path, nullptr, std::move(scratch)});

    if (auto children = j.find("children"); children != j.end()) {
        auto step = ctx.Enter("children");
        if (!children->is_array()) ctx.Fail("expected an array");
        for (std::size_t i = 0; children->is_array() && i < children->size(); ++i) {
            auto at = ctx.Enter(i);
            const json& child = (*children)[i];
            if (!child.is_object()) {
                ctx.Fail("expected an object");
                continue;
            }
            ObjectSpec childSpec;
            childSpec.index = i;
            ParseObject(child, spec.path, false, childSpec, ctx);
            spec.children.push_back(std::move(childSpec));
        }
    }
}

// Reads every field of the object and its children into the components of their nodes, which
// are taken in the order ParseObject (or CreateObject) added them.
void ReadFields(const ObjectSpec& spec, std::size_t& nodeIndex, LoadContext& ctx) {
    // The index is shared by the whole recursion: the root takes 0, its first child 1, that
    // child's own child 2, and the root's second child 3.
    LoadContext::Node& node = ctx.node(nodeIndex++);
    for (std::size_t k = 0; k < spec.components.size(); ++k) {
        const ComponentSpec& component = spec.components[k];
        Component& target = *node.components[k];
        auto inComponents = ctx.Enter("components");
        auto atComponent = ctx.Enter(component.index);
        for (const auto& [field, value] : component.fields) {
            auto atField = ctx.Enter(field->name);
            field->read(target, value, ctx);
        }
    }
    for (const ObjectSpec& child : spec.children) {
        auto inChildren = ctx.Enter("children");
        auto atChild = ctx.Enter(child.index);
        ReadFields(child, nodeIndex, ctx);
    }
}

GameObject& CreateObject(Engine& engine, const ObjectSpec& spec, Transform* parent, LoadContext& ctx) {
    GameObject& object = engine.CreateGameObject(spec.name, parent);
    object.tag = spec.tag;
    object.layer = spec.layer;
    Transform& transform = object.transform();
    transform.SetLocalPosition(spec.position);
    transform.SetLocalRotation(spec.rotation);
    transform.SetLocalScale(spec.scale);
    if (!spec.active) object.SetActive(false);
    std::vector<std::shared_ptr<Component>> components;
    for (const ComponentSpec& componentSpec : spec.components) {
        std::shared_ptr<Component> component = componentSpec.type->create();
        if (componentSpec.enabled) component->enabled = *componentSpec.enabled;
        object.AddComponent(component);
        components.push_back(std::move(component));
    }
    ctx.AddNode({spec.path, &object, std::move(components)});
    // Children come after this object's node is added, the same order as in ParseObject, so
    // ReadFields can walk either set of nodes.
    for (const ObjectSpec& child : spec.children) CreateObject(engine, child, &transform, ctx);
    return object;
}

// The creation steps of everything made while it lives run when it ends, after every field is set.
class CreationBatch {
public:
    explicit CreationBatch(Engine& engine) : engine_(engine) { engine_.BeginCreationBatch(); }
    // Ending in the destructor closes the batch on every way out of the scope, an exception
    // included.
    ~CreationBatch() { engine_.EndCreationBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Engine& engine_;
};

}  // namespace

JsonPrefab::JsonPrefab(std::string path, Kind kind) : Prefab(std::move(path)), kind_(kind) {}

int JsonPrefab::Check(Resources& resources, std::string file, const json& document) {
    file_ = std::move(file);
    // Dropped first, so that checking again starts from nothing instead of adding to the earlier
    // roots.
    roots_.clear();
    LoadContext ctx(resources, file_);
    if (kind_ == Kind::Template) {
        if (!document.is_object()) {
            ctx.Fail("expected an object");
        } else {
            roots_.emplace_back();
            ParseObject(document, "", true, roots_.back(), ctx);
        }
    } else if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        ctx.Fail("expected {\"objects\": [ ...root objects ]}");
    } else {
        for (const auto& [key, value] : document.items())
            if (key != "objects") {
                auto step = ctx.Enter(key);
                ctx.Fail("unknown key");
            }
        auto inObjects = ctx.Enter("objects");
        const json& objects = document["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto at = ctx.Enter(i);
            if (!objects[i].is_object()) {
                ctx.Fail("expected an object");
                continue;
            }
            // ParseObject fills the element in place. It never grows roots_, so the reference
            // stays valid through the whole recursion.
            roots_.emplace_back();
            roots_.back().index = i;
            ParseObject(objects[i], "", false, roots_.back(), ctx);
        }
    }

    // The dry run: every field read into the scratch components, references checked by path.
    std::size_t nodeIndex = 0;
    // Runs even after parse errors, to report field errors in the same go. Rejected objects have
    // neither spec nor node, so the two still line up.
    if (kind_ == Kind::Template) {
        for (const ObjectSpec& root : roots_) ReadFields(root, nodeIndex, ctx);
    } else {
        auto inObjects = ctx.Enter("objects");
        for (const ObjectSpec& root : roots_) {
            auto at = ctx.Enter(root.index);
            ReadFields(root, nodeIndex, ctx);
        }
    }
    // A single error is enough to make Instantiate refuse the template.
    checked_ = ctx.errorCount() == 0;
    return ctx.errorCount();
}

Ref<GameObject> JsonPrefab::Instantiate(Engine& engine, Vector3 position, Quaternion rotation,
                                        Transform* parent) const {
    // Only a template that another names while it is being checked can be unchecked here.
    if (!checked_) {
        Log::Error("Cannot instantiate template \"" + path() + "\": it did not load");
        return {};
    }
    LoadContext ctx(engine.resources(), file_);
    // Declared after ctx and so destroyed before it: the creation steps run while the context
    // still exists.
    CreationBatch batch(engine);
    GameObject& root = CreateObject(engine, roots_.front(), parent, ctx);
    // The caller's world position and rotation replace those written for the template's root; its
    // scale stays.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    std::size_t nodeIndex = 0;
    ReadFields(roots_.front(), nodeIndex, ctx);
    return RefTo(&root);
}

void JsonPrefab::BuildScene(Engine& engine) const {
    LoadContext ctx(engine.resources(), file_);
    CreationBatch batch(engine);
    // All roots exist before any field is read, so the first may refer to the last.
    for (const ObjectSpec& root : roots_) CreateObject(engine, root, nullptr, ctx);
    std::size_t nodeIndex = 0;
    auto inObjects = ctx.Enter("objects");
    for (const ObjectSpec& root : roots_) {
        auto at = ctx.Enter(root.index);
        ReadFields(root, nodeIndex, ctx);
    }
}

}  // namespace engine
