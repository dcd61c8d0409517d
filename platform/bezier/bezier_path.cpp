#include "platform/bezier/bezier_path.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::bezier {
namespace {

using engine::Vector3;

std::vector<Vector3> WithoutCoincidentNeighbours(std::span<const Vector3> points) {
    std::vector<Vector3> anchors;
    anchors.reserve(points.size());
    for (const Vector3& p : points) {
        if (anchors.empty() || glm::distance(anchors.back(), p) >= BezierPath::kCoincidentDistance) {
            anchors.push_back(p);
        }
    }
    // The path still ends exactly at the last point when that one merged into its neighbour.
    if (anchors.size() == 1) {
        anchors.push_back(points.back());
    } else {
        anchors.back() = points.back();
    }
    return anchors;
}

// Some unit vector at right angles to `unit`, horizontal where there is one.
Vector3 Perpendicular(Vector3 unit) {
    const Vector3 side = glm::cross(engine::kUp, unit);
    const float length = glm::length(side);
    return length > 1e-3f ? side / length : engine::kRight;
}

// From one anchor to the next, with its length: the tangents and the handles both need it.
struct Chord {
    Vector3 along;
    float length;
};

std::vector<Chord> Chords(const std::vector<Vector3>& anchors) {
    std::vector<Chord> chords(anchors.size() - 1);
    for (std::size_t i = 0; i + 1 < anchors.size(); ++i) {
        const Vector3 along = anchors[i + 1] - anchors[i];
        chords[i] = {along, glm::length(along)};
    }
    return chords;
}

// Unit tangents: at an inner point the bisector of the directions to and from its
// neighbours; at an end the neighbour's tangent mirrored across the end chord, so an end
// segment bends like the one next to it and a run of points on a circle stays a circle.
std::vector<Vector3> Tangents(const std::vector<Chord>& chords) {
    const std::size_t n = chords.size() + 1;
    std::vector<Vector3> directions(n - 1, Vector3(0.0f));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (chords[i].length > 0.0f) directions[i] = chords[i].along / chords[i].length;
    }
    std::vector<Vector3> tangents(n, Vector3(0.0f));
    if (n == 2) {
        tangents = {directions[0], directions[0]};
        return tangents;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vector3 sum = directions[i - 1] + directions[i];
        const float length = glm::length(sum);
        // A path that doubles back on itself turns round in a hairpin.
        tangents[i] = length > 1e-6f ? sum / length : Perpendicular(directions[i]);
    }
    const auto mirrored = [](Vector3 tangent, Vector3 chord) {
        return 2.0f * glm::dot(tangent, chord) * chord - tangent;
    };
    tangents[0] = mirrored(tangents[1], directions[0]);
    tangents[n - 1] = mirrored(tangents[n - 2], directions[n - 2]);
    return tangents;
}

// Handle length along `tangent` for a segment whose chord is `chord`: the one that makes a
// cubic match a circular arc leaving at that angle, a third of the chord when straight.
float HandleLength(Vector3 tangent, const Chord& chord) {
    if (chord.length == 0.0f) return 0.0f;
    const float cosine = std::max(0.0f, glm::dot(tangent, chord.along) / chord.length);
    return chord.length * 2.0f / (3.0f * (1.0f + cosine));
}

}  // namespace

BezierPath::BezierPath(std::span<const Vector3> points) {
    if (points.size() < kMinPoints) {
        throw std::invalid_argument("a Bezier path needs at least " + std::to_string(kMinPoints) + " points, got " +
                                    std::to_string(points.size()));
    }
    const std::vector<Vector3> anchors = WithoutCoincidentNeighbours(points);
    const std::vector<Chord> chords = Chords(anchors);
    const std::vector<Vector3> tangents = Tangents(chords);
    controlPoints_.reserve(3 * anchors.size() - 2);
    controlPoints_.push_back(anchors[0]);
    for (std::size_t i = 0; i + 1 < anchors.size(); ++i) {
        controlPoints_.push_back(anchors[i] + tangents[i] * HandleLength(tangents[i], chords[i]));
        controlPoints_.push_back(anchors[i + 1] - tangents[i + 1] * HandleLength(tangents[i + 1], chords[i]));
        controlPoints_.push_back(anchors[i + 1]);
    }
}

std::span<const Vector3, 4> BezierPath::Segment(std::size_t i) const {
    if (i >= NumSegments()) {
        throw std::out_of_range("Bezier segment " + std::to_string(i) + " of " + std::to_string(NumSegments()));
    }
    return std::span<const Vector3, 4>(controlPoints_.data() + 3 * i, 4);
}

}  // namespace platform::bezier
