#pragma once
// Flat-shaded low-poly meshes: every face has its own corners, its normal pointing away from the
// shape's centre, and one colour, named by a slot of the theme's palette picture (the mesh's uv
// points at the slot's cell, so one mesh shows each theme's colours through its material).

#include <glm/glm.hpp>
#include <vector>

#include "tools/level_gen/json_out.h"

namespace tools::scenery {

enum class Slot {
    Trunk,
    Leaves,
    LeavesDark,
    Rock,
    Wood,
    Metal,
    Lamp,
    Wall,
    Roof,
    Window,
    Door,
    Concrete,
    Frond,
    Water,
    Accent,
    Stone
};
inline constexpr int kPaletteColumns = 4;  // slots, 4 x 4 cells

class LowPolyMesh {
public:
    // A triangle, its normal turned away from `inside`.
    void Triangle(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, Slot slot, glm::dvec3 inside);
    void Quad(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, glm::dvec3 d, Slot slot, glm::dvec3 inside);
    void Box(glm::dvec3 min, glm::dvec3 max, Slot slot);
    // A prism or a cone along y from `base` up by `height`; radius 0 at the top makes a cone.
    void Prism(glm::dvec3 base, double bottomRadius, double topRadius, double height, int sides, Slot slot,
               double turn = 0.0);
    // A twenty-sided ball stretched to `radii`, each corner pushed out or in by up to `jitter`.
    void Ball(glm::dvec3 centre, glm::dvec3 radii, Slot slot, double jitter, unsigned seed);

    [[nodiscard]] level_gen::Json ToJson() const;

private:
    std::vector<glm::dvec3> vertices_;
    std::vector<glm::dvec3> normals_;
    std::vector<glm::dvec2> uv_;
};

// The uv of a slot's cell centre.
[[nodiscard]] glm::dvec2 SlotUv(Slot slot);

}  // namespace tools::scenery
