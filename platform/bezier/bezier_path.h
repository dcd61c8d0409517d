#pragma once
// An open path of cubic Bezier segments through a list of points. The control points are
// set automatically so the path runs smoothly through every point, starts exactly at the
// first one and ends exactly at the last.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace platform::bezier {

class BezierPath {
public:
    static constexpr std::size_t kMinPoints = 2;
    // Consecutive points closer than this are one point: a path cannot turn inside no length.
    static constexpr float kCoincidentDistance = 1e-6f;

    // Throws std::invalid_argument when given fewer than kMinPoints points. Points that all
    // coincide give a single segment of zero length.
    explicit BezierPath(std::span<const engine::Vector3> points);

    [[nodiscard]] std::size_t NumSegments() const noexcept { return (controlPoints_.size() - 1) / 3; }

    // Segment i as start point, start handle, end handle, end point (i < NumSegments()).
    [[nodiscard]] std::span<const engine::Vector3, 4> Segment(std::size_t i) const;

private:
    // Anchor, handle, handle, anchor, handle, ...: consecutive segments share their anchor.
    std::vector<engine::Vector3> controlPoints_;
};

}  // namespace platform::bezier
