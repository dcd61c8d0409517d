#pragma once
// The world's pictures, drawn from seeded noise so they come out the same on every run: each
// theme's palette (one flat colour per slot of low_poly.h) and ground, the road's asphalt and the
// kerb's stripes. The ground, asphalt and kerb pictures tile seamlessly.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/scenery_gen/catalogue.h"

namespace tools::scenery {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top first
};

[[nodiscard]] Picture Palette(const Theme& theme);
[[nodiscard]] Picture Ground(const Theme& theme);
[[nodiscard]] Picture Asphalt();
[[nodiscard]] Picture Kerb();

// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const Picture& picture);

}  // namespace tools::scenery
