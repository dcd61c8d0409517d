/*
 * Checks the BezierPath built from a list of points: a cubic segment between each pair of
 * neighbouring points, smooth joints, handles that keep lines straight and arcs round, and
 * near-equal neighbours merged into one. The tests build a path and read its control points
 * through Segment(i), where [0] and [3] are the segment's ends and [1] and [2] its handles.
 * SmoothShapes supplies the point lists shared by the tests of segment ends and joints.
 */
#include "platform/bezier/bezier_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::bezier {
namespace {

using engine::Vector3;

// std::to_string writes six decimals, so a component smaller than 5e-7 shows as zero in a failure
// message.
std::string ToText(Vector3 v) {
    std::string text = "(";
    text.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ");
    return text.append(std::to_string(v.z)).append(")");
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Shape {
    const char* name;
    std::vector<Vector3> points;
};

// No shape here repeats a point directly after itself, so each point stays an anchor and the tests
// can expect one segment fewer than points. The hairpin does come back to its start, but those two
// equal points are not neighbours.
std::vector<Shape> SmoothShapes() {
    std::vector<Vector3> circle;
    for (int i = 0; i < 12; ++i) {
        const float a = glm::radians(25.0f * static_cast<float>(i));
        circle.push_back({10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)});
    }
    std::vector<Vector3> helix;
    for (int i = 0; i < 10; ++i) {
        const float a = 0.8f * static_cast<float>(i);
        helix.push_back({5.0f * std::cos(a), 0.7f * static_cast<float>(i), 5.0f * std::sin(a)});
    }
    return {
        {"circle", circle},
        {"helix", helix},
        {"zigzag with uneven spacing", {{0, 0, 0}, {1, 0, 4}, {-3, 0, 5}, {-2, 1, 20}, {10, 0, 21}}},
        {"hairpin", {{0, 0, 0}, {0, 0, 10}, {0, 0, 0}}},
    };
}

TEST(BezierPath, FewerThanTwoPointsIsAnError) {
    const std::vector<std::vector<Vector3>> cases = {{}, {{1, 2, 3}}};
    for (const auto& points : cases) {
        try {
            const BezierPath path(points);
            // Reached only when the constructor did not throw. An exception of another type slips
            // past the catch below and GoogleTest reports it as a failure.
            ADD_FAILURE() << "accepted " << points.size() << " points";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("at least 2 points, got " + std::to_string(points.size())),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(BezierPath, SegmentsRunFromEachPointToTheNext) {
    for (const Shape& shape : SmoothShapes()) {
        const BezierPath path(shape.points);
        // This must stop the test on a mismatch: the loop reads points[i + 1], which is in range
        // only if there is one segment fewer than points.
        ASSERT_EQ(path.NumSegments(), shape.points.size() - 1) << shape.name;
        for (std::size_t i = 0; i < path.NumSegments(); ++i) {
            EXPECT_EQ(path.Segment(i)[0], shape.points[i]) << shape.name << " segment " << i;
            EXPECT_EQ(path.Segment(i)[3], shape.points[i + 1]) << shape.name << " segment " << i;
        }
    }
}

// Smooth through a point: the handles on either side of it point in opposite directions.
TEST(BezierPath, HandlesAtAnInnerPointLieOnOneLineThroughIt) {
    for (const Shape& shape : SmoothShapes()) {
        const BezierPath path(shape.points);
        // Segment i - 1 ends where segment i starts, so the joints begin at i = 1. The two ends of
        // the path have a handle on one side only.
        for (std::size_t i = 1; i < path.NumSegments(); ++i) {
            const Vector3 point = path.Segment(i)[0];
            // Both vectors run in the direction of travel, so a smooth joint gives a cosine of 1;
            // the tolerance of 1e-5 allows about 0.26 degrees. A handle of zero length would
            // normalize to NaN, which fails the check as well.
            const Vector3 in = glm::normalize(point - path.Segment(i - 1)[2]);
            const Vector3 out = glm::normalize(path.Segment(i)[1] - point);
            EXPECT_NEAR(glm::dot(in, out), 1.0f, 1e-5f)
                << shape.name << " at " << ToText(point) << ": in " << ToText(in) << " out " << ToText(out);
        }
    }
}

TEST(BezierPath, CollinearPointsKeepEveryHandleOnTheLine) {
    // The points lie 0, 3, 4.5 and 12 along the line. The gaps of 3, 1.5 and 7.5 are uneven, so a
    // handle sized by a long gap alone could overshoot the short one.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 2}, {1.5f, 3, 3}, {4, 8, 8}};
    const Vector3 direction = glm::normalize(points[1]);
    const BezierPath path(points);
    for (std::size_t i = 0; i < path.NumSegments(); ++i) {
        for (const Vector3& control : path.Segment(i)) {
            // The line passes through the origin and direction has length 1, so the length of the
            // cross product is the control point's distance from the line.
            EXPECT_NEAR(glm::length(glm::cross(control, direction)), 0.0f, 1e-5f) << ToText(control);
        }
        // Handles stay inside their segment, so the path never runs back on a straight line.
        const float start = glm::dot(path.Segment(i)[0], direction);
        const float end = glm::dot(path.Segment(i)[3], direction);
        EXPECT_LT(start, glm::dot(path.Segment(i)[1], direction));
        EXPECT_LT(glm::dot(path.Segment(i)[1], direction), glm::dot(path.Segment(i)[2], direction));
        EXPECT_LT(glm::dot(path.Segment(i)[2], direction), end);
    }
}

// Handles sized for a circular arc: a segment between two points on a circle bulges out to
// the circle, not inside or beyond it.
TEST(BezierPath, PointsOnACircleGiveSegmentsThatFollowTheCircle) {
    const float radius = 10.0f;
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(40.0f * static_cast<float>(i));
        points.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
    }
    const BezierPath path(points);
    for (std::size_t i = 0; i < path.NumSegments(); ++i) {
        const auto s = path.Segment(i);
        // The cubic's point at t = 0.5, where the Bernstein weights are 1/8, 3/8, 3/8 and 1/8. The
        // straight chord between points 40 degrees apart has its middle at 10 * cos(20 degrees),
        // about 9.4, well outside the 0.01 allowed here.
        const Vector3 middle = 0.125f * s[0] + 0.375f * s[1] + 0.375f * s[2] + 0.125f * s[3];
        EXPECT_NEAR(glm::length(middle), radius, 1e-3f * radius) << "segment " << i;
    }
}

TEST(BezierPath, CoincidentNeighboursCountAsOnePoint) {
    const Vector3 a{1, 0, 1}, b{4, 0, 5}, c{8, 1, 5};
    // Floats near 5 are about 4.8e-7 apart, so adding 5e-7 moves z by a single step. The assertion
    // makes sure the sum did not round back to c.
    const Vector3 nearC = c + Vector3(0, 0, 5e-7f);
    ASSERT_NE(nearC, c);
    const struct {
        const char* name;
        std::vector<Vector3> points;
        std::vector<Vector3> anchors;
    } cases[] = {
        {"doubled start", {a, a, b, c}, {a, b, c}},
        {"doubled middle", {a, b, b, b, c}, {a, b, c}},
        {"doubled end", {a, b, c, c}, {a, b, c}},
        {"end within a hair of its neighbour", {a, b, c, nearC}, {a, b, nearC}},
        {"two equal points", {a, a}, {a, a}},
        {"all equal", {b, b, b, b}, {b, b}},
    };
    // Inside the loop c is the case, not the point above. When the end is merged with its
    // neighbour, the last point given is the one kept; a list of equal points still yields one
    // segment, with both ends on that point.
    for (const auto& c : cases) {
        const BezierPath path(c.points);
        ASSERT_EQ(path.NumSegments(), c.anchors.size() - 1) << c.name;
        for (std::size_t i = 0; i < path.NumSegments(); ++i) {
            EXPECT_EQ(path.Segment(i)[0], c.anchors[i]) << c.name;
            EXPECT_EQ(path.Segment(i)[3], c.anchors[i + 1]) << c.name;
            for (const Vector3& control : path.Segment(i)) EXPECT_TRUE(IsFinite(control)) << c.name;
        }
    }
}

TEST(BezierPath, SegmentPastTheLastIsOutOfRange) {
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}};
    const BezierPath path(points);
    // Three points make segments 0 and 1, so 2 is the first index out of range.
    EXPECT_NO_THROW((void)path.Segment(1));
    EXPECT_THROW((void)path.Segment(2), std::out_of_range);
}

}  // namespace
}  // namespace platform::bezier
