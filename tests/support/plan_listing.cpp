/*
 * Lists prefab plans as text and uses that to compare two readers of the same JSON.
 * QuickPlanDifference runs the text through the quick reader and the full parser, checks both
 * results against the same resources, and compares the plan listings first, then the error counts
 * and lines. The plans are listed after Check, so they show what the check leaves in each prefab.
 */
#include "tests/support/plan_listing.h"

#include <algorithm>
#include <cstdio>

#include "engine/content/json_reader.h"
#include "engine/content/quick_prefab.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"

namespace support {
namespace {

using engine::JsonPrefab;

// Both checks are given this same name, so their messages start alike and can be compared;
// FileLines keeps lines by this prefix.
constexpr std::string_view kFile = "content/Quick.json";

// Hexadecimal floating point: exact, and -0 is not 0.
std::string Bits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// Reads `count` floats in a row from the first one. Callers pass the address of x, so this relies
// on the vector's or quaternion's components lying side by side in memory.
std::string Floats(const float* values, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += " " + Bits(values[i]);
    return out;
}

void List(const JsonPrefab::ObjectPlan& plan, const std::string& indent, std::string& out) {
    out += indent + "object " + std::to_string(plan.index) + " \"" + plan.path + "\" name \"" + plan.name +
           "\" tag \"" + plan.tag + "\" layer " + std::to_string(plan.layer) + (plan.active ? " active" : " inactive") +
           "\n";
    out += indent + "  position" + Floats(&plan.position.x, 3) + " rotation" + Floats(&plan.rotation.x, 4) + " scale" +
           Floats(&plan.scale.x, 3) + "\n";
    for (const JsonPrefab::ComponentPlan& component : plan.components) {
        // `enabled` is optional: nothing is written when it is unset, which keeps an unset value
        // distinct from an explicit true.
        out += indent + "  component " + std::to_string(component.index) + " " + component.type->name +
               (component.enabled ? (*component.enabled ? " enabled" : " disabled") : "") + "\n";
        for (const auto& [field, value] : component.fields)
            out += indent + "    " + field->name + " = " + value.dump() + "\n";
    }
    // Children follow their parent's components, two spaces deeper for each level.
    for (const JsonPrefab::ObjectPlan& child : plan.children) List(child, indent + "  ", out);
}

// The check's error lines about the file itself: assets it names log the first time only.
std::vector<std::string> FileLines(const engine::LogCapture& log) {
    std::vector<std::string> lines = log.Texts();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with(kFile); });
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace

std::string PlanListing(const std::vector<JsonPrefab::ObjectPlan>& roots) {
    std::string out;
    for (const JsonPrefab::ObjectPlan& root : roots) List(root, "", out);
    return out;
}

std::optional<std::string> QuickPlanDifference(engine::Resources& resources, std::string_view text,
                                               JsonPrefab::Kind kind) {
    std::optional<std::vector<JsonPrefab::ObjectPlan>> quick = engine::QuickReadPrefabPlan(text, kind);
    if (!quick) return std::nullopt;
    engine::JsonProblem problem;
    std::optional<nlohmann::json> document = engine::ParseJson(text, problem);
    // Text the quick reader accepts but the parser rejects counts as a difference, not as an
    // unreadable input.
    if (!document) return "the quick reader took text the parser refuses: " + engine::Describe(problem);

    engine::LogCapture log;
    JsonPrefab fromDocument("Quick", kind);
    const int documentErrors = fromDocument.Check(resources, std::string(kFile), std::move(*document));
    const std::vector<std::string> documentLines = FileLines(log);
    // Without this the second set of lines would also contain the first check's errors.
    log.Clear();
    JsonPrefab fromQuick("Quick", kind);
    const int quickErrors = fromQuick.Check(resources, std::string(kFile), std::move(*quick));
    const std::vector<std::string> quickLines = FileLines(log);

    const std::string documentPlan = PlanListing(fromDocument.roots());
    const std::string quickPlan = PlanListing(fromQuick.roots());
    // Plans come first; the check results are reported only when the listings agree.
    if (documentPlan != quickPlan) return "the document's plan:\n" + documentPlan + "the quick plan:\n" + quickPlan;
    if (documentErrors != quickErrors || documentLines != quickLines)
        return "the document's check:\n" + Joined(documentLines) + "the quick plan's check:\n" + Joined(quickLines);
    return "";
}

}  // namespace support
