#pragma once
// Writing content files: numbers rounded so the files read well and come out the same
// everywhere, objects in the content format's key order, small arrays on one line.

#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace tools::level_gen {

using Json = nlohmann::ordered_json;

// Rounded to four decimals; never "-0".
[[nodiscard]] Json Num(double value);
[[nodiscard]] Json Vec(glm::dvec3 v);
[[nodiscard]] Json Vec(glm::dvec2 v);

// A scene object; position, rotation (Euler degrees) and scale only when not the default.
[[nodiscard]] Json Object(const std::string& name, glm::dvec3 position = glm::dvec3{0.0},
                          glm::dvec3 rotation = glm::dvec3{0.0}, glm::dvec3 scale = glm::dvec3{1.0});
void AddComponent(Json& object, Json component);
void AddChild(Json& object, Json child);
[[nodiscard]] Json Component(const std::string& type);

// Indented objects, arrays of numbers and of short arrays kept on single lines.
[[nodiscard]] std::string Format(const Json& value);
// Writes the file (and its folders); throws std::runtime_error when it cannot.
void WriteJsonFile(const std::filesystem::path& file, const Json& value);

}  // namespace tools::level_gen
