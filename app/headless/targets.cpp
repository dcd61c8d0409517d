/*
 * Turns a script's target string into a game object, or into nullptr with a reason. ResolveTarget
 * branches on the first character: without a leading '@', SplitPath cuts the string into steps and
 * Walk follows them down from the scene roots. With one, the type registry tells whether the
 * member is a method, looked up through the buttons, or a reference field, read from a live
 * component. Nothing is cached here, so the same string may give another object later.
 */
#include "app/headless/targets.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/common/button_lookup.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"

namespace headless {
namespace {

// The first live component of the named type, depth first through the loaded scenes.
engine::Component* LiveInstance(engine::Engine& engine, const std::string& type) {
    // Components without type information are passed over, and the name must match exactly.
    for (engine::Component* c : engine.FindObjectsOfType<engine::Component>())
        if (const engine::TypeInfo* info = c->typeInfo(); info && info->name == type) return c;
    return nullptr;
}

struct PathStep {
    std::string_view name;
    std::optional<std::size_t> index;  // "Coin[3]": the fourth child named "Coin"
};

// Yields nothing if an index is malformed. The loop runs while start <= size, so there is always
// at least one step: "" gives one empty name, and "A/" gives "A" and an empty one. The names are
// views into the path, which must outlive the steps.
std::optional<std::vector<PathStep>> SplitPath(std::string_view path) {
    std::vector<PathStep> steps;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        PathStep step{path.substr(start, slash - start), std::nullopt};
        if (const std::size_t open = step.name.find('['); open != std::string_view::npos && step.name.ends_with(']')) {
            // For "Coin[3]" open is 4 and the size is 7, so one character from position 5 is
            // taken: "3".
            const std::string_view digits = step.name.substr(open + 1, step.name.size() - open - 2);
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The whole text between the brackets must be read as a number: "[]", "[-1]", "[2x]"
            // and a value too large for size_t each reject the path.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
            step.name = step.name.substr(0, open);
            step.index = index;
        }
        steps.push_back(step);
        start = slash + 1;
    }
    return steps;
}

// Depth first like the engine's own path search: a plain step tries every object of its name
// until the rest of the path is found below one; an indexed step picks one and stays with it.
engine::GameObject* Walk(const std::vector<std::shared_ptr<engine::GameObject>>& objects,
                         std::span<const PathStep> steps) {
    // front() needs at least one step: SplitPath supplies it, and the recursion stops at the last
    // one.
    const PathStep& step = steps.front();
    std::size_t seen = 0;
    for (const auto& object : objects) {
        if (object->destroyPending() || object->name() != step.name) continue;
        // seen counts only objects that passed the check above, so index 3 skips three namesakes
        // and takes the fourth; an index past the last one ends in nullptr.
        if (step.index && seen++ != *step.index) continue;
        engine::GameObject* found =
            steps.size() == 1 ? object.get() : Walk(object->transform().children(), steps.subspan(1));
        if (found || step.index) return found;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* ResolveTarget(engine::Engine& engine, const std::string& target, std::string& why) {
    if (target.empty() || target[0] != '@') {
        const std::optional<std::vector<PathStep>> steps = SplitPath(target);
        if (!steps) {
            why = "\"" + target + "\" has a step whose [N] is not a number";
            return nullptr;
        }
        engine::GameObject* found = Walk(engine.roots(), *steps);
        if (!found) why = "no object at \"" + target + "\"";
        return found;
    }
    auto dot = target.find('.');
    // Both halves must be non-empty: dot == 1 means no type, as in "@.x", and a final dot means no
    // member.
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
    // Methods are tried first, so a method hides a field of the same name even when no button
    // calls it.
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
