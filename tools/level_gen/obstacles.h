#pragma once
// The obstacles, built from the game's obstacle components. Every kind moves or turns, and every
// one leaves the middle of the road, where the skater rides, free for part of its cycle: sliders
// cross the whole road and go past its edge, sweepers turn from the roadside and point away for
// most of a turn, wheels over the road point up, the C ring turns its gap to the ground, the
// barrier shrinks to its post. Faster and tighter with the difficulty.

#include <glm/glm.hpp>
#include <string>

#include "tools/level_gen/json_out.h"
#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/random.h"

namespace tools::level_gen {

// Where an obstacle stands: on the centre line, turned along the road.
struct Site {
    glm::dvec3 position;
    double yaw = 0.0;  // degrees
};

// The obstacle's root object, named `name`, at `path` (its object path in the level template,
// which its components' references start from).
[[nodiscard]] Json BuildObstacle(ObstacleKind kind, const std::string& name, const std::string& path, Site site,
                                 double difficulty, Random& random);

// The shared mesh some obstacles use: a cylinder of diameter 1 and height 1 about the y axis.
inline constexpr const char* kCylinderMesh = "Meshes/Props/Cylinder";
[[nodiscard]] Json CylinderMesh();

}  // namespace tools::level_gen
