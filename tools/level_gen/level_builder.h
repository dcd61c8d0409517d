#pragma once
// One level template and the road meshes it names, from its plan and the seed.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/level_gen/json_out.h"
#include "tools/level_gen/level_plan.h"

namespace tools::level_gen {

struct BuiltLevel {
    Json level;
    std::vector<std::pair<std::string, Json>> meshes;  // by resource path
    // For the generator's summary.
    double trackLength = 0.0;
    int pieces = 0;
    int backwardPieces = 0;
    int scenery = 0;
    std::vector<ObstacleKind> obstacles;
};

// Throws std::runtime_error naming the level if the game would chain its pieces in another
// order than they were laid.
[[nodiscard]] BuiltLevel BuildLevel(const LevelPlan& plan, uint64_t seed);

}  // namespace tools::level_gen
