/*
 * Builds a star's outline and tests points against simple shapes, through functions that share no
 * state.
 */
#include "tools/ui_art_gen/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui_art {

Shape Star(engine::Vector2 centre, float outer, float inner) {
    Shape points;
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart starting at 90, even ones on the outer radius and odd ones
        // on the inner.
        const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(centre + r * engine::Vector2{std::cos(angle), std::sin(angle)});
    }
    return points;
}

bool InPolygon(const Shape& polygon, engine::Vector2 p) {
    bool inside = false;
    // j trails i and starts at the last corner, which brings in the closing edge.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::Vector2 a = polygon[i], b = polygon[j];
        // An edge counts only if exactly one end lies above p, so level edges never reach the
        // division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool InRoundedRect(engine::Vector2 min, engine::Vector2 max, float radius, engine::Vector2 p) {
    // The radius may be at most half the shorter side, or the clamp's bounds cross.
    const engine::Vector2 nearest = glm::clamp(p, min + radius, max - radius);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && glm::distance(p, nearest) <= radius;
}

bool InCircle(engine::Vector2 centre, float radius, engine::Vector2 p) { return glm::distance(p, centre) <= radius; }

bool NearSegment(engine::Vector2 a, engine::Vector2 b, float halfWidth, engine::Vector2 p) {
    const engine::Vector2 ab = b - a;
    // Clamping t to the ends makes them round; a and b must differ.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab) <= halfWidth;
}

bool NearArc(engine::Vector2 centre, float radius, float from, float to, float halfWidth, engine::Vector2 p) {
    const engine::Vector2 d = p - centre;
    // atan2 gives -pi to pi, so the angle is raised by full turns until it reaches `from`: on an
    // arc from 170 to 190 degrees, -175 becomes 185.
    float angle = std::atan2(d.y, d.x);
    while (angle < from) angle += 2 * std::numbers::pi_v<float>;
    return angle <= to && std::abs(glm::length(d) - radius) <= halfWidth;
}

}  // namespace ui_art
