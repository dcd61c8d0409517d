#pragma once
// An animation clip file read straight from its text into the clip, for a clip in the plain form
// the tools write: every key known and given once, numbers that fit, times in order. False for
// anything else, which the general reader then reads and checks; the clip is left empty then.

#include <string_view>

namespace engine {

class AnimationClip;

[[nodiscard]] bool QuickReadAnimationClip(std::string_view text, AnimationClip& clip);

}  // namespace engine
