#pragma once
// The binary form of a mesh, as the content tools write it: the arrays as they lie in memory, so
// that loading one, most of a level's bytes, costs a read and a copy.
//
// Little-endian: the 8 bytes "GKMESH1\n"; four 32-bit counts (vertices, triangle indices, uv
// entries, normals); then the vertices (3 floats each), the indices (32-bit), the uv (2 floats
// each) and the normals (3 floats each); nothing after them.

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

inline constexpr std::string_view kMeshFileExtension = ".mesh";

[[nodiscard]] std::string EncodeMeshFile(const Mesh& mesh);
// Fills the mesh's arrays from the file's bytes; nothing when they are a whole mesh file, else what
// is wrong with them ("holds 40 bytes; its counts call for 64"). Whether the indices name
// vertices the mesh has is for the caller, as for a mesh of any form.
[[nodiscard]] std::optional<std::string> DecodeMeshFile(std::string_view bytes, Mesh& mesh);

}  // namespace engine
