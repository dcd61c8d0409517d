#pragma once
// What the engine needs to know of image and sound files without decoding them: a PNG's size
// and a WAV's length. Decoding is a front-end's work.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// No texture the game ships or could draw on a phone is larger.
inline constexpr uint32_t kMaxTextureSide = 8192;

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Each gives nothing, with `error` saying why, for a file that cannot be read or is not of its kind.
[[nodiscard]] std::optional<ImageSize> ReadPngSize(const std::filesystem::path& file, std::string& error);
// Seconds of sound in a PCM (or any fixed byte rate) WAV file.
[[nodiscard]] std::optional<float> ReadWavLength(const std::filesystem::path& file, std::string& error);

}  // namespace engine
