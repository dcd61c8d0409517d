#pragma once
// The plan of a template or scene read straight from its text, with no document in between, for
// the file that has nothing wrong before its field pass: well-formed plain JSON (as QuickParseJson
// takes it), every key known and given once, every value of an object's own keys and every
// component type as the check takes them, within the limits of a file. For any other file it
// gives nothing, and the document is read and checked as before, to say what is wrong.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/json_prefab.h"

namespace engine {

// The plan that JsonPrefab::Check would make of the file's document, before it sets the paths.
[[nodiscard]] std::optional<std::vector<JsonPrefab::ObjectPlan>> QuickReadPrefabPlan(std::string_view text,
                                                                                     JsonPrefab::Kind kind);

}  // namespace engine
