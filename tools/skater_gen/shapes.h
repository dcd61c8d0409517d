#pragma once
// Rounded low-poly shapes as content meshes ({"vertices", "triangles", "uv"}): each is a ring
// of latitude bands around the y axis, so the texture wraps round it like a sleeve.

#include <glm/glm.hpp>

#include "tools/level_gen/json_out.h"

namespace tools::skater_gen {

using level_gen::Json;

// An ellipsoid with these radii about `centre`.
[[nodiscard]] Json Ellipsoid(glm::dvec3 radii, glm::dvec3 centre = glm::dvec3{0.0});
// A limb hanging down from its joint at the origin: a sphere of `topRadius` there, one of
// `bottomRadius` at (0, -length, 0), and the tapered tube between them.
[[nodiscard]] Json Limb(double length, double topRadius, double bottomRadius);
// A shoe under an ankle at the origin: a rounded toe-to-heel shape with a flat sole.
[[nodiscard]] Json Shoe(double length, double width, double height);
// The upper half of an ellipsoid, closed by a flat base at y = 0.
[[nodiscard]] Json Dome(glm::dvec3 radii, glm::dvec3 centre = glm::dvec3{0.0});

}  // namespace tools::skater_gen
