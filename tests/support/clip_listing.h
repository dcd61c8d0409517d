#pragma once
// An animation clip written out line by line with every number as its exact bits, so that two
// clips read different ways compare as text and a difference shows where it is.

#include <string>

namespace engine {
class AnimationClip;
}

namespace support {

[[nodiscard]] std::string ClipListing(const engine::AnimationClip& clip);

}  // namespace support
