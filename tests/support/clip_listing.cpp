/*
 * Builds the listing as one string: a header line for the clip, then a line for each curve
 * followed by its keys in stored order. Order therefore counts as a difference.
 */
#include "tests/support/clip_listing.h"

#include <cstdio>

#include "engine/anim/animation_clip.h"

namespace support {
namespace {

// Hexadecimal floating point: exact, and -0 is not 0.
std::string Bits(float value) {
    // Ample room: a finite float in this form takes about 17 characters, as in -0x1.fffffep+127.
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

}  // namespace

std::string ClipListing(const engine::AnimationClip& clip) {
    std::string out = "name \"" + clip.name + "\" length " + Bits(clip.length) + (clip.loop ? " loop\n" : " once\n");
    for (const engine::ClipCurve& curve : clip.curves) {
        out += "curve \"" + curve.bone + "\" property " + std::to_string(static_cast<int>(curve.property)) +
               " interpolation " + std::to_string(static_cast<int>(curve.interpolation)) + "\n";
        for (const engine::ClipKey& key : curve.keys)
            out += "  " + Bits(key.time) + ": " + Bits(key.value.x) + " " + Bits(key.value.y) + " " +
                   Bits(key.value.z) + "\n";
    }
    return out;
}

}  // namespace support
