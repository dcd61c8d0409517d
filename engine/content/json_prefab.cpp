/*
 * Turns a parsed JSON document into a tree of plans, proves the plans by a dry run, and later
 * builds live objects from them. Check parses keys into ObjectPlan and ComponentPlan and moves the
 * field values there. CheckFields then reads those values into scratch components that belong to
 * no object. Instantiate and BuildScene repeat the same two passes on real objects: nodes for the
 * whole tree first, fields second. The passes share a node list in a LoadContext and pair nodes
 * with plans purely by order, a parent before its children, so both walks must visit the tree
 * alike.
 */
#include "engine/content/json_prefab.h"

#include <algorithm>
#include <string_view>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;
using ObjectPlan = JsonPrefab::ObjectPlan;
using ComponentPlan = JsonPrefab::ComponentPlan;

struct Counts {
    std::size_t objects = 0;
    std::size_t components = 0;
};

// Objects and components under the given ones, counted without recursion before anything is
// parsed; counting stops once past a limit.
Counts CountObjects(std::vector<const json*> pending) {
    Counts counts;
    // The tests use <= so that a total can go past its limit: the loop ends at 10001 objects,
    // which is how WithinLimits tells too many from exactly 10000.
    while (!pending.empty() && counts.objects <= JsonPrefab::kMaxObjects &&
           counts.components <= JsonPrefab::kMaxComponents) {
        const json& object = *pending.back();
        pending.pop_back();
        // Not an error here: parsing reports such an element later, with its place in the file.
        if (!object.is_object()) continue;
        ++counts.objects;
        if (auto components = object.find("components"); components != object.end() && components->is_array())
            counts.components += components->size();
        if (auto children = object.find("children"); children != object.end() && children->is_array())
            for (const json& child : *children) pending.push_back(&child);
    }
    return counts;
}

// The pointers lead into `array`, so it must stay alive and unchanged while they are in use.
std::vector<const json*> ElementsOf(const json& array) {
    std::vector<const json*> elements;
    for (const json& element : array) elements.push_back(&element);
    return elements;
}

// False after an error line when the file holds more than a file may.
bool WithinLimits(std::vector<const json*> roots, LoadContext& ctx) {
    const Counts counts = CountObjects(std::move(roots));
    if (counts.objects > JsonPrefab::kMaxObjects)
        return ctx.Fail("more than " + std::to_string(JsonPrefab::kMaxObjects) + " objects in one file");
    if (counts.components > JsonPrefab::kMaxComponents)
        return ctx.Fail("more than " + std::to_string(JsonPrefab::kMaxComponents) + " components in one file");
    return true;
}

// An empty parent adds no slash. Under a template's root, whose path is "", Canvas is "Canvas" and
// its child Menu is "Canvas/Menu".
std::string ChildPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Reads `key` of the object, if there, into `out`.
template <class V>
void ReadOptional(const json& object, std::string_view key, V& out, LoadContext& ctx) {
    // A missing key leaves `out` as it was, which is how the defaults in ObjectPlan take effect.
    auto it = object.find(key);
    if (it == object.end()) return;
    auto step = ctx.Enter(key);
    ReadField(*it, out, ctx);
}

// Gives nothing when the type cannot be settled, as no field could be looked up then. A bad field
// is only reported and the plan still returned, so that one load lists the other problems too.
// Field values are moved out of `j`, which is not to be read for them afterwards.
std::optional<ComponentPlan> ParseComponent(json& j, std::size_t index, LoadContext& ctx) {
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
    ComponentPlan plan{index, nullptr, std::nullopt, {}};
    {
        // The inner block ends this step before the fields are entered; otherwise their errors
        // would be placed below the type's key.
        auto step = ctx.Enter(typeKeyName);
        std::string typeName;
        if (!ReadField(*typeKey, typeName, ctx)) return std::nullopt;
        plan.type = TypeRegistry::Global().Find(typeName);
        if (!plan.type) {
            ctx.Fail("unknown component type \"" + typeName + "\"");
            return std::nullopt;
        }
        // AddScratchNodes and CreateObject call `create` without testing it, so a type that has
        // none must stop here.
        if (!plan.type->create) {
            ctx.Fail(typeName + " cannot be added from content");
            return std::nullopt;
        }
    }
    for (const auto& [key, value] : j.items()) {
        if (key == typeKeyName) continue;
        auto step = ctx.Enter(key);
        // The type's own fields are looked up first, so a type that describes an "enabled" field
        // gets the value there, in the field pass. For other types it goes into the plan, and
        // CreateObject applies it before the component is added.
        if (const FieldInfo* field = plan.type->FindField(key)) {
            plan.fields.emplace_back(field, std::move(value));  // the document is done with once parsed
        } else if (key == "enabled") {
            // Read into a local so that a failed read leaves plan.enabled empty.
            bool enabled = true;
            if (ReadField(value, enabled, ctx)) plan.enabled = enabled;
        } else {
            ctx.Fail(plan.type->name + " has no field \"" + key + "\"");
        }
    }
    return plan;
}

// Checks one object's own keys and components, and goes on with the children.
void ParseObject(json& j, ObjectPlan& plan, LoadContext& ctx) {
    // An unknown key does not end the parse: the rest of the object is still checked.
    for (const auto& [key, value] : j.items())
        if (std::find(JsonPrefab::kObjectKeys.begin(), JsonPrefab::kObjectKeys.end(), key) ==
            JsonPrefab::kObjectKeys.end()) {
            auto step = ctx.Enter(key);
            ctx.Fail("unknown key");
        }
    if (!j.contains("name"))
        ctx.Fail("missing \"name\"");
    else
        ReadOptional(j, "name", plan.name, ctx);
    ReadOptional(j, "tag", plan.tag, ctx);
    ReadOptional(j, "active", plan.active, ctx);
    ReadOptional(j, "position", plan.position, ctx);
    ReadOptional(j, "rotation", plan.rotation, ctx);
    ReadOptional(j, "scale", plan.scale, ctx);
    if (j.contains("layer")) {
        auto step = ctx.Enter("layer");
        // The range is tested only after a good read, so a value of the wrong type gives one
        // error, not two. 31 passes and 32 fails.
        if (ReadField(j.at("layer"), plan.layer, ctx) && (plan.layer < 0 || plan.layer >= JsonPrefab::kLayerCount))
            ctx.Fail("expected a layer from 0 to " + std::to_string(JsonPrefab::kLayerCount - 1));
    }

    if (auto components = j.find("components"); components != j.end()) {
        auto step = ctx.Enter("components");
        if (!components->is_array()) ctx.Fail("expected an array");
        // The array test is repeated because size() is not 0 for an object or a string, and
        // indexing those by number throws.
        for (std::size_t i = 0; components->is_array() && i < components->size(); ++i) {
            auto at = ctx.Enter(i);
            // A component that fails is left out, so places in the plan can differ from places in
            // the file. If element 0 fails, element 1 becomes plan.components[0] but keeps index
            // 1, and its field errors still say /components/1.
            if (auto component = ParseComponent((*components)[i], i, ctx))
                plan.components.push_back(std::move(*component));
        }
    }

    if (auto children = j.find("children"); children != j.end()) {
        auto step = ctx.Enter("children");
        if (!children->is_array()) ctx.Fail("expected an array");
        for (std::size_t i = 0; children->is_array() && i < children->size(); ++i) {
            auto at = ctx.Enter(i);
            json& child = (*children)[i];
            if (!child.is_object()) {
                ctx.Fail("expected an object");
                continue;
            }
            ObjectPlan childPlan;
            childPlan.index = i;
            ParseObject(child, childPlan, ctx);
            // Kept even if the child had problems, so that the dry run can report those in its
            // field values as well.
            plan.children.push_back(std::move(childPlan));
        }
    }
}

// Counts the object itself, so one without children gives 1.
std::size_t ObjectsIn(const ObjectPlan& plan) {
    std::size_t count = 1;
    for (const ObjectPlan& child : plan.children) count += ObjectsIn(child);
    return count;
}

// Names the object and its children by path and adds their nodes, each before its children's, with
// scratch instances of their components for the field pass.
void AddScratchNodes(ObjectPlan& plan, const std::string& parentPath, bool templateRoot, LoadContext& ctx) {
    // A template's root is named by the empty path, whatever its "name"; a scene's root has its
    // name as its path.
    plan.path = templateRoot ? "" : ChildPath(parentPath, plan.name);
    std::vector<std::shared_ptr<Component>> scratch;
    scratch.reserve(plan.components.size());
    for (const ComponentPlan& component : plan.components) scratch.push_back(component.type->create());
    // The null object marks nothing as built yet: the dry run has components alone. The node must
    // be added before the children's, since ReadFields counts on that order.
    ctx.AddNode({plan.path, nullptr, std::move(scratch)});
    for (ObjectPlan& child : plan.children) AddScratchNodes(child, plan.path, false, ctx);
}

// Reads every field of the object and its children into the components of their nodes, which
// are taken in the order ParseObject (or CreateObject) added them.
void ReadFields(const ObjectPlan& plan, std::size_t& nodeIndex, LoadContext& ctx) {
    // The index is shared by reference through the recursion, so a sibling goes on after the whole
    // subtree before it. A root with children A and C, where A has a child B, takes nodes 0 for
    // the root, 1 for A, 2 for B and 3 for C.
    LoadContext::Node& node = ctx.node(nodeIndex++);
    for (std::size_t k = 0; k < plan.components.size(); ++k) {
        const ComponentPlan& component = plan.components[k];
        // Place k matches because the node's components were created by a loop over this same
        // plan.components.
        Component& target = *node.components[k];
        auto inComponents = ctx.Enter("components");
        auto atComponent = ctx.Enter(component.index);
        for (const auto& [field, value] : component.fields) {
            auto atField = ctx.Enter(field->name);
            field->read(target, value, ctx);
        }
    }
    for (const ObjectPlan& child : plan.children) {
        auto inChildren = ctx.Enter("children");
        auto atChild = ctx.Enter(child.index);
        ReadFields(child, nodeIndex, ctx);
    }
}

// Creates the object and its children with their components but reads no field: that waits until
// the nodes of the whole tree exist, so a reference may name an object that comes later in the
// file.
GameObject& CreateObject(Engine& engine, const ObjectPlan& plan, Transform* parent, LoadContext& ctx) {
    GameObject& object = engine.CreateGameObject(plan.name, parent);
    object.tag = plan.tag;
    object.layer = plan.layer;
    Transform& transform = object.transform();
    transform.SetLocalPosition(plan.position);
    transform.SetLocalRotation(plan.rotation);
    transform.SetLocalScale(plan.scale);
    if (!plan.active) object.SetActive(false);
    std::vector<std::shared_ptr<Component>> components;
    for (const ComponentPlan& componentPlan : plan.components) {
        std::shared_ptr<Component> component = componentPlan.type->create();
        // Set before AddComponent, so the component already has this state when it joins the
        // object.
        if (componentPlan.enabled) component->enabled = *componentPlan.enabled;
        object.AddComponent(component);
        components.push_back(std::move(component));
    }
    ctx.AddNode({plan.path, &object, std::move(components)});
    for (const ObjectPlan& child : plan.children) CreateObject(engine, child, &transform, ctx);
    return object;
}

// The creation steps of everything made while it lives run when it ends, after every field is set.
class CreationBatch {
public:
    explicit CreationBatch(Engine& engine) : engine_(engine) { engine_.BeginCreationBatch(); }
    ~CreationBatch() { engine_.EndCreationBatch(); }
    // A copy would end the same batch a second time.
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Engine& engine_;
};

}  // namespace

JsonPrefab::JsonPrefab(std::string path, Kind kind) : Prefab(std::move(path)), kind_(kind) {}

// The document is taken by value because parsing empties it of its field values. Problems found
// while parsing and in the dry run go to one context, so the result counts both.
int JsonPrefab::Check(Resources& resources, std::string file, json document) {
    file_ = std::move(file);
    roots_.clear();
    LoadContext ctx(resources, file_);
    if (kind_ == Kind::Template) {
        if (!document.is_object()) {
            ctx.Fail("expected an object");
        } else if (WithinLimits({&document}, ctx)) {
            roots_.emplace_back();
            ParseObject(document, roots_.back(), ctx);
        }
    } else if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        ctx.Fail("expected {\"objects\": [ ...root objects ]}");
    } else if (WithinLimits(ElementsOf(document["objects"]), ctx)) {
        for (const auto& [key, value] : document.items())
            if (key != "objects") {
                auto step = ctx.Enter(key);
                ctx.Fail("unknown key");
            }
        // Ends with this block, before CheckFields enters "objects" itself; held longer, it would
        // put the key into the pointers twice.
        auto inObjects = ctx.Enter("objects");
        json& objects = document["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto at = ctx.Enter(i);
            if (!objects[i].is_object()) {
                ctx.Fail("expected an object");
                continue;
            }
            roots_.emplace_back();
            roots_.back().index = i;
            ParseObject(objects[i], roots_.back(), ctx);
        }
    }

    // Runs after parse errors too, on whatever plans were made, to report bad field values in the
    // same load.
    return CheckFields(ctx);
}

// Skips ParseObject and WithinLimits, so each component plan must already have a type with a
// `create`.
int JsonPrefab::Check(Resources& resources, std::string file, std::vector<ObjectPlan> roots) {
    file_ = std::move(file);
    roots_ = std::move(roots);
    LoadContext ctx(resources, file_);
    return CheckFields(ctx);
}

// Sets the paths, the object count that later builds reserve by, and whether the prefab may be
// instantiated.
int JsonPrefab::CheckFields(LoadContext& ctx) {
    objectCount_ = 0;
    for (const ObjectPlan& root : roots_) objectCount_ += ObjectsIn(root);
    ctx.ReserveNodes(objectCount_);
    for (ObjectPlan& root : roots_) AddScratchNodes(root, "", kind_ == Kind::Template, ctx);
    // The dry run: every field read into the scratch components, references checked by path.
    std::size_t nodeIndex = 0;
    if (kind_ == Kind::Template) {
        for (const ObjectPlan& root : roots_) ReadFields(root, nodeIndex, ctx);
    } else {
        auto inObjects = ctx.Enter("objects");
        for (const ObjectPlan& root : roots_) {
            auto at = ctx.Enter(root.index);
            ReadFields(root, nodeIndex, ctx);
        }
    }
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
    ctx.ReserveNodes(objectCount_);
    // Declared after `ctx`, so it is destroyed first: the creation steps run while the context and
    // its nodes still exist, and after the fields are read.
    CreationBatch batch(engine);
    GameObject& root = CreateObject(engine, roots_.front(), parent, ctx);
    // Replaces the position and rotation that CreateObject took from the file; the root's scale
    // stays as the file has it.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    std::size_t nodeIndex = 0;
    ReadFields(roots_.front(), nodeIndex, ctx);
    return RefTo(&root);
}

void JsonPrefab::BuildScene(Engine& engine) const {
    LoadContext ctx(engine.resources(), file_);
    ctx.ReserveNodes(objectCount_);
    CreationBatch batch(engine);
    // Every root is created before any field is read, so a field in the first root can refer to an
    // object under the last.
    for (const ObjectPlan& root : roots_) CreateObject(engine, root, nullptr, ctx);
    std::size_t nodeIndex = 0;
    auto inObjects = ctx.Enter("objects");
    // One nodeIndex runs on across the roots, in the order the loop above created them.
    for (const ObjectPlan& root : roots_) {
        auto at = ctx.Enter(root.index);
        ReadFields(root, nodeIndex, ctx);
    }
}

}  // namespace engine
