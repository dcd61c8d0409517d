#pragma once
// What the engine needs to know of image and sound files without decoding them: a PNG's size
// and a WAV's length. Decoding is a front-end's work.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/content/open_file.h"

namespace engine {

// No texture the game ships or could draw on a phone is larger.
inline constexpr uint32_t kMaxTextureSide = 8192;

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Each gives nothing, with `error` saying why, for a file that is not of its kind.
[[nodiscard]] std::optional<ImageSize> ReadPngSize(const OpenFile& file, std::string& error);
// Seconds of sound in a PCM (or any fixed byte rate) WAV file.
[[nodiscard]] std::optional<float> ReadWavLength(const OpenFile& file, std::string& error);

}  // namespace engine
