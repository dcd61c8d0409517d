/*
 * Builds the object and component plans of a template or scene in one pass over its text.
 * PlanReader::Read starts at the root, Object calls itself for children through Elements, and
 * Component reads a component's members into a scratch list before it matches them to the type's
 * fields. The shared cursor must stand on the opening bracket when Object, Component or Elements
 * is entered. Any refusal unwinds the whole read as NotTaken, so the caller gets a complete plan
 * or nothing.
 */
#include "engine/content/quick_prefab.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/json_cursor.h"
#include "engine/content/json_reader.h"
#include "engine/content/quick_json.h"
#include "engine/content/quick_values.h"
#include "engine/content/type_registry.h"

namespace engine {
namespace {

using nlohmann::json;
using ObjectPlan = JsonPrefab::ObjectPlan;
using ComponentPlan = JsonPrefab::ComponentPlan;

// Containers are counted as QuickJsonReader counts them: each value one deeper than the container
// it is in. Every key the check would not take, a key given twice included (the document keeps
// the last), throws NotTaken.
class PlanReader {
public:
    explicit PlanReader(std::string_view text) : cursor_(text), values_(cursor_, kMaxJsonDepth) {}

    std::vector<ObjectPlan> Read(JsonPrefab::Kind kind) {
        std::vector<ObjectPlan> roots;
        cursor_.SkipSpace();
        if (kind == JsonPrefab::Kind::Template) {
            Object(0, roots.emplace_back());
        } else {
            // {"objects": [ ...root objects ]}, that key alone
            values_.CheckDepth(0);
            cursor_.Expect('{');
            if (Key() != "objects") throw NotTaken{};
            // The outer object is at depth 0 and its array at 1, so the root objects are at 2,
            // where a template's root is at 0.
            Elements(1, [&](std::size_t i) {
                ObjectPlan& root = roots.emplace_back();
                root.index = i;
                Object(2, root);
            });
            cursor_.SkipSpace();
            cursor_.Expect('}');
        }
        cursor_.SkipSpace();
        if (!cursor_.AtEnd()) throw NotTaken{};
        return roots;
    }

private:
    // The key of the member that comes next, with the cursor on its value.
    std::string_view Key() {
        cursor_.SkipSpace();
        const std::string_view key = cursor_.PlainString();  // no key the check takes has an escape
        cursor_.SkipSpace();
        cursor_.Expect(':');
        cursor_.SkipSpace();
        return key;
    }

    // [e, e, ...] at `depth`, each element read by `read` with its index.
    template <class Read>
    void Elements(std::size_t depth, Read read) {
        values_.CheckDepth(depth);
        cursor_.Expect('[');
        cursor_.SkipSpace();
        // Only an empty list may close here: after a comma the loop goes straight to `read`, so
        // Object or Component meets the bracket of [a,] and refuses it.
        if (cursor_.Take(']')) return;
        std::size_t index = 0;
        do {
            cursor_.SkipSpace();
            read(index++);
            cursor_.SkipSpace();
        } while (cursor_.Take(','));
        cursor_.Expect(']');
    }

    // Into `plan`, made in place in its parent's list: nothing is added to that list meanwhile.
    void Object(std::size_t depth, ObjectPlan& plan) {
        if (++objects_ > JsonPrefab::kMaxObjects) throw NotTaken{};
        values_.CheckDepth(depth);
        cursor_.Expect('{');
        unsigned seen = 0;
        do {
            const std::string_view key = Key();
            const auto known = std::find(JsonPrefab::kObjectKeys.begin(), JsonPrefab::kObjectKeys.end(), key);
            // Each known key has the bit of its place in kObjectKeys: the third has 1u << 2 = 4,
            // and a second sight of it finds that bit set in `seen`. An unknown key gets the bit
            // one past the last, which goes unused because the next line throws.
            const unsigned bit = 1u << (known - JsonPrefab::kObjectKeys.begin());
            if (known == JsonPrefab::kObjectKeys.end() || (seen & bit) != 0) throw NotTaken{};
            seen |= bit;
            ObjectValue(key, depth + 1, plan);
            cursor_.SkipSpace();
        } while (cursor_.Take(','));
        cursor_.Expect('}');
        // Bit 0 belongs to the first entry of kObjectKeys, so "name" has to stay first in that
        // list.
        if ((seen & 1u) == 0) throw NotTaken{};  // no "name"
    }

    // The value of one of an object's own keys, as the check reads it.
    void ObjectValue(std::string_view key, std::size_t depth, ObjectPlan& plan) {
        if (key == "name") {
            plan.name = cursor_.String();
        } else if (key == "tag") {
            plan.tag = cursor_.String();
        } else if (key == "layer") {
            const auto number = cursor_.ReadShortNumber();
            if (!number || !number->integer || number->whole() < 0 || number->whole() >= JsonPrefab::kLayerCount)
                throw NotTaken{};
            plan.layer = static_cast<int>(number->whole());
        } else if (key == "active") {
            // One letter picks the word to expect; anything that does not start like true has to
            // read as false, so null is refused.
            plan.active = cursor_.Peek() == 't';
            cursor_.ExpectWord(plan.active ? "true" : "false");
        } else if (key == "components") {
            Elements(depth, [&](std::size_t i) { plan.components.push_back(Component(depth + 1, i)); });
        } else if (key == "children") {
            Elements(depth, [&](std::size_t i) {
                ObjectPlan& child = plan.children.emplace_back();
                child.index = i;
                Object(depth + 1, child);
            });
        } else {
            // Object has refused unknown keys, so what is left is taken as a vector of three, with
            // any key but position and rotation going to the scale. A new entry in kObjectKeys
            // therefore needs its own branch above.
            values_.CheckDepth(depth);
            const Vector3 v = ReadVector<3>(cursor_);
            if (key == "position")
                plan.position = v;
            else if (key == "rotation")
                plan.rotation = Euler(v);
            else
                plan.scale = v;
        }
    }

    ComponentPlan Component(std::size_t depth, std::size_t index) {
        if (++components_ > JsonPrefab::kMaxComponents) throw NotTaken{};
        values_.CheckDepth(depth);
        cursor_.Expect('{');
        // One scratch list can serve the components in turn because they do not nest: Value reads
        // what is inside one as plain json.
        members_.clear();
        cursor_.SkipSpace();
        if (!cursor_.Take('}')) {
            do {
                const std::string_view key = Key();
                members_.emplace_back(key, values_.Value(depth + 1));
                cursor_.SkipSpace();
            } while (cursor_.Take(','));
            cursor_.Expect('}');
        }
        // The document's members come in the order of their keys: the order is sorted, not the members.
        order_.resize(members_.size());
        // Pointers are taken only now that the list is complete, since emplace_back may move the
        // members as it grows.
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = &members_[i];
        std::sort(order_.begin(), order_.end(), [](const Member* a, const Member* b) { return a->first < b->first; });
        const auto same = [](const Member* a, const Member* b) { return a->first == b->first; };
        if (std::adjacent_find(order_.begin(), order_.end(), same) != order_.end()) throw NotTaken{};

        const auto find = [&](std::string_view key) {
            return std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m.first == key; });
        };
        // "component" wins where both keys are given, and "type" is then read like an ordinary
        // field.
        const std::string_view typeKey = find("component") != members_.end() ? "component" : "type";
        const auto typeName = find(typeKey);
        if (typeName == members_.end() || !typeName->second.is_string()) throw NotTaken{};
        ComponentPlan plan{
            index, TypeRegistry::Global().Find(typeName->second.get_ref<const std::string&>()), std::nullopt, {}};
        if (!plan.type || !plan.type->create) throw NotTaken{};
        // The type's own key makes no field. It has been found by now, so the list is not empty
        // and the subtraction cannot wrap.
        plan.fields.reserve(members_.size() - 1);
        for (Member* member : order_) {
            auto& [key, value] = *member;
            if (key == typeKey) continue;
            // Fields come first, so a type with a field called "enabled" gets the value there and
            // plan.enabled stays unset.
            if (const FieldInfo* field = plan.type->FindField(key))
                plan.fields.emplace_back(field, std::move(value));
            else if (key == "enabled" && value.is_boolean())
                plan.enabled = value.get<bool>();
            else
                throw NotTaken{};
        }
        return plan;
    }

    JsonCursor cursor_;
    // Holds a reference to cursor_, so both move through the text together.
    QuickJsonReader values_;
    std::size_t objects_ = 0;
    std::size_t components_ = 0;
    using Member = std::pair<std::string_view, json>;
    std::vector<Member> members_;  // of the component being read
    std::vector<Member*> order_;
};

}  // namespace

std::optional<std::vector<ObjectPlan>> QuickReadPrefabPlan(std::string_view text, JsonPrefab::Kind kind) {
    if (text.size() > kMaxJsonBytes) return std::nullopt;
    try {
        return PlanReader(text).Read(kind);
    } catch (const NotTaken&) {
        return std::nullopt;
    }
}

}  // namespace engine
