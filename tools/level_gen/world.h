#pragma once
// The world a level's road runs through: its theme's sky, fog and light, the ground below, the
// kerbs along both edges of the road and the banks that carry it down to the ground, and the
// scenery beside it. None of it has a collider, so the ride is the same with or without it.

#include <string>
#include <utility>
#include <vector>

#include "tools/level_gen/centre_line.h"
#include "tools/level_gen/json_out.h"
#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/random.h"
#include "tools/scenery_gen/catalogue.h"

namespace tools::level_gen {

// The kerb's top stands this far above the road, and reaches this far beyond its edge.
inline constexpr double kKerbHeight = 0.07;
inline constexpr double kKerbWidth = 0.3;
// The banks fall this far outwards per unit of height.
inline constexpr double kBankRun = 1.2;
// The lowest stretch of road stands this far above the ground.
inline constexpr double kRoadAboveGround = 0.45;

struct WorldPlan {
    const scenery::Theme* theme = nullptr;
    double groundY = 0.0;
    double roadFrom = 0.0;  // the road's reach along the centre line
    double roadTo = 0.0;
    std::vector<glm::dvec3> obstacleSites;
};

// How far the bank reaches out from the kerb's outer edge at distance s.
[[nodiscard]] double BankSpread(const CentreLine& line, const WorldPlan& world, double s);

// The "World" object; its meshes (kerbs and banks) are added to `meshes` by resource path under
// `meshFolder`.
[[nodiscard]] Json BuildWorld(const LevelPlan& plan, const CentreLine& line, const WorldPlan& world,
                              const std::string& meshFolder, Random& random,
                              std::vector<std::pair<std::string, Json>>& meshes);

}  // namespace tools::level_gen
