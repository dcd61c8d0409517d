/*
 * Builds scene objects as ordered JSON and prints them in a layout of its own. Object, Component,
 * AddComponent and AddChild assemble the tree, with Num and Vec rounding numbers on the way in;
 * Format then walks it through FormatInto, choosing one line or several for each value. Printing
 * does no rounding, so a double stored without Num comes out in full.
 */
#include "tools/level_gen/json_out.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tools::level_gen {
namespace {

constexpr double kRounding = 1e4;
constexpr std::size_t kIndent = 2;

[[nodiscard]] bool IsScalar(const Json& v) { return !v.is_array() && !v.is_object(); }

[[nodiscard]] bool IsFlat(const Json& v) {
    if (IsScalar(v)) return true;
    if (!v.is_array()) return false;
    for (const Json& e : v)
        if (!IsScalar(e)) return false;
    return true;
}

// An object whose members are all scalars or flat arrays, written on one line when short.
[[nodiscard]] bool IsSmallObject(const Json& v) {
    if (!v.is_object()) return false;
    for (const auto& [key, member] : v.items())
        if (!IsFlat(member)) return false;
    // Measured on the compact text, so the line as written, with its blanks, can run somewhat past
    // 100.
    return v.dump().size() <= 100;
}

// Writes v from where out stands: the caller has already indented the first line, and only further
// lines and the closing bracket are padded here.
void FormatInto(const Json& v, std::size_t depth, std::string& out) {
    const std::string pad(depth * kIndent, ' ');
    const std::string inner((depth + 1) * kIndent, ' ');
    if (IsScalar(v)) {
        out += v.dump();
    } else if (v.is_array()) {
        // Flat arrays stay on one line whatever their length.
        if (v.empty() || IsFlat(v)) {
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
            out += ']';
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += inner;
            FormatInto(v[i], depth + 1, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += pad + ']';
    } else if (IsSmallObject(v)) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": ";
            // Members of a small object are scalars or flat arrays, so this call adds no line
            // break.
            FormatInto(member, depth + 1, out);
            first = false;
        }
        out += '}';
    } else {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, member] : v.items()) {
            out += inner + Json(key).dump() + ": ";
            FormatInto(member, depth + 1, out);
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out += pad + '}';
    }
}

}  // namespace

Json Num(double value) {
    const double rounded = std::round(value * kRounding) / kRounding;
    // Catches -0.0 as well, which compares equal to 0: -0.00001 comes out as 0.
    if (rounded == 0.0) return 0;
    // Whole numbers become integers, to print 3 instead of 3.0; the bound keeps the cast within
    // range.
    if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e9) return static_cast<int64_t>(rounded);
    return rounded;
}

Json Vec(glm::dvec3 v) { return Json::array({Num(v.x), Num(v.y), Num(v.z)}); }
Json Vec(glm::dvec2 v) { return Json::array({Num(v.x), Num(v.y)}); }

Json Object(const std::string& name, glm::dvec3 position, glm::dvec3 rotation, glm::dvec3 scale) {
    Json object{{"name", name}};
    if (position != glm::dvec3{0.0}) object["position"] = Vec(position);
    if (rotation != glm::dvec3{0.0}) object["rotation"] = Vec(rotation);
    if (scale != glm::dvec3{1.0}) object["scale"] = Vec(scale);
    return object;
}

// The first call creates the key as null, which push_back turns into an array; AddChild works the
// same way.
void AddComponent(Json& object, Json component) { object["components"].push_back(std::move(component)); }

void AddChild(Json& object, Json child) { object["children"].push_back(std::move(child)); }

Json Component(const std::string& type) { return Json{{"type", type}}; }

std::string Format(const Json& value) {
    std::string out;
    FormatInto(value, 0, out);
    out += '\n';
    return out;
}

void WriteJsonFile(const std::filesystem::path& file, const Json& value) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << Format(value);
    // A failed open shows here too, since it leaves the stream in a failed state.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tools::level_gen
