#pragma once
// Triangle mesh data. A mesh asset is shared; components that change one take their own copy.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;  // three vertex indices per triangle
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;

    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals
    // (left-handed winding: clockwise seen from the front).
    void RecalculateNormals();
    void Clear();
};

}  // namespace engine
