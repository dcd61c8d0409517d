#pragma once
// A mesh file read straight from its text into the mesh, for a file in the plain form the tools
// write: an object with "vertices" and "triangles" (and maybe "uv" and "normals"), each once,
// numbers that fit. False for anything else, which the general reader then reads and checks.

#include <string_view>

namespace engine {

class Mesh;

[[nodiscard]] bool QuickReadMesh(std::string_view text, Mesh& mesh);

}  // namespace engine
