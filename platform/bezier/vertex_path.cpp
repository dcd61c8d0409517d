#include "platform/bezier/vertex_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/bezier/cubic.h"

namespace platform::bezier {
namespace {

using engine::Vector3;

// Splitting stops here even where the path still turns too much, which only a cusp does.
constexpr int kMaxSplitDepth = 24;
// Samples closer than this are the same place (zero-length segments evaluate to within ulps).
constexpr double kSameSample = 1e-9;

double Square(double x) { return x * x; }

DVec UnitOrZero(DVec v) {
    const double length = glm::length(v);
    return length > 0.0 ? v / length : DVec(0.0);
}

struct Polyline {
    std::vector<Vector3> points;
    std::vector<Vector3> tangents;
    std::vector<double> distances;
};

// Picks vertices from a stream of samples, each one as far along as it can go while
//  - its segment stays within the angle error of the previous segment (of the start
//    tangent, with half the error, for the first segment), and
//  - the path's direction at it stays within half the error of its segment,
// so the next segment can always start within the error. For that to hold, the segment
// between neighbouring samples must stay within half the error of the path's direction at
// both of them.
class VertexPicker {
public:
    VertexPicker(DVec start, DVec startTangent, double maxAngleRadians, double minDistance)
        : fullTan2_(Square(std::tan(maxAngleRadians))),
          halfTan2_(Square(std::tan(maxAngleRadians / 2.0))),
          minDistance2_(Square(minDistance)),
          last_(start),
          lastOffered_(start) {
        Place({start, startTangent});
        heading_ = startTangent;
        headingTan2_ = halfTan2_;
    }

    // `follows`, where given, is a place the caller found the chord from which to `point`
    // within half the error of `tangent`, so that test need not run again from there.
    void Offer(DVec point, DVec tangent, const DVec* follows) {
        if (Length2(point - lastOffered_) < Square(kSameSample)) return;
        lastOffered_ = point;
        const Sample sample{point, tangent};
        if (pending_ && Accepts(sample, follows)) {
            pending_ = sample;
            return;
        }
        if (pending_) {
            Place(*pending_);
            pending_.reset();
        }
        if (Length2(point - last_) < minDistance2_) return;
        if (Accepts(sample, follows)) {
            pending_ = sample;
        } else {
            // Only where the samples are too coarse for the error, or where the minimum
            // distance kept out the vertices a sharp bend needed.
            Place(sample);
        }
    }

    [[nodiscard]] Polyline Finish(Vector3 end, DVec endTangent) && {
        if (pending_) Place(*pending_);
        if (line_.points.size() > 1 && glm::distance(last_, DVec(end)) < kSameSample) {
            const std::size_t n = line_.points.size();
            line_.points.back() = end;
            line_.distances.back() = line_.distances[n - 2] + glm::distance(DVec(line_.points[n - 2]), DVec(end));
        } else {
            Place({DVec(end), endTangent});
        }
        return std::move(line_);
    }

private:
    struct Sample {
        DVec point;
        DVec tangent;
    };

    // A place equal to last_ but for the sign of a zero gives a chord that no test tells apart.
    // Inlined at both calls: a call costs a good part of the tests.
    [[nodiscard, gnu::always_inline]] bool Accepts(const Sample& s, const DVec* follows) const {
        const DVec chord = s.point - last_;
        if (chord == DVec(0.0)) return true;
        const bool followsTangent = (follows != nullptr && *follows == last_) || s.tangent == DVec(0.0) ||
                                    WithinAngle(chord, s.tangent, halfTan2_);
        if (!followsTangent) return false;
        return heading_ == DVec(0.0) || WithinAngle(heading_, chord, headingTan2_);
    }

    // Inlined: nearly every sample is placed, and the call cost a sixth of placing it.
    [[gnu::always_inline]] void Place(const Sample& s) {
        const Vector3 stored(s.point);
        const double step = line_.points.empty() ? 0.0 : glm::distance(DVec(line_.points.back()), DVec(stored));
        line_.distances.push_back(line_.distances.empty() ? 0.0 : line_.distances.back() + step);
        line_.points.push_back(stored);
        line_.tangents.push_back(Vector3(UnitOrZero(s.tangent)));
        if (line_.points.size() > 1) {
            heading_ = s.point - last_;
            headingTan2_ = fullTan2_;
        }
        last_ = s.point;
    }

    double fullTan2_;
    double halfTan2_;
    double minDistance2_;
    DVec last_;
    DVec lastOffered_;
    DVec heading_{0.0};
    double headingTan2_ = 0.0;
    std::optional<Sample> pending_;
    Polyline line_;
};

// A place on a segment. A velocity too short to tell constrains no angle.
struct Knot {
    double t;
    DVec point;
    DVec velocity;
    bool undirected;
};

Knot KnotAt(const Cubic& cubic, double t) {
    const DVec velocity = cubic.Velocity(t, t);
    return {t, cubic.Point(t), velocity, cubic.Negligible(Length2(velocity))};
}

// The knot at 0, straight from the control points where they give it: a segment's start is
// never offered, only tested, and no test tells the sign of a zero component.
Knot StartKnot(const Cubic& cubic) {
    if (!cubic.Finite()) return KnotAt(cubic, 0.0);
    return {0.0, cubic.StartPoint(), cubic.StartHandle(), cubic.Negligible(cubic.StartHandleLength2())};
}

// The knot at 1, straight from the control points where they give it to the bit.
Knot EndKnot(const Cubic& cubic) {
    if (!cubic.EndIsExact()) return KnotAt(cubic, 1.0);
    return {1.0, cubic.EndPoint(), cubic.EndHandle(), cubic.Negligible(cubic.EndHandleLength2())};
}

struct Limits {
    double fullTan2;  // the angle error's tangent, squared
    double halfTan2;  // half of it
    bool sumsHold;    // large enough for two halves to add up to the whole
};

// Whether the directions the path takes over [a, b] lie within the angle: those of its ends and
// the one blossomed between them span them all. `endsWithin`: those of its ends are known to.
bool TurnsWithin(const Cubic& cubic, const Knot& a, const Knot& b, double tan2, bool endsWithin) {
    if (!(endsWithin || a.undirected || b.undirected || WithinAngle(a.velocity, b.velocity, tan2))) return false;
    const DVec between = cubic.Velocity(a.t, b.t);
    if (cubic.Negligible(Length2(between))) return true;
    return (a.undirected || WithinAngle(a.velocity, between, tan2)) &&
           (b.undirected || WithinAngle(between, b.velocity, tan2));
}

// How the chord of [a, b], one long enough to tell a direction, lies against the directions at
// both its ends: by far only where by far of both.
Within ChordFollows(const Knot& a, const Knot& b, DVec chord, double tan2) {
    const Within start = a.undirected ? Within::kYes : AngleWithin(a.velocity, chord, tan2);
    if (start == Within::kNo) return Within::kNo;
    const Within end = b.undirected ? Within::kYes : AngleWithin(chord, b.velocity, tan2);
    return start == Within::kByFar || end == Within::kNo ? end : Within::kYes;
}

// Offers the end of every piece of [a, b] that samples the path finely enough, in order: the
// path turns by at most the error over the piece, and the piece's chord stays within half the
// error of the path's direction at both ends.
void Split(const Cubic& cubic, const Knot& a, const Knot& b, const Limits& limits, int depth, VertexPicker& picker) {
    // The chord's test first: a piece too long for the error mostly fails it.
    const DVec chord = b.point - a.point;
    const bool chordTells = !cubic.Negligible(Length2(chord));
    const Within follows = chordTells ? ChordFollows(a, b, chord, limits.halfTan2) : Within::kYes;
    // A chord by far within half the error of both ends' directions puts those within the error.
    const bool fine = follows != Within::kNo &&
                      TurnsWithin(cubic, a, b, limits.fullTan2, limits.sumsHold && follows == Within::kByFar);
    if (fine || depth == kMaxSplitDepth) {
        // The picker asks the same of b's direction when its last vertex is a.
        const bool bTested = fine && chordTells && !b.undirected;
        picker.Offer(b.point, b.velocity, bTested ? &a.point : nullptr);
        return;
    }
    const Knot m = KnotAt(cubic, 0.5 * (a.t + b.t));
    Split(cubic, a, m, limits, depth + 1, picker);
    Split(cubic, m, b, limits, depth + 1, picker);
}

// Where the path itself has no direction (a cusp), take that of the polyline.
void FillMissingTangents(Polyline& line) {
    const std::size_t n = line.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (line.tangents[i] != Vector3(0.0f)) continue;
        const Vector3 chord = i + 1 < n ? line.points[i + 1] - line.points[i] : line.points[i] - line.points[i - 1];
        const float length = glm::length(chord);
        if (length > 0.0f) line.tangents[i] = chord / length;
    }
}

Polyline SampleVertices(const BezierPath& path, double maxAngleRadians, double minDistance) {
    const Cubic first(path.Segment(0));
    VertexPicker picker(first.Point(0.0), first.Velocity(0.0, 0.0), maxAngleRadians, minDistance);
    const double halfTan2 = Square(std::tan(maxAngleRadians / 2.0));
    const Limits limits{Square(std::tan(maxAngleRadians)), halfTan2, halfTan2 >= kMinHalfTan2ForSums};
    for (std::size_t s = 0; s < path.NumSegments(); ++s) {
        const Cubic cubic(path.Segment(s));
        // Start from as many equal pieces as an evenly turning segment needs; coarser ones
        // would fail their test anyway.
        const int pieces = cubic.EvenPieces(maxAngleRadians);
        Knot a = StartKnot(cubic);
        for (int i = 1; i <= pieces; ++i) {
            const Knot b = i == pieces ? EndKnot(cubic) : KnotAt(cubic, static_cast<double>(i) / pieces);
            Split(cubic, a, b, limits, 0, picker);
            a = b;
        }
    }
    const auto last = path.Segment(path.NumSegments() - 1);
    Polyline line = std::move(picker).Finish(last[3], Cubic(last).Velocity(1.0, 1.0));
    FillMissingTangents(line);
    return line;
}

// engine::LookRotation(forward, kUp), built straight from the heading and the pitch: the
// runner asks for it every frame, and the general form costs several times more.
engine::Quaternion LookAlongWithWorldUp(Vector3 forward) {
    const float level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const float length = std::sqrt(level * level + forward.y * forward.y);
    if (length < 1e-6f) return engine::Identity();
    // Cosine and sine of half the angle whose cosine and sine are (c, s) / r, with r = |(c, s)|.
    const auto half = [](float c, float s, float r) {
        const glm::vec2 h = c >= 0.0f ? glm::vec2(r + c, s) : glm::vec2(s, r - c) * (s < 0.0f ? -1.0f : 1.0f);
        return glm::normalize(h);
    };
    // Straight up or down has no heading: take heading 0, as the engine does.
    const glm::vec2 yaw = level > 1e-6f * length ? half(forward.z, forward.x, level) : glm::vec2(1.0f, 0.0f);
    const glm::vec2 pitch = half(level, -forward.y, length);
    return {pitch.x * yaw.x, pitch.y * yaw.x, pitch.x * yaw.y, -pitch.y * yaw.y};
}

}  // namespace

VertexPath::VertexPath(const BezierPath& path, float maxAngleError, float minVertexDistance) {
    if (!(maxAngleError > 0.0f && maxAngleError <= 90.0f)) {
        throw std::invalid_argument("vertex path angle error must be in (0, 90] degrees, got " +
                                    std::to_string(maxAngleError));
    }
    if (!(minVertexDistance >= 0.0f)) {
        throw std::invalid_argument("vertex path minimum vertex distance must not be negative, got " +
                                    std::to_string(minVertexDistance));
    }
    Polyline line = SampleVertices(path, glm::radians(static_cast<double>(maxAngleError)), minVertexDistance);
    points_ = std::move(line.points);
    tangents_ = std::move(line.tangents);
    distances_ = std::move(line.distances);
    IndexSegments();
}

void VertexPath::IndexSegments() {
    const std::size_t segments = points_.size() - 1;
    bucketsPerUnit_ = length() > 0.0f ? static_cast<double>(segments) / length() : 0.0;
    firstSegmentOfBucket_.assign(segments + 1, segments - 1);
    std::size_t bucket = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        for (const std::size_t end = Bucket(distances_[i + 1]); bucket <= end; ++bucket) {
            firstSegmentOfBucket_[bucket] = static_cast<std::uint32_t>(i);
        }
    }
}

std::size_t VertexPath::Bucket(double distance) const noexcept {
    const std::size_t last = firstSegmentOfBucket_.size() - 2;
    return std::min(last, static_cast<std::size_t>(std::max(0.0, distance * bucketsPerUnit_)));
}

VertexPath::Location VertexPath::Locate(float distance) const noexcept {
    // Wrap by the length callers see, so that length() itself is the start again.
    const double total = length();
    if (!(total > 0.0) || !std::isfinite(distance)) return {0, 0.0f};
    double d = distance;
    if (d < 0.0 || d >= total) {
        d = std::fmod(d, total);
        if (d < 0.0) d += total;
    }
    // The last vertex at or before d, among those that start a segment, searched for without
    // branches (a query at an unpredictable distance would mostly mispredict them).
    const std::size_t bucket = Bucket(d);
    std::size_t index = firstSegmentOfBucket_[bucket];
    for (std::size_t count = firstSegmentOfBucket_[bucket + 1] - index + 1; count > 1;) {
        const std::size_t half = count / 2;
        index = distances_[index + half] <= d ? index + half : index;
        count -= half;
    }
    const double span = distances_[index + 1] - distances_[index];
    const double fraction = span > 0.0 ? std::clamp((d - distances_[index]) / span, 0.0, 1.0) : 0.0;
    return {index, static_cast<float>(fraction)};
}

engine::Vector3 VertexPath::GetPointAtDistance(float distance) const noexcept {
    const Location at = Locate(distance);
    return glm::mix(points_[at.index], points_[at.index + 1], at.fraction);
}

engine::Quaternion VertexPath::GetRotationAtDistance(float distance) const noexcept {
    const Location at = Locate(distance);
    return LookAlongWithWorldUp(glm::mix(tangents_[at.index], tangents_[at.index + 1], at.fraction));
}

PathPlace VertexPath::PlaceOf(engine::Vector3 point) const noexcept {
    PathPlace nearest{0.0f, std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const engine::Vector3 a = points_[i];
        const engine::Vector3 ab = points_[i + 1] - a;
        const float lengthSquared = glm::dot(ab, ab);
        const float f = lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        const float offset = glm::distance(point, a + ab * f);
        if (offset < nearest.offset)
            nearest = {static_cast<float>(distances_[i] + f * (distances_[i + 1] - distances_[i])), offset};
    }
    return nearest;
}

}  // namespace platform::bezier
