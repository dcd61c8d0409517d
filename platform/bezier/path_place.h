#pragma once
// A place relative to a path, the way a track keeps what is on it apart from itself: how far
// along the path, and how far off its centre line.

namespace platform::bezier {

struct PathPlace {
    float distance = 0.0f;  // along the path, in [0, length]
    float offset = 0.0f;    // straight-line distance from the path's point at that distance, >= 0

    bool operator==(const PathPlace&) const = default;
};

}  // namespace platform::bezier
