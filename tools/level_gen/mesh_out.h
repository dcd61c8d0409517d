#pragma once
// Writing the meshes the generators build: in the engine's binary mesh form, with each number
// turned into a float as the engine turns a JSON mesh's numbers.

#include <filesystem>

#include "engine/render/mesh.h"
#include "tools/level_gen/json_out.h"

namespace tools::level_gen {

// {"vertices": [[x, y, z], ...], "triangles": [...], "uv": [[u, v], ...], "normals": [...]}.
[[nodiscard]] engine::Mesh MeshFromJson(const Json& mesh);
// Writes content/<path>.mesh (and its folders); throws std::runtime_error when it cannot.
void WriteMeshFile(const std::filesystem::path& content, const std::string& path, const Json& mesh);

}  // namespace tools::level_gen
