/*
 * Paints flat interface pictures from layered shapes. Every Fill takes a test for a point and a
 * colour, and the later fill lies over the earlier one, so the order of calls is part of each
 * drawing. The three toggles share ToggleBase as their ground and, when off, finish with
 * StrikeThrough. Coordinates are in pixels with y pointing up.
 */
#include "tools/ui_art_gen/icons.h"

#include <cmath>
#include <numbers>

#include "tools/ui_art_gen/shapes.h"

namespace ui_art {
namespace {

using engine::Vector2;

// The shapes below are placed by fixed numbers for this size, with the middle at 128, so a new
// size needs new coordinates too.
constexpr int kIcon = 256;
constexpr int kStarCell = 200;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr Rgba kGold{1.0f, 0.78f, 0.24f, 1.0f};
constexpr Rgba kGoldDark{0.85f, 0.55f, 0.1f, 1.0f};
constexpr Rgba kGoldLight{1.0f, 0.9f, 0.55f, 1.0f};
constexpr Rgba kSlate{0.2f, 0.24f, 0.33f, 1.0f};
constexpr Rgba kSlateEdge{0.45f, 0.5f, 0.62f, 1.0f};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kRed{0.9f, 0.3f, 0.25f, 1.0f};
constexpr Rgba kGreen{0.24f, 0.75f, 0.43f, 1.0f};
constexpr Rgba kButton{0.16f, 0.2f, 0.28f, 0.92f};

// The round dark button every toggle sits on.
Picture ToggleBase() {
    Picture p(kIcon, kIcon);
    p.Fill([](Vector2 q) { return InCircle({128, 128}, 124, q); }, kButton);
    p.Fill([](Vector2 q) { return NearArc({128, 128}, 118, 0, 2 * kPi, 4, q); }, kSlateEdge);
    return p;
}

// The red bar across a toggle that is off.
void StrikeThrough(Picture& p) {
    // The wider, longer bar in the button's colour goes down first and leaves a dark edge that
    // parts the red from the white sign.
    p.Fill([](Vector2 q) { return NearSegment({60, 60}, {196, 196}, 14, q); }, kButton);
    p.Fill([](Vector2 q) { return NearSegment({64, 64}, {192, 192}, 9, q); }, kRed);
}

void Speaker(Picture& p, Rgba ink) {
    p.Fill(
        [](Vector2 q) {
            return InPolygon({{58, 104}, {92, 104}, {132, 66}, {132, 190}, {92, 152}, {58, 152}}, q);
        },
        ink);
}

}  // namespace

Picture StarRow(bool full) {
    Picture p(kStarCell * 5, kStarCell);
    for (int i = 0; i < 5; ++i) {
        // Centres fall at x = 100, 300, 500, 700 and 900, all at y = 96. Empty and full rows share
        // them, so one can lie exactly over the other.
        const Vector2 centre{kStarCell * (static_cast<float>(i) + 0.5f), kStarCell * 0.48f};
        const Shape outline = Star(centre, 92, 40);
        const Shape face = Star(centre, 80, 34);
        p.Fill([&](Vector2 q) { return InPolygon(outline, q); }, full ? kGoldDark : kSlateEdge);
        p.Fill([&](Vector2 q) { return InPolygon(face, q); }, full ? kGold : kSlate);
        if (full) {
            // A shine on the upper left arm.
            const Shape shine = Star(centre + Vector2{-6, 8}, 46, 18);
            p.Fill([&](Vector2 q) { return InPolygon(shine, q) && q.x < centre.x - 4 && q.y > centre.y; },
                   {kGoldLight.r, kGoldLight.g, kGoldLight.b, 0.6f});
        }
    }
    return p;
}

Picture Coin() {
    Picture p(kIcon, kIcon);
    p.Fill([](Vector2 q) { return InCircle({128, 124}, 118, q); }, kGoldDark);
    // Eight pixels higher than the dark disc and smaller, so the dark shows as a thick edge at the
    // bottom: it starts at y = 6, the gold at y = 20.
    p.Fill([](Vector2 q) { return InCircle({128, 132}, 112, q); }, kGold);
    p.Fill([](Vector2 q) { return NearArc({128, 132}, 84, 0, 2 * kPi, 7, q); }, kGoldDark);
    // A raised star on the face.
    const Shape star = Star({128, 130}, 50, 22);
    p.Fill([&](Vector2 q) { return InPolygon(star, q); }, kGoldLight);
    p.Fill([](Vector2 q) { return NearArc({128, 132}, 100, kPi * 0.55f, kPi * 0.95f, 6, q); }, {1, 1, 1, 0.7f});
    return p;
}

Picture Gear() {
    Picture p(kIcon, kIcon);
    p.Fill([](Vector2 q) { return InCircle({128, 128}, 124, q); }, kButton);
    const auto gear = [](Vector2 q) {
        const Vector2 d = q - Vector2{128, 128};
        const float r = glm::length(d);
        const float angle = std::atan2(d.y, d.x);
        // Eight teeth: the rim swings out where the angle's phase is near a tooth.
        const float phase = std::fmod(angle / (2 * kPi) * 8 + 8.5f, 1.0f);
        // The phase counts teeth from -4 to 4 round the circle; adding 8.5 keeps it positive for
        // fmod and puts a tooth's middle, phase 0.5, at angle 0. At 22.5 degrees the phase is 0, a
        // gap. A tooth fills 0.44 of its 45 degree step, about 20 degrees.
        const float rim = std::abs(phase - 0.5f) < 0.22f ? 98.0f : 74.0f;
        return r <= rim && r >= 32.0f;
    };
    p.Fill(gear, kWhite);
    return p;
}

Picture SoundFx(bool on) {
    Picture p = ToggleBase();
    Speaker(p, kWhite);
    p.Fill([](Vector2 q) { return NearArc({132, 128}, 36, -kPi / 3, kPi / 3, 9, q); }, kWhite);
    p.Fill([](Vector2 q) { return NearArc({132, 128}, 66, -kPi / 3, kPi / 3, 9, q); }, kWhite);
    // Last, so the bar covers the waves and the speaker.
    if (!on) StrikeThrough(p);
    return p;
}

Picture Music(bool on) {
    Picture p = ToggleBase();
    p.Fill([](Vector2 q) { return InCircle({96, 82}, 26, q) || InCircle({170, 100}, 26, q); }, kWhite);
    p.Fill(
        [](Vector2 q) {
            return NearSegment({118, 84}, {118, 190}, 8, q) || NearSegment({192, 102}, {192, 208}, 8, q);
        },
        kWhite);
    // The beam rises to the right as the two notes do and covers the tops of both stems.
    p.Fill([](Vector2 q) { return InPolygon({{110, 176}, {200, 196}, {200, 220}, {110, 200}}, q); }, kWhite);
    if (!on) StrikeThrough(p);
    return p;
}

Picture Vibration(bool on) {
    Picture p = ToggleBase();
    p.Fill([](Vector2 q) { return InRoundedRect({96, 56}, {160, 200}, 14, q); }, kWhite);
    p.Fill([](Vector2 q) { return InRoundedRect({106, 76}, {150, 180}, 6, q); }, kButton);
    for (const float x : {66.0f, 190.0f}) {
        // The left zigzag bends outward to x = 56 and the right one to 200, mirror images about
        // the middle at 128.
        const float s = x < 128 ? -1.0f : 1.0f;
        p.Fill(
            [&](Vector2 q) {
                return NearSegment({x, 92}, {x + 10 * s, 110}, 6, q) ||
                       NearSegment({x + 10 * s, 110}, {x, 128}, 6, q) ||
                       NearSegment({x, 128}, {x + 10 * s, 146}, 6, q) || NearSegment({x + 10 * s, 146}, {x, 164}, 6, q);
            },
            kWhite);
    }
    if (!on) StrikeThrough(p);
    return p;
}

Picture EquippedMark() {
    Picture p(kIcon / 2, kIcon / 2);
    p.Fill([](Vector2 q) { return InCircle({64, 64}, 62, q); }, kWhite);
    p.Fill([](Vector2 q) { return InCircle({64, 64}, 54, q); }, kGreen);
    p.Fill(
        [](Vector2 q) {
            return NearSegment({36, 66}, {56, 44}, 9, q) || NearSegment({56, 44}, {94, 86}, 9, q);
        },
        kWhite);
    return p;
}

}  // namespace ui_art
