#pragma once
// Whether a patient rider gets past every obstacle: the level runs for a while with its obstacles
// moving as the game moves them, the places the skater's collider would touch an obstacle are
// recorded frame by frame, and then each obstacle must have a free phase: a spot before it where
// the skater can wait untouched, one after it, and a stretch of start times, long enough to hit
// without perfect timing, at which riding on at full speed between the two touches nothing.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/physics/collider.h"
#include "tools/validate_content/rider_shape.h"

namespace tools::validate {

// Frames of 0.02 s, the physics step, so every step of the game's contact test is looked at.
inline constexpr float kFrameTime = 0.02f;
inline constexpr int kWarmUpFrames = 25;
inline constexpr int kRecordedFrames = 500;
// The least stretch of good start times a rider needs: a reaction's worth.
inline constexpr float kLeastFreePhase = 0.25f;

struct ObstacleUnit {
    std::string name;
    engine::Vector3 position;
    std::vector<engine::Collider*> colliders;  // those tagged "Obstacle"
};

struct PassageResult {
    std::vector<std::string> problems;
    // Seconds, per obstacle that reaches the road and can be passed at all.
    std::vector<std::pair<std::string, float>> freePhases;
    // Every obstacle collider as it stood in every recorded frame: where the obstacles reach.
    std::vector<engine::WorldShape> sweep;
};

// Ticks `engine`. `safeFrom` on (the finish line) the skater cannot stop, so nothing may ever
// touch him there.
[[nodiscard]] PassageResult CheckPassages(engine::Engine& engine, const platform::bezier::VertexPath& path,
                                          const RiderShape& rider, const std::vector<ObstacleUnit>& obstacles,
                                          float safeFrom);

}  // namespace tools::validate
