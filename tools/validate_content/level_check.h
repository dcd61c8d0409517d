#pragma once
// The checks of one level template, run on the real engine and game components: it loads, its
// start point and chest point exist, its road pieces give a main path that stays on the road and
// never doubles back, the finish line and the end target stand on the path in that order before
// its end, every obstacle stands on the path, every obstacle lets a patient rider by, and the
// world around the road keeps off it and out of the obstacles' way.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/validate_content/rider_shape.h"

namespace tools::validate {

struct LevelReport {
    std::vector<std::string> problems;  // each one line, without the level's name
    float pathLength = 0.0f;
    std::size_t pathVertices = 0;
    int obstacles = 0;
    // Seconds, per obstacle: the longest stretch of start times that gets the skater past it.
    std::vector<std::pair<std::string, float>> freePhases;
};

// The level at resource path "Levels/" + name under `contentDir`.
[[nodiscard]] LevelReport CheckLevel(const std::filesystem::path& contentDir, const std::string& name,
                                     const RiderShape& rider);

}  // namespace tools::validate
