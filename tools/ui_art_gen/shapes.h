#pragma once
// Inside tests of the shapes the interface's pictures are made of, in pixels (x right, y up).

#include <vector>

#include "engine/core/math.h"

namespace ui_art {

using Shape = std::vector<engine::Vector2>;

// A five-pointed star, one point straight up.
[[nodiscard]] Shape Star(engine::Vector2 centre, float outer, float inner);
// A closed polygon, by the even-odd rule.
[[nodiscard]] bool InPolygon(const Shape& polygon, engine::Vector2 p);
[[nodiscard]] bool InRoundedRect(engine::Vector2 min, engine::Vector2 max, float radius, engine::Vector2 p);
[[nodiscard]] bool InCircle(engine::Vector2 centre, float radius, engine::Vector2 p);
// Within `halfWidth` of the segment a-b (a stroke with round ends).
[[nodiscard]] bool NearSegment(engine::Vector2 a, engine::Vector2 b, float halfWidth, engine::Vector2 p);
// Within `halfWidth` of the circle's arc from angle `from` to `to` (radians, counter-clockwise from +x).
[[nodiscard]] bool NearArc(engine::Vector2 centre, float radius, float from, float to, float halfWidth,
                           engine::Vector2 p);

}  // namespace ui_art
