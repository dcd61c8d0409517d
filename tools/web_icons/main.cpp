// web_icons: draws the web app's icons (a skateboard under a setting sun) into PNG files, so the
// page ships no downloaded picture. `web_icons DIR` writes icon-192.png, icon-512.png and
// icon-maskable-512.png (the drawing kept inside the safe circle a launcher may crop to).
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Colour = std::array<float, 3>;
constexpr Colour kNight{0.106f, 0.114f, 0.149f};
constexpr Colour kSun{0.93f, 0.55f, 0.18f};
constexpr Colour kDeck{0.96f, 0.96f, 0.94f};
constexpr Colour kWheel{0.16f, 0.17f, 0.22f};
constexpr int kSamples = 4;  // per axis, for smooth edges

// Coordinates in [-1, 1], y up; `scale` shrinks the drawing towards the centre.
Colour Shade(float x, float y, float scale) {
    x /= scale;
    y /= scale;
    Colour c = kNight;
    if (x * x + (y - 0.15f) * (y - 0.15f) < 0.55f * 0.55f && y > -0.05f) c = kSun;
    // The deck: a long rounded bar, tilted a little as if riding off.
    const float tilt = 0.12f;
    const float dx = x * std::cos(tilt) + y * std::sin(tilt), dy = -x * std::sin(tilt) + y * std::cos(tilt) + 0.12f;
    const float halfLength = 0.72f, halfHeight = 0.07f;
    const float qx = std::max(std::abs(dx) - (halfLength - halfHeight), 0.0f);
    if (qx * qx + dy * dy < halfHeight * halfHeight) c = kDeck;
    for (float wx : {-0.42f, 0.42f}) {
        const float ex = dx - wx, ey = dy + 0.16f;
        if (ex * ex + ey * ey < 0.11f * 0.11f) c = kWheel;
    }
    return c;
}

bool Write(const std::filesystem::path& file, int size, float scale) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Colour sum{0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                        static_cast<float>(size) * 2.0f -
                                    1.0f;
                    const float y = 1.0f - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                               static_cast<float>(size) * 2.0f;
                    const Colour c = Shade(x, y, scale);
                    for (int k = 0; k < 3; ++k) sum[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
                }
            uint8_t* out = &pixels[static_cast<size_t>((py * size + px) * 4)];
            for (int k = 0; k < 3; ++k)
                out[k] =
                    static_cast<uint8_t>(std::lround(sum[static_cast<size_t>(k)] / (kSamples * kSamples) * 255.0f));
            out[3] = 255;
        }
    return stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_icons DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    struct Icon {
        const char* name;
        int size;
        float scale;
    };
    for (const Icon& icon :
         {Icon{"icon-192.png", 192, 1.0f}, Icon{"icon-512.png", 512, 1.0f}, Icon{"icon-maskable-512.png", 512, 0.8f}})
        if (!Write(dir / icon.name, icon.size, icon.scale)) {
            std::fprintf(stderr, "web_icons: cannot write %s\n", (dir / icon.name).c_str());
            return 1;
        }
    return 0;
}
