#pragma once
// Meshes made in code, named "Builtin/Cube", "Builtin/Quad" and "Builtin/Sphere" in content.
// Unit sized and centred: a cube of side 1 (24 vertices, flat normals per face), a 1 x 1 quad in
// the xy plane facing -z, a sphere of radius 0.5. Triangles wind clockwise seen from outside.

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

// The mesh of a built-in name (the part after "Builtin/"), or nullptr for an unknown one.
[[nodiscard]] std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name);

}  // namespace engine
