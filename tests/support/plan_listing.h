#pragma once
// The plan of a template or scene written out line by line, every number as its exact bits and
// every field value as its JSON text, so that plans made two ways compare as text and a difference
// shows where it is; and the quick reader's plan held against the one the check makes of the
// document.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/json_prefab.h"

namespace support {

[[nodiscard]] std::string PlanListing(const std::vector<engine::JsonPrefab::ObjectPlan>& roots);

// Null when the quick reader does not take `text`. Otherwise what differs between checking the
// plan it reads and checking the text's document: the plans, the error count or the error lines
// about the file itself ("content/Quick.json: ..."); "" when nothing does.
[[nodiscard]] std::optional<std::string> QuickPlanDifference(engine::Resources& resources, std::string_view text,
                                                             engine::JsonPrefab::Kind kind);

}  // namespace support
