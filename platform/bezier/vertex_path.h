#pragma once
// A Bezier path sampled into a polyline, and the queries that ride along it. Vertices are
// placed where the path bends, so that no two consecutive polyline segments meet at more
// than the angle error (up to the rounding of vertices to float); a straight stretch needs
// none between its ends. Vertex positions are world positions.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "platform/bezier/bezier_path.h"
#include "platform/bezier/path_place.h"

namespace platform::bezier {

class VertexPath {
public:
    // maxAngleError is in degrees, in (0, 90]. No vertex but the last is placed closer than
    // minVertexDistance (>= 0) to the one before it, even where the path bends more. Throws
    // std::invalid_argument for values out of range. The number of vertices grows with the
    // path's total turning divided by maxAngleError.
    VertexPath(const BezierPath& path, float maxAngleError, float minVertexDistance);

    [[nodiscard]] std::size_t NumPoints() const noexcept { return points_.size(); }
    // Position of vertex i; throws std::out_of_range for i >= NumPoints(). Vertex 0 is the
    // path's first point and the last vertex its last point, exactly.
    [[nodiscard]] engine::Vector3 GetPoint(std::size_t i) const { return points_.at(i); }
    // Unit direction of the path at vertex i (zero only where the whole path has no length).
    [[nodiscard]] engine::Vector3 GetTangent(std::size_t i) const { return tangents_.at(i); }
    [[nodiscard]] float length() const noexcept { return static_cast<float>(distances_.back()); }

    // Distances wrap around the length, in both directions: the length itself is the start
    // again and -1 is one unit before the end. A non-finite distance reads as the start.
    // Queries take O(log n) at worst, a few steps where vertices are spread evenly.
    [[nodiscard]] engine::Vector3 GetPointAtDistance(float distance) const noexcept;
    // Looks along the path (its direction blended between the two vertices around the
    // distance) with world up as up, so its Euler y angle is the heading and it never rolls;
    // a vertical stretch looks straight up or down with heading 0.
    [[nodiscard]] engine::Quaternion GetRotationAtDistance(float distance) const noexcept;

    // Where `point` stands relative to the path: the nearest point of the polyline (of equally
    // near ones, the first along the path), so a point before the start or past the end takes
    // the start's or the end's distance, and its offset is the distance to that end. The place's
    // distance gives that nearest point back through GetPointAtDistance, up to float rounding
    // (past the end it wraps to the start there). Takes O(n) in the vertices.
    [[nodiscard]] PathPlace PlaceOf(engine::Vector3 point) const noexcept;

private:
    struct Location {
        std::size_t index;  // the path lies between vertex index and index + 1 there
        float fraction;
    };
    [[nodiscard]] Location Locate(float distance) const noexcept;
    void IndexSegments();
    [[nodiscard]] std::size_t Bucket(double distance) const noexcept;

    std::vector<engine::Vector3> points_;
    std::vector<engine::Vector3> tangents_;
    std::vector<double> distances_;  // along the path, at each vertex
    // The length cut into as many equal buckets as there are segments: a query searches only
    // the segments that reach into its bucket, from the first of that bucket to the first of
    // the next one. One more entry closes the last bucket.
    std::vector<std::uint32_t> firstSegmentOfBucket_;
    double bucketsPerUnit_ = 0.0;
};

}  // namespace platform::bezier
