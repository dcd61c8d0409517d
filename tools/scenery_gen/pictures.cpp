/*
 * Paints the palettes, grounds, asphalt and kerb in memory and saves them as PNG files. Put is the
 * one place where a colour becomes bytes, three to a pixel with the top row first. Variation comes
 * from Noise, which is smooth and repeats, and Speckle, which is a hash of the pixel; neither
 * keeps state, so each run paints the same pictures.
 */
#include "tools/scenery_gen/pictures.h"

#include <stb/stb_image_write.h>
#include <stb/stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tools/scenery_gen/low_poly.h"

namespace tools::scenery {
namespace {

constexpr int kCell = 8;  // palette pixels per slot
constexpr int kTile = 64;

struct Rgb {
    double r, g, b;
};

// Skips the '#'. Text that is not hexadecimal leaves the value at 0, which is black.
Rgb Hex(const char* hex) {
    unsigned value = 0;
    std::sscanf(hex + 1, "%6x", &value);
    return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }

// Clamps first, so callers may overshoot 1, as the grain and bright specks do. The position is not
// checked and must lie within the picture.
void Put(Picture& p, int x, int y, Rgb c) {
    const auto channel = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    uint8_t* at = &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
    at[0] = channel(c.r);
    at[1] = channel(c.g);
    at[2] = channel(c.b);
}

Picture Blank(int width, int height) {
    return {width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height * 3))};
}

// Tileable noise in [-1, 1] over a kTile square: `cells` noise periods across it.
double Noise(int x, int y, int cells, double layer) {
    // Pixel kTile would land on `cells`, which wraps to 0, so opposite edges join. The library
    // needs the wrap to be a power of two; the callers pass 2, 4 and 8.
    const double f = static_cast<double>(cells) / kTile;
    return stb_perlin_noise3(static_cast<float>(x * f), static_cast<float>(y * f), static_cast<float>(layer), cells,
                             cells, 0);
}

// Gives 0 to 1 from the pixel alone, unlike its neighbours; another salt gives another pattern.
double Speckle(int x, int y, unsigned salt) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Slot colours, in the order of Slot, per theme.
std::array<const char*, 16> SlotColours(const std::string& theme) {
    if (theme == "Town")
        return {"#6B4A32", "#5FA04A", "#3E7A3A", "#8A8A86", "#A0673C", "#4A4F57", "#FFE9A8", "#E2C9A4",
                "#B5483C", "#7FB7D8", "#5A3A28", "#C9C4BC", "#6FAF4A", "#3E8FCB", "#E0A030", "#9A948A"};
    if (theme == "Beach")
        return {"#9A6B42", "#6FBF4A", "#3F8F44", "#B8A58A", "#C28A52", "#6E737A", "#FFF0B0", "#F4E6CC",
                "#3FA0C8", "#8FD0E8", "#7A4E2E", "#E8DCC8", "#4FAF3C", "#2FA8D8", "#FF7A4A", "#CFC2A8"};
    if (theme == "Night")
        return {"#4A3526", "#2F5A3E", "#1F4032", "#5A5E6A", "#6A4A32", "#3A3F4C", "#FFE27A", "#6A6E86",
                "#4A3048", "#FFD36A", "#3A2A22", "#5A5E6E", "#2F6A3E", "#1E3A6A", "#FF9A3A", "#4E5260"};
    // Park and any theme name without a case above get these colours.
    return {"#7A5234", "#6CB84A", "#3F8A3C", "#9A968E", "#B07A48", "#505860", "#FFF2B8", "#EDE0C8",
            "#C2503E", "#8FC8E0", "#6A4430", "#CFCAC0", "#5FAF4A", "#3F9AD8", "#F0B030", "#A8A298"};
}

struct GroundLook {
    const char* base;
    const char* patch;
    // Used twice: half of it is the number of noise periods, and with `tiles` it is the number of
    // slabs per side. Town's 4 gives 2 periods and slabs of 16 pixels. It must divide kTile.
    int cells;
    bool tiles;  // paving: a grid of slabs
};

GroundLook GroundFor(const std::string& theme) {
    if (theme == "Town") return {"#B9B3A8", "#A39C90", 4, true};
    if (theme == "Beach") return {"#EAD6A0", "#D9BE82", 8, false};
    if (theme == "Night") return {"#2E4A36", "#243D2C", 8, false};
    return {"#79BE4E", "#5FA43F", 8, false};
}

}  // namespace

Picture Palette(const Theme& theme) {
    const auto colours = SlotColours(theme.name);
    Picture p = Blank(kPaletteColumns * kCell, kPaletteColumns * kCell);
    for (int slot = 0; slot < 16; ++slot) {
        // uv v counts from the picture's bottom row.
        const int column = slot % kPaletteColumns, rowFromBottom = slot / kPaletteColumns;
        // Has to agree with SlotUv. Slot 9 is in row 2 from the bottom, so its pixels start at (3
        // - 2) * 8 = 8 from the top.
        const int top = (kPaletteColumns - 1 - rowFromBottom) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                Put(p, column * kCell + x, top + y, Hex(colours[static_cast<std::size_t>(slot)]));
    }
    return p;
}

Picture Ground(const Theme& theme) {
    const GroundLook look = GroundFor(theme.name);
    Picture p = Blank(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double patches = 0.5 + 0.5 * Noise(x, y, look.cells / 2, 0.5);
            const double grain = 0.93 + 0.14 * Speckle(x, y, 7);
            // The stretch leaves areas of pure colour: patches up to 0.14 are all base and from
            // 0.86 all patch. The grain then varies brightness by 7 percent either way.
            Rgb c = Scale(Mix(Hex(look.base), Hex(look.patch), std::clamp(patches * 1.4 - 0.2, 0.0, 1.0)), grain);
            // Joints lie on the first row and column of each slab only, so the seam between two
            // repeats shows one line, not two.
            if (look.tiles && (x % (kTile / look.cells) == 0 || y % (kTile / look.cells) == 0)) c = Scale(c, 0.78);
            Put(p, x, y, c);
        }
    return p;
}

// Near white, so the road material's colour shows through it as it is.
Picture Asphalt() {
    Picture p = Blank(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            double v = 0.95 + 0.035 * Noise(x, y, 8, 1.5) + 0.04 * (Speckle(x, y, 3) - 0.5);
            // A salt of its own scatters these bright specks, about 1.5 percent of the pixels,
            // independently of the fine grain.
            if (Speckle(x, y, 11) > 0.985) v += 0.06;
            Put(p, x, y, {v, v, v});
        }
    return p;
}

// Red and white blocks along the kerb (v runs along it).
Picture Kerb() {
    // Colour changes only with y, so four pixels of width are enough; each block takes half of the
    // 32 rows.
    Picture p = Blank(4, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 4; ++x) Put(p, x, y, y < 16 ? Hex("#D8362F") : Hex("#F2F0EA"));
    return p;
}

void WritePng(const std::filesystem::path& file, const Picture& picture) {
    // The generator deletes the textures folder before painting, so it has to be made again here.
    std::filesystem::create_directories(file.parent_path());
    // The last argument is the bytes per row; rows are packed without padding, as Put lays them
    // out. A result of 0 means the file was not written.
    if (!stbi_write_png(file.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tools::scenery
