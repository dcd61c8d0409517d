#pragma once
// The scenery's meshes, each standing on the ground at its origin within its kind's footprint
// and height (catalogue.h); long kinds (the fence) run along their local z.

#include "tools/scenery_gen/catalogue.h"
#include "tools/scenery_gen/low_poly.h"

namespace tools::scenery {

[[nodiscard]] LowPolyMesh Model(Kind kind);

// The ground: a square of kGroundHalfSize about its origin, its uv repeating every few metres.
[[nodiscard]] level_gen::Json GroundMesh();

}  // namespace tools::scenery
