#pragma once
// The skater's clips: on the board (a relaxed stance, the kick-off, the push-and-glide cycle)
// and the dances at the finish. Each is written as a few key poses; between them the bones
// ease from one to the next.

#include <string>
#include <utility>
#include <vector>

#include "tools/level_gen/json_out.h"

namespace tools::skater_gen {

using level_gen::Json;

inline constexpr int kDances = 7;

// Resource path ("Animations/Skater/Ride") and clip, for every clip.
[[nodiscard]] std::vector<std::pair<std::string, Json>> SkaterClips();

}  // namespace tools::skater_gen
