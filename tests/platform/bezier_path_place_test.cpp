// Where a point stands relative to a path: its distance along and its offset from the centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/bezier/vertex_path.h"

namespace platform::bezier {
namespace {

using engine::Vector3;

// Wide enough for float sums: near 10, neighbouring floats are about 1e-6 apart.
constexpr float kTolerance = 1e-4f;

// Straight from (0, 0, 0) to (0, 0, 10): two vertices.
VertexPath Straight() { return VertexPath(BezierPath(std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}}), 0.1f, 0.0f); }

// A bend sampled coarsely, so that its vertices are real corners.
VertexPath Bend() {
    // The points run 10 along z and then 10 along x. How many vertices this gives is up to the
    // sampling, so the cases ask the path for its vertices and name no coordinates.
    return VertexPath(BezierPath(std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}), 30.0f, 0.0f);
}

// Adds up the straight pieces from vertex 0, which gives 0 for vertex 0 itself. The expected
// distance thus does not rest on the path's own lengths.
float DistanceAtVertex(const VertexPath& path, std::size_t vertex) {
    float along = 0.0f;
    for (std::size_t i = 1; i <= vertex; ++i) along += glm::distance(path.GetPoint(i - 1), path.GetPoint(i));
    return along;
}

// Just outside the bend at an inner vertex: along the bisector of its two segments, away from the
// inside of the turn, so that the vertex itself is the nearest point of the path.
Vector3 OutsideCorner(const VertexPath& path, std::size_t vertex, float by) {
    // The vertex needs a neighbour on both sides, and the path must turn there: on a straight run
    // in and out are equal, and normalizing their zero difference gives no direction. For in = (0,
    // 0, 1) and out = (1, 0, 0) the difference is (-1, 0, 1), which points away from the turn
    // towards +x.
    const Vector3 in = glm::normalize(path.GetPoint(vertex) - path.GetPoint(vertex - 1));
    const Vector3 out = glm::normalize(path.GetPoint(vertex + 1) - path.GetPoint(vertex));
    return path.GetPoint(vertex) + glm::normalize(in - out) * by;
}

struct PlaceCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Functions, not finished values: the path is built when the test runs, and the point and the
    // expected place can then be worked out from its vertices.
    std::function<VertexPath()> path;
    std::function<Vector3(const VertexPath&)> point;
    std::function<PathPlace(const VertexPath&)> place;
};

class PathPlaceOf : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PathPlaceOf, IsTheNearestPointOfThePolyline) {
    const PlaceCase& c = GetParam();
    const VertexPath path = c.path();
    const Vector3 point = c.point(path);
    const PathPlace expected = c.place(path);
    const PathPlace place = path.PlaceOf(point);
    EXPECT_NEAR(place.distance, expected.distance, kTolerance);
    EXPECT_NEAR(place.offset, expected.offset, kTolerance);
    // Short of the very end, the distance leads back to the nearest point.
    if (place.distance < path.length()) {
        // This covers points before the start too: for (0, 3, -4) the distance is 0, which leads
        // back to the origin, 5 away from the point.
        EXPECT_NEAR(glm::distance(path.GetPointAtDistance(place.distance), point), place.offset, kTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathPlaceOf,
    ::testing::Values(PlaceCase{"OnTheLine", Straight,
                                [](const VertexPath&) {
                                    return Vector3{0, 0, 3.5f};
                                },
                                [](const VertexPath&) {
                                    return PathPlace{3.5f, 0.0f};
                                }},
                      PlaceCase{"BesideTheLine", Straight,
                                [](const VertexPath&) {
                                    return Vector3{-1.5f, 2.0f, 6.0f};
                                },
                                [](const VertexPath&) {
                                    // The offset is the full distance in space and has no sign for
                                    // the side: sqrt(1.5² + 2²) = 2.5, though x is negative.
                                    return PathPlace{6.0f, 2.5f};
                                }},
                      PlaceCase{"BeforeTheStart", Straight,
                                [](const VertexPath&) {
                                    return Vector3{0, 3, -4};
                                },
                                [](const VertexPath&) {
                                    // The nearest point is held at the start, so the distance is 0
                                    // and not -4, and the offset is sqrt(3² + 4²) = 5.
                                    return PathPlace{0.0f, 5.0f};
                                }},
                      PlaceCase{"AfterTheEnd", Straight,
                                [](const VertexPath&) {
                                    return Vector3{4, 0, 13};
                                },
                                [](const VertexPath&) {
                                    // Held at the end in the same way: 3 past it and 4 to the side
                                    // make 5.
                                    return PathPlace{10.0f, 5.0f};
                                }},
                      PlaceCase{"AtTheStartItself", Straight,
                                [](const VertexPath&) {
                                    return Vector3{0, 0, 0};
                                },
                                [](const VertexPath&) {
                                    return PathPlace{0.0f, 0.0f};
                                }},
                      PlaceCase{"OnAVertexOfTheBend", Bend, [](const VertexPath& p) { return p.GetPoint(2); },
                                [](const VertexPath& p) {
                                    // The vertex ends one segment and begins the next; both give
                                    // the same distance along.
                                    return PathPlace{DistanceAtVertex(p, 2), 0.0f};
                                }},
                      PlaceCase{"OutsideACornerOfTheBend", Bend,
                                [](const VertexPath& p) { return OutsideCorner(p, 2, 0.5f); },
                                [](const VertexPath& p) {
                                    return PathPlace{DistanceAtVertex(p, 2), 0.5f};
                                }},
                      PlaceCase{"OnTheBendHalfwayAlongASegment", Bend,
                                [](const VertexPath& p) { return (p.GetPoint(1) + p.GetPoint(2)) * 0.5f; },
                                [](const VertexPath& p) {
                                    // A segment is straight, so its middle lies at the mean of the
                                    // distances of its two vertices.
                                    return PathPlace{(DistanceAtVertex(p, 1) + DistanceAtVertex(p, 2)) * 0.5f, 0.0f};
                                }}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(PathPlaceBend, HasRealCorners) {
    // The corner cases above need vertices where the path turns.
    const VertexPath path = Bend();
    // Vertex 3 is read below, and vertex 2 of the corner cases needs a neighbour after it.
    ASSERT_GE(path.NumPoints(), 4u);
    const Vector3 in = glm::normalize(path.GetPoint(2) - path.GetPoint(1));
    const Vector3 out = glm::normalize(path.GetPoint(3) - path.GetPoint(2));
    // The dot product of two unit vectors is the cosine of the turn, and the cosine falls as the
    // angle grows. Less than cos 5°, about 0.9962, therefore means a turn of more than 5 degrees.
    EXPECT_LT(glm::dot(in, out), std::cos(glm::radians(5.0f)));
}

}  // namespace
}  // namespace platform::bezier
