/*
 * Checks the VertexPath that samples a BezierPath into a polyline: its vertices and tangents, its
 * length, and the point and rotation it gives for a distance travelled. Sampled builds both paths
 * in one step, and CircleArc, WindingTrack and SamplingCases supply the curves. Most expected
 * values are worked out from the vertices themselves or from plain geometry, so the distance
 * lookup is compared with an independent walk along the polyline. The remaining tests cover
 * settings out of range, distances that wrap round or are not finite, and coincident points.
 */
#include "platform/bezier/vertex_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::bezier {
namespace {

using engine::EulerAngles;
using engine::Quaternion;
using engine::Rotate;
using engine::Vector3;

// In degrees: the largest turn allowed between neighbouring segments, and the default for Sampled.
constexpr float kGameAngleError = 0.1f;

VertexPath Sampled(const std::vector<Vector3>& points, float maxAngleError = kGameAngleError,
                   float minVertexDistance = 0.0f) {
    // The BezierPath is a temporary that is gone after this statement, so the tests depend on the
    // VertexPath not referring back to it.
    return VertexPath(BezierPath(points), maxAngleError, minVertexDistance);
}

std::string ToText(Vector3 v) {
    std::string text = "(";
    text.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ");
    return text.append(std::to_string(v.z)).append(")");
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quaternion q) { return std::isfinite(q.w) && IsFinite(Vector3(q.x, q.y, q.z)); }

// The arctangent of cross length over dot stays accurate for tiny angles, where an arccosine does
// not: the cosine of 0.1 degrees is only 1.5e-6 below 1, some 25 float steps. The inputs need not
// have length 1, and a zero vector gives 0.
double AngleDegrees(Vector3 a, Vector3 b) {
    const glm::dvec3 da(a), db(b);
    return glm::degrees(std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db)));
}

// How far rounding the vertices a, b, c to float can turn the segments ab and bc, in degrees:
// in a tight bend the segments are so short that float positions hold their direction only
// to a few hundredths of a degree.
double RoundingSlackDegrees(Vector3 a, Vector3 b, Vector3 c) {
    // For vertices 20 from the origin this is about 4.8e-6. With both segments 0.035 long, each
    // may turn by 1.4e-4 radians, which makes a slack of about 0.016 degrees in total.
    const double ulp =
        2.0 * std::numeric_limits<float>::epsilon() * std::max({glm::length(a), glm::length(b), glm::length(c)});
    return glm::degrees(ulp / glm::distance(a, b) + ulp / glm::distance(b, c));
}

// Difference of two headings in degrees, in [0, 180].
float HeadingDifference(float a, float b) {
    // Headings of 359 and 1 are 358 apart here, and the minimum below turns that into 2. This also
    // makes -90 and 270 equal.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Yaw is 0 along +z and 90 along +x, hence atan2(x, z) instead of the usual (y, x). The result
// lies between -180 and 180, so compare it through HeadingDifference.
float Heading(Vector3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

std::vector<Vector3> CircleArc(float radius, float degrees, int count) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        // Both ends of the arc are included, so count points make count - 1 steps and count must
        // be at least 2. For example, 300 degrees with 16 points puts them 20 degrees apart.
        const float a = glm::radians(degrees * static_cast<float>(i) / static_cast<float>(count - 1));
        points.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
    }
    return points;
}

// A track that bends left and right like a level's road, rising and falling by height.
std::vector<Vector3> WindingTrack(float height = 0.0f) {
    std::vector<Vector3> points;
    Vector3 at{0, 0, 0};
    for (int i = 0; i < 30; ++i) {
        const float heading = glm::radians(50.0f * std::sin(0.45f * static_cast<float>(i)));
        // The height goes into the stored point only, never into at, so the horizontal steps stay
        // 4 long for any height.
        points.push_back(at + Vector3(0, height * std::sin(0.3f * static_cast<float>(i)), 0));
        at += 4.0f * Vector3(std::sin(heading), 0, std::cos(heading));
    }
    return points;
}

float PolylineLength(const VertexPath& path) {
    // Summed in double because a path can have thousands of vertices, and float rounding would
    // build up over that many additions.
    double length = 0.0;
    for (std::size_t i = 1; i < path.NumPoints(); ++i) length += glm::distance(path.GetPoint(i - 1), path.GetPoint(i));
    return static_cast<float>(length);
}

TEST(VertexPathStraight, TwoPointsGiveAStraightLineFacingAlongIt) {
    const struct {
        Vector3 direction;
        float yaw;
    } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, 270}};
    const Vector3 start{3, 1, -2};
    for (const auto& c : cases) {
        const VertexPath path = Sampled({start, start + 12.5f * c.direction});
        EXPECT_EQ(path.NumPoints(), 2u) << c.yaw;
        EXPECT_FLOAT_EQ(path.length(), 12.5f) << c.yaw;
        // The distances stay below 12.5, since the full length already wraps round to the start.
        for (const float d : {0.0f, 0.3f, 6.25f, 12.0f}) {
            EXPECT_LT(glm::distance(path.GetPointAtDistance(d), start + d * c.direction), 1e-5f)
                << c.yaw << " at " << d;
            const Quaternion q = path.GetRotationAtDistance(d);
            EXPECT_LT(glm::distance(Rotate(q, engine::kForward), c.direction), 1e-5f) << c.yaw << " at " << d;
            const Vector3 euler = EulerAngles(q);
            // Angles are compared round the circle, so a pitch or roll just under 360 counts as
            // near 0.
            EXPECT_LT(HeadingDifference(euler.y, c.yaw), 1e-3f) << ToText(euler);
            EXPECT_LT(HeadingDifference(euler.x, 0), 1e-3f) << ToText(euler);
            EXPECT_LT(HeadingDifference(euler.z, 0), 1e-3f) << ToText(euler);
        }
    }
}

TEST(VertexPathStraight, CollinearPointsNeedNoInnerVertices) {
    const VertexPath path = Sampled({{0, 0, 0}, {0, 1, 2}, {0, 1.5f, 3}, {0, 5, 10}});
    // A straight line never turns, so the angle bound asks for no vertex between the ends, even at
    // the inner points given. The length is that of (0, 5, 10), the root of 25 + 100.
    EXPECT_EQ(path.NumPoints(), 2u);
    EXPECT_FLOAT_EQ(path.length(), std::sqrt(125.0f));
}

TEST(VertexPathStraight, ASlopeLooksUpItWithoutRoll) {
    const VertexPath path = Sampled({{0, 0, 0}, {0, 3, 3}});
    const Quaternion q = path.GetRotationAtDistance(1.0f);
    EXPECT_LT(glm::distance(Rotate(q, engine::kForward), glm::normalize(Vector3(0, 1, 1))), 1e-5f);
    // The right axis staying horizontal is what rules out roll.
    EXPECT_NEAR(Rotate(q, engine::kRight).y, 0.0f, 1e-5f);
    EXPECT_NEAR(EulerAngles(q).x, 315.0f, 1e-3f);  // pitched up by 45
}

// A vertical direction has no heading, so only the forward axis is pinned down here and the roll
// is left open. A rotation computed by normalizing the horizontal part would divide by zero.
TEST(VertexPathStraight, VerticalPathLooksStraightUpOrDown) {
    const struct {
        Vector3 end;
        Vector3 forward;
    } cases[] = {{{0, 10, 0}, {0, 1, 0}}, {{0, -10, 0}, {0, -1, 0}}};
    for (const auto& c : cases) {
        const VertexPath path = Sampled({{0, 0, 0}, c.end});
        for (const float d : {0.0f, 5.0f, 9.99f}) {
            const Quaternion q = path.GetRotationAtDistance(d);
            ASSERT_TRUE(IsFinite(q)) << ToText(c.end);
            EXPECT_LT(glm::distance(Rotate(q, engine::kForward), c.forward), 1e-5f) << ToText(c.end);
        }
    }
}

TEST(VertexPathShape, ArcThroughPointsOnACircleHasTheArcsLength) {
    const struct {
        float radius;
        float degrees;
        int points;
    } cases[] = {{20, 300, 16}, {5, 90, 4}, {50, 180, 30}, {2, 359, 60}};
    for (const auto& c : cases) {
        const VertexPath path = Sampled(CircleArc(c.radius, c.degrees, c.points));
        const float arc = c.radius * glm::radians(c.degrees);
        // The allowance of one in a thousand covers the difference between the cubic segments and
        // a true circle: for radius 20 and 300 degrees the arc is about 104.7, so the length may
        // be off by about 0.1. The summed chords must match length() ten times more closely.
        EXPECT_NEAR(path.length(), arc, 1e-3f * arc) << c.radius << " " << c.degrees;
        EXPECT_NEAR(PolylineLength(path), path.length(), 1e-4f * arc);
        for (std::size_t i = 0; i < path.NumPoints(); ++i) {
            ASSERT_NEAR(glm::length(path.GetPoint(i)), c.radius, 1e-3f * c.radius) << "vertex " << i;
        }
    }
}

struct SamplingCase {
    const char* name;
    std::vector<Vector3> points;
};

// Each of these curves bends, so each needs at least one inner vertex, which the turning test
// asserts. Coincident neighbours are left to the VertexPathDegenerate tests.
std::vector<SamplingCase> SamplingCases() {
    return {
        {"circle", CircleArc(20, 300, 16)},
        {"tight circle", CircleArc(1, 270, 8)},
        {"winding track", WindingTrack()},
        {"winding hilly track", WindingTrack(3)},
        {"sharp zigzag", {{0, 0, 0}, {2, 0, 2}, {0, 0, 4}, {2, 1, 6}, {0, 0, 8}}},
        {"hairpin", {{0, 0, 0}, {0, 0, 10}, {0, 0, 0}}},
        {"uneven spacing", {{0, 0, 0}, {0, 0, 0.2f}, {1, 0, 15}, {1.1f, 0, 15.1f}, {-6, 2, 20}}},
    };
}

TEST(VertexPathShape, ConsecutiveSegmentsTurnByAtMostTheAngleError) {
    for (const float error : {kGameAngleError, 1.0f, 10.0f}) {
        for (const SamplingCase& c : SamplingCases()) {
            const VertexPath path = Sampled(c.points, error);
            ASSERT_GE(path.NumPoints(), 3u) << c.name;
            // Only the worst corner is kept, so a bad curve reports one failure instead of one for
            // each of its vertices. A positive excess means a turn beyond the bound even after
            // allowing for rounding.
            double worstExcess = -error;
            for (std::size_t i = 2; i < path.NumPoints(); ++i) {
                const Vector3 before = path.GetPoint(i - 1) - path.GetPoint(i - 2);
                const Vector3 after = path.GetPoint(i) - path.GetPoint(i - 1);
                const double slack = RoundingSlackDegrees(path.GetPoint(i - 2), path.GetPoint(i - 1), path.GetPoint(i));
                const double excess = AngleDegrees(before, after) - error - slack;
                worstExcess = std::max(worstExcess, excess);
            }
            EXPECT_LE(worstExcess, 0.0) << c.name << " with error " << error;
        }
    }
}

// Far fewer vertices than the bound allows would be wrong, many more would be wasted.
TEST(VertexPathShape, ACircleGetsAboutAsManyVerticesAsItsTurningNeeds) {
    for (const float error : {kGameAngleError, 1.0f, 5.0f}) {
        const VertexPath path = Sampled(CircleArc(10, 300, 12), error);
        // Each corner may turn by at most error, so 300 degrees need about 300 / error of them. At
        // 0.1 degrees the count must lie between 3000 and 6002, at 5 degrees between 60 and 122.
        const float fewest = 300.0f / error;
        EXPECT_GE(static_cast<float>(path.NumPoints()), fewest) << error;
        EXPECT_LE(static_cast<float>(path.NumPoints()), 2.0f * fewest + 2.0f) << error;
    }
}

TEST(VertexPathShape, StartsAndEndsExactlyAtTheEndPointsAndPassesThroughTheOthers) {
    for (const SamplingCase& c : SamplingCases()) {
        const VertexPath path = Sampled(c.points);
        EXPECT_EQ(path.GetPoint(0), c.points.front()) << c.name;
        EXPECT_EQ(path.GetPoint(path.NumPoints() - 1), c.points.back()) << c.name;
        for (const Vector3& point : c.points) {
            // An inner point need not be a vertex itself, so the closest vertex is searched for
            // and only has to be near. The two ends above must match exactly.
            float nearest = std::numeric_limits<float>::max();
            for (std::size_t i = 0; i < path.NumPoints(); ++i) {
                nearest = std::min(nearest, glm::distance(path.GetPoint(i), point));
            }
            EXPECT_LT(nearest, 0.05f) << c.name << " misses " << ToText(point);
        }
    }
}

TEST(VertexPathShape, VertexTangentsAreUnitAndAlongTheSegments) {
    for (const SamplingCase& c : SamplingCases()) {
        const VertexPath path = Sampled(c.points, 1.0f);
        for (std::size_t i = 0; i + 1 < path.NumPoints(); ++i) {
            EXPECT_NEAR(glm::length(path.GetTangent(i)), 1.0f, 1e-5f) << c.name;
            const Vector3 segment = path.GetPoint(i + 1) - path.GetPoint(i);
            // The curve's direction at either end of a segment may differ from the chord by no
            // more than the 1 degree used for sampling. Across the loop, each inner vertex is
            // compared with the segments on both sides.
            EXPECT_LE(AngleDegrees(path.GetTangent(i), segment), 1.0 + 1e-3) << c.name << " vertex " << i;
            EXPECT_LE(AngleDegrees(path.GetTangent(i + 1), segment), 1.0 + 1e-3) << c.name << " vertex " << i + 1;
        }
    }
}

TEST(VertexPathShape, MinimumVertexDistanceKeepsVerticesApart) {
    // The distance wins over the angle: vertices 2 apart on a radius of 10 turn by about 11.5
    // degrees, far more than the 0.1 asked for.
    const VertexPath path = Sampled(CircleArc(10, 300, 12), kGameAngleError, 2.0f);
    ASSERT_GE(path.NumPoints(), 3u);
    // The last segment is left out because the path must end exactly on the last point, however
    // close the vertex before it is.
    for (std::size_t i = 1; i + 1 < path.NumPoints(); ++i) {
        EXPECT_GE(glm::distance(path.GetPoint(i - 1), path.GetPoint(i)), 2.0f - 1e-4f) << "vertex " << i;
    }
    EXPECT_EQ(path.GetPoint(path.NumPoints() - 1), CircleArc(10, 300, 12).back());
}

TEST(VertexPathSettings, OutOfRangeSettingsAreErrors) {
    const BezierPath bezier(std::vector<Vector3>{{0, 0, 0}, {1, 0, 1}, {0, 0, 2}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float maxAngleError;
        float minVertexDistance;
    } bad[] = {{0, 0}, {-1, 0}, {nan, 0}, {90.5f, 0}, {0.1f, -1}, {0.1f, nan}};
    for (const auto& c : bad) {
        EXPECT_THROW(VertexPath(bezier, c.maxAngleError, c.minVertexDistance), std::invalid_argument)
            << c.maxAngleError << " " << c.minVertexDistance;
    }
    EXPECT_NO_THROW(VertexPath(bezier, 90, 0));
    // An infinite distance is a valid setting, unlike a NaN one.
    EXPECT_NO_THROW(VertexPath(bezier, 0.1f, std::numeric_limits<float>::infinity()));
}

TEST(VertexPathSettings, VertexPastTheLastIsOutOfRange) {
    const VertexPath path = Sampled({{0, 0, 0}, {0, 0, 1}});
    EXPECT_THROW((void)path.GetPoint(2), std::out_of_range);
    EXPECT_THROW((void)path.GetTangent(2), std::out_of_range);
}

class VertexPathDistance : public ::testing::Test {
protected:
    // Must be declared before vertexDistances_: members are initialized in order of declaration,
    // and the lambda below reads path_.
    VertexPath path_ = Sampled(WindingTrack(2));
    // Entry i is the distance travelled from the start to vertex i, summed from the vertices and
    // not taken from the path's own lookup.
    std::vector<float> vertexDistances_ = [this] {
        std::vector<float> distances{0.0f};
        for (std::size_t i = 1; i < path_.NumPoints(); ++i) {
            distances.push_back(distances.back() + glm::distance(path_.GetPoint(i - 1), path_.GetPoint(i)));
        }
        return distances;
    }();
};

TEST_F(VertexPathDistance, PointAtAVertexDistanceIsThatVertexAndBetweenIsOnTheSegment) {
    // A stride of 37 spreads the checks over the whole path without visiting each vertex.
    for (std::size_t i = 0; i + 1 < path_.NumPoints(); i += 37) {
        EXPECT_LT(glm::distance(path_.GetPointAtDistance(vertexDistances_[i]), path_.GetPoint(i)), 1e-3f) << i;
        const float middle = 0.5f * (vertexDistances_[i] + vertexDistances_[i + 1]);
        const Vector3 expected = 0.5f * (path_.GetPoint(i) + path_.GetPoint(i + 1));
        EXPECT_LT(glm::distance(path_.GetPointAtDistance(middle), expected), 1e-3f) << i;
    }
    // The end can only be approached, as the length itself reads as the start. The point 1e-3
    // before the end should be about 1e-3 from the last vertex, hence the limit of 2e-3.
    EXPECT_LT(glm::distance(path_.GetPointAtDistance(path_.length() - 1e-3f), path_.GetPoint(path_.NumPoints() - 1)),
              2e-3f);
}

TEST_F(VertexPathDistance, DistancesWrapAroundTheLengthBothWays) {
    const float length = path_.length();
    const struct {
        float distance;
        float same;
    } cases[] = {
        {length, 0},        {length + 7.5f, 7.5f}, {3 * length + 20, 20},
        {-10, length - 10}, {-length, 0},          {-2 * length - 30, length - 30},
    };
    for (const auto& c : cases) {
        // Float spacing grows with the size of the number, so wrapping a large distance loses
        // more. At a distance of 300 the tolerance is 0.0031.
        const float tolerance = 1e-5f * std::abs(c.distance) + 1e-4f;
        EXPECT_LT(glm::distance(path_.GetPointAtDistance(c.distance), path_.GetPointAtDistance(c.same)), tolerance)
            << c.distance;
        const Vector3 forward = Rotate(path_.GetRotationAtDistance(c.distance), engine::kForward);
        const Vector3 sameForward = Rotate(path_.GetRotationAtDistance(c.same), engine::kForward);
        EXPECT_LT(glm::distance(forward, sameForward), 1e-4f) << c.distance;
    }
    // The valid range is half open: 0 is included and length is already the next lap, so both give
    // exactly the first vertex.
    EXPECT_EQ(path_.GetPointAtDistance(length), path_.GetPoint(0));
    EXPECT_EQ(path_.GetPointAtDistance(0), path_.GetPoint(0));
}

TEST_F(VertexPathDistance, NonFiniteDistanceReadsAsTheStart) {
    for (const float d : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
        // NaN and the infinities have no remainder to wrap to, so the start stands in for them.
        EXPECT_EQ(path_.GetPointAtDistance(d), path_.GetPoint(0)) << d;
        EXPECT_TRUE(IsFinite(path_.GetRotationAtDistance(d))) << d;
    }
}

// The runner turns the skater by the yaw alone: it must be the heading of the track there.
TEST_F(VertexPathDistance, YawIsTheHeadingOfTheVerticesAround) {
    const float step = path_.length() / 997.0f;
    float previousYaw = EulerAngles(path_.GetRotationAtDistance(0)).y;
    for (float d = 0; d < path_.length(); d += step) {
        // upper_bound finds the first vertex beyond d, so the one before it starts the segment
        // holding d. With vertex distances 0, 2 and 5 and d = 2, it finds index 2 and i becomes 1.
        // The first entry is 0 and d is never negative, so i cannot drop below 0.
        const auto next = std::upper_bound(vertexDistances_.begin(), vertexDistances_.end(), d);
        const std::size_t i = static_cast<std::size_t>(next - vertexDistances_.begin()) - 1;
        const float heading = Heading(path_.GetPoint(i + 1) - path_.GetPoint(i));
        const float yaw = EulerAngles(path_.GetRotationAtDistance(d)).y;
        EXPECT_LT(HeadingDifference(yaw, heading), 0.2f) << "at " << d;
        // Neighbouring samples must also agree, which would expose a jump or a flip between two
        // vertices.
        EXPECT_LT(HeadingDifference(yaw, previousYaw), 2.0f) << "at " << d;
        previousYaw = yaw;
    }
}

TEST_F(VertexPathDistance, RotationLooksAlongTheSegmentWithItsRightSideLevel) {
    // Starting at 0.1 keeps d - 0.01 above 0; a negative distance would wrap to the far end and
    // spoil the difference below.
    for (float d = 0.1f; d < path_.length(); d += 3.3f) {
        const Quaternion q = path_.GetRotationAtDistance(d);
        const Vector3 along = path_.GetPointAtDistance(d + 0.01f) - path_.GetPointAtDistance(d - 0.01f);
        EXPECT_LT(AngleDegrees(Rotate(q, engine::kForward), along), 0.2) << "at " << d;
        EXPECT_NEAR(Rotate(q, engine::kRight).y, 0.0f, 1e-5f) << "at " << d;
    }
}

// Vertices crowd into bends and leave straights empty; the lookup must find the right segment
// either way.
TEST(VertexPathLookup, PointAtDistanceIsWhereAWalkAlongTheVerticesGets) {
    const std::vector<std::vector<Vector3>> paths = {
        WindingTrack(2),
        {{0, 0, 0}, {0, 0, 60}, {0.5f, 0, 60.5f}, {1, 0, 60}, {1, 0, 0}},
        {{0, 0, 0}, {3, 0, 4}},
    };
    for (const auto& points : paths) {
        const VertexPath path = Sampled(points);
        std::vector<double> walked{0.0};
        for (std::size_t i = 1; i < path.NumPoints(); ++i) {
            const glm::dvec3 from(path.GetPoint(i - 1)), to(path.GetPoint(i));
            walked.push_back(walked.back() + glm::distance(from, to));
        }
        for (int k = 0; k < 5000; ++k) {
            // k stops short of 5000, so d stays below the length and does not wrap to the start.
            const float d = path.length() * static_cast<float>(k) / 5000.0f;
            // Walk to the last segment that starts at or before d; the bound on i + 2 keeps vertex
            // i + 1 in range. On the path to (3, 0, 4), of length 5, d = 1.25 stays in segment 0
            // with f = 0.25, giving (0.75, 0, 1).
            std::size_t i = 0;
            while (i + 2 < path.NumPoints() && walked[i + 1] <= d) ++i;
            const auto f = static_cast<float>((d - walked[i]) / (walked[i + 1] - walked[i]));
            const Vector3 expected = glm::mix(path.GetPoint(i), path.GetPoint(i + 1), f);
            ASSERT_LT(glm::distance(path.GetPointAtDistance(d), expected), 1e-4f)
                << "at " << d << " of " << path.length();
        }
    }
}

// The rotation is built from the heading and pitch directly; it must be the engine's look rotation.
TEST(VertexPathLookup, RotationIsTheEngineLookRotationAlongThePath) {
    // Besides the plain headings, these cover both sides of the -z direction, where yaw jumps
    // between 180 and -180, and directions at or close to vertical, where the heading fades out.
    const Vector3 directions[] = {
        {0, 0, 1},     {1, 0, 0},       {0, 0, -1},     {-1, 0, 0},           {1, 0, -1},
        {-1, 0, -1},   {-1e-4f, 0, -1}, {1e-4f, 0, -1}, {0.3f, -0.5f, -0.8f}, {-0.2f, 0.9f, 0.1f},
        {1e-3f, 1, 0}, {0, -1, 1e-3f},  {0, 1, 0},      {0, -1, 0},
    };
    for (const Vector3& direction : directions) {
        const VertexPath path = Sampled({{1, 2, 3}, Vector3(1, 2, 3) + 10.0f * direction});
        // 4 lies inside each path, as the shortest direction still gives a length of about 9.3.
        const Quaternion q = path.GetRotationAtDistance(4.0f);
        const Quaternion expected = engine::LookRotation(direction, engine::kUp);
        // q and -q are the same rotation, so the sign of the dot product is dropped. It is the
        // cosine of half the angle between the rotations, so 1e-5 allows about half a degree; that
        // reading needs unit quaternions, which the next check covers.
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f) << ToText(direction);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << ToText(direction);
    }
}

TEST(VertexPathDegenerate, CoincidentPointsGiveNoNaN) {
    const Vector3 a{1, 0, 1}, b{1, 0, 6}, c{5, 2, 9};
    const struct {
        const char* name;
        std::vector<Vector3> points;
        float length;  // below zero: only finite
    } cases[] = {
        {"two equal points", {a, a}, 0},
        {"all equal", {a, a, a, a}, 0},
        {"doubled start", {a, a, b}, 5},
        {"doubled end", {a, b, b}, 5},
        {"doubled middle", {a, b, b, c}, -1},
        {"hairpin", {a, b, a}, -1},
        {"up and back down", {a, a + Vector3(0, 4, 0), a}, -1},
    };
    for (const auto& c : cases) {
        const VertexPath path = Sampled(c.points);
        ASSERT_GE(path.NumPoints(), 2u) << c.name;
        EXPECT_EQ(path.GetPoint(0), c.points.front()) << c.name;
        EXPECT_EQ(path.GetPoint(path.NumPoints() - 1), c.points.back()) << c.name;
        ASSERT_TRUE(std::isfinite(path.length())) << c.name;
        if (c.length >= 0) {
            EXPECT_NEAR(path.length(), c.length, 1e-5f) << c.name;
        }
        for (std::size_t i = 0; i < path.NumPoints(); ++i) {
            ASSERT_TRUE(IsFinite(path.GetPoint(i)) && IsFinite(path.GetTangent(i))) << c.name << " vertex " << i;
        }
        // These take in a negative distance, points just before and exactly at a length of 5, and
        // one past it, so wrapping is tried on the zero-length paths too.
        for (const float d : {-3.0f, 0.0f, 0.5f, 2.5f, 4.99f, 5.0f, 11.0f}) {
            EXPECT_TRUE(IsFinite(path.GetPointAtDistance(d))) << c.name << " at " << d;
            EXPECT_TRUE(IsFinite(path.GetRotationAtDistance(d))) << c.name << " at " << d;
        }
    }
}

// A remainder by a length of 0 is NaN, so this path cannot wrap distances in the ordinary way. It
// also has no direction to look along, and the identity rotation is expected in its place.
TEST(VertexPathDegenerate, ZeroLengthPathStaysAtItsPoint) {
    const Vector3 a{2, 3, 4};
    const VertexPath path = Sampled({a, a, a});
    EXPECT_EQ(path.NumPoints(), 2u);
    EXPECT_EQ(path.length(), 0.0f);
    for (const float d : {-1.0f, 0.0f, 3.0f}) {
        EXPECT_EQ(path.GetPointAtDistance(d), a);
        EXPECT_EQ(path.GetRotationAtDistance(d), engine::Identity());
    }
}

}  // namespace
}  // namespace platform::bezier
