#pragma once
// Scenery beside the road, drawn from the level's theme: every piece stands on the ground clear
// of the road, its kerbs and banks, clear of every obstacle's sweep, clear of the other pieces,
// and out of the camera's line of sight to the road wherever the skater rides.

#include "tools/level_gen/centre_line.h"
#include "tools/level_gen/json_out.h"
#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/random.h"

namespace tools::level_gen {

struct WorldPlan;

// Scenery keeps this far beyond the banks' feet.
inline constexpr double kSceneryMargin = 1.0;
// No obstacle reaches further than this from where it stands, in any phase of its motion.
inline constexpr double kObstacleSweepRadius = 8.0;
// The main scene's camera: this far from the skater, its height kept from the start point.
inline constexpr glm::dvec3 kCameraOffset{4.1, 11.9, 5.3};

// The "Scenery" object, one child per piece.
[[nodiscard]] Json PlaceScenery(const LevelPlan& plan, const CentreLine& line, const WorldPlan& world, Random& random);

}  // namespace tools::level_gen
