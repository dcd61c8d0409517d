#pragma once
// A keyframed motion of named child objects (bones): per bone, curves of local position,
// rotation (Euler angles in degrees, interpolated as angles, so a key of 360 is a full turn) and
// scale. Times are seconds of game time from the clip's start. A looping clip repeats every
// `length` seconds; a clip played once holds its last pose.
//
// Content (content/Animations/NAME.json):
//   {"length": 1.2, "loop": true,
//    "curves": [{"bone": "Pelvis/Spine", "property": "rotation", "interpolation": "smooth",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [12, 0, 0]}]}]}
// "length" may be left out: the last key's time. "interpolation" is "linear" (default) or
// "smooth" (eases out of each key and into the next). Keys run in time order.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class LoadContext;

enum class ClipProperty { Position, Rotation, Scale };
enum class ClipInterpolation { Linear, Smooth };

struct ClipKey {
    float time = 0.0f;
    Vector3 value{0.0f};
};

struct ClipCurve {
    std::string bone;  // an object path below the animated object; "" is the object itself
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipKey> keys;  // at least one, in time order

    // The value at a time from the clip's start: the first key's before it, the last key's after.
    [[nodiscard]] Vector3 Sample(float time) const;
    // The same, starting the search for the keys around `time` at `key`, where the previous
    // sample found them (a clip plays forward, so that is nearly always right), and leaving there
    // the ones found now.
    [[nodiscard]] Vector3 Sample(float time, std::size_t& key) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;

    // Where in the clip a time since it started falls: wrapped for a loop, held at the end else.
    [[nodiscard]] float LocalTime(double timeSinceStart) const;
    // A clip played once has ended when its time reaches its length; a loop never ends.
    [[nodiscard]] bool HasEnded(double timeSinceStart) const;
};

// Reads a clip's document; null after reporting every problem into `ctx`.
[[nodiscard]] std::shared_ptr<AnimationClip> ReadAnimationClip(const nlohmann::json& document, LoadContext& ctx);

}  // namespace engine
