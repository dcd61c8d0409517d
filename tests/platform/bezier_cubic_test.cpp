#include "platform/bezier/cubic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/random.h"

namespace platform::bezier {
namespace {

using engine::Vector3;
using ControlPoints = std::array<Vector3, 4>;

// The count as first written: the largest angle between the handles that tell a direction,
// through atan2, divided by the angle and rounded up.
double AtanTurn(const ControlPoints& s) {
    const DVec h[3] = {DVec(s[1]) - DVec(s[0]), DVec(s[2]) - DVec(s[1]), DVec(s[3]) - DVec(s[2])};
    const double negligible2 = 1e-18 * (Length2(h[0]) + Length2(h[1]) + Length2(h[2]));
    double turn = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (Length2(h[i]) > negligible2 && Length2(h[j]) > negligible2) {
                turn = std::max(turn, std::atan2(glm::length(glm::cross(h[i], h[j])), glm::dot(h[i], h[j])));
            }
        }
    }
    return turn;
}

int AtanPieces(const ControlPoints& s, double maxAngleRadians) {
    return static_cast<int>(std::clamp(std::ceil(AtanTurn(s) / maxAngleRadians), 1.0, Cubic::kMaxEvenPieces));
}

std::string ToText(const ControlPoints& s) {
    std::string text;
    for (const Vector3& p : s) {
        text.append("(").append(std::to_string(p.x)).append(", ").append(std::to_string(p.y)).append(", ");
        text.append(std::to_string(p.z)).append(") ");
    }
    return text;
}

Vector3 Turned(Vector3 v, float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0)) *
           (glm::angleAxis(glm::radians(pitchDegrees), Vector3(1, 0, 0)) * v);
}

// Segments of every kind the road meets and a few it should not: gentle road bends, sharp
// ones, handles turning back on themselves, handles of no length, and arbitrary ones.
ControlPoints RandomSegment(engine::Random& random) {
    const Vector3 start(random.Range(-500.0f, 500.0f), random.Range(-20.0f, 20.0f), random.Range(-500.0f, 500.0f));
    const Vector3 heading = Turned(Vector3(0, 0, 1), random.Range(-180.0f, 180.0f), random.Range(-20.0f, 20.0f));
    const int kind = random.Range(0, 5);
    const float spread = kind == 0 ? 3.0f : kind == 1 ? 60.0f : 180.0f;
    Vector3 handles[3];
    for (Vector3& handle : handles) {
        handle = random.Range(0.2f, 3.0f) *
                 Turned(heading, random.Range(-spread, spread), random.Range(-spread, spread) * 0.3f);
    }
    if (kind == 3) handles[random.Range(0, 3)] = Vector3(0.0f);
    if (kind == 4) {
        for (Vector3& handle : handles) {
            handle = Vector3(random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f));
        }
    }
    return {start, start + handles[0], start + handles[0] + handles[1], start + handles[0] + handles[1] + handles[2]};
}

class EvenPiecesTest : public testing::TestWithParam<float> {};

TEST_P(EvenPiecesTest, MatchesTheAtanCountOnRandomSegments) {
    engine::Random random(20261225);
    const double maxAngle = glm::radians(static_cast<double>(GetParam()));
    for (int i = 0; i < 20000; ++i) {
        const ControlPoints s = RandomSegment(random);
        ASSERT_EQ(Cubic(s).EvenPieces(maxAngle), AtanPieces(s, maxAngle)) << ToText(s);
    }
}

// The angle that makes the turn come out at a whole number of pieces, and the neighbouring
// doubles on both sides of it, where the count steps by one.
TEST_P(EvenPiecesTest, MatchesTheAtanCountWhereTheTurnIsAWholeNumberOfAngles) {
    engine::Random random(7 + static_cast<uint32_t>(GetParam() * 10.0f));
    bool steppedUp = false;
    for (int i = 0; i < 3000; ++i) {
        const ControlPoints s = RandomSegment(random);
        const double turn = AtanTurn(s);
        if (!(turn > 0.0)) continue;
        const double pieces = std::round(turn / glm::radians(static_cast<double>(GetParam()))) + 1.0;
        for (const double whole : {1.0, 2.0, pieces, Cubic::kMaxEvenPieces}) {
            double maxAngle = turn / whole;
            for (int step = 0; step < 3; ++step) maxAngle = std::nextafter(maxAngle, 0.0);
            for (int step = -3; step <= 3; ++step) {
                const int atan = AtanPieces(s, maxAngle);
                ASSERT_EQ(Cubic(s).EvenPieces(maxAngle), atan) << ToText(s) << " angle " << maxAngle;
                steppedUp = steppedUp || atan > static_cast<int>(whole);
                maxAngle = std::nextafter(maxAngle, 4.0);
            }
        }
    }
    EXPECT_TRUE(steppedUp) << "no angle fell on the far side of a step";
}

INSTANTIATE_TEST_SUITE_P(AngleErrors, EvenPiecesTest, testing::Values(0.1f, 1.0f, 10.0f, 90.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "Degrees" + std::to_string(static_cast<int>(info.param * 10.0f)) + "Tenths";
                         });

TEST(EvenPiecesTest, StraightSegmentsTakeOnePieceAndCuspsTheMost) {
    const ControlPoints straight = {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2), Vector3(0, 0, 3)};
    const ControlPoints pointLike = {Vector3(5, 1, 2), Vector3(5, 1, 2), Vector3(5, 1, 2), Vector3(5, 1, 2)};
    const ControlPoints cusp = {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(0, 0, 1)};
    EXPECT_EQ(Cubic(straight).EvenPieces(glm::radians(0.1)), 1);
    EXPECT_EQ(Cubic(pointLike).EvenPieces(glm::radians(0.1)), 1);
    EXPECT_EQ(Cubic(cusp).EvenPieces(1.0), 4);  // a turn of pi
    EXPECT_EQ(Cubic(cusp).EvenPieces(1e-5), static_cast<int>(Cubic::kMaxEvenPieces));
}

// Random segments with coordinates of +0 and -0 among them, as on a flat road or one built by
// mirroring: where a zero's sign decides a component of Point or Velocity at an end.
ControlPoints SegmentWithZeros(engine::Random& random) {
    ControlPoints s = RandomSegment(random);
    const int axis = random.Range(0, 3);
    for (Vector3& p : s) {
        if (random.Range(0, 3) > 0) p[axis] = random.Range(0, 2) == 0 ? 0.0f : -0.0f;
        if (random.Range(0, 4) == 0) p[(axis + 1) % 3] = random.Range(0, 2) == 0 ? 0.0f : -0.0f;
    }
    return s;
}

bool SameBits(DVec a, DVec b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Equal values, where a zero may differ in sign, and the same squared length to the bit.
void ExpectSameButForZeroSigns(DVec exact, DVec given, const std::string& where) {
    EXPECT_TRUE(exact == given) << where;
    const double exactLength2 = Length2(exact);
    const double givenLength2 = Length2(given);
    EXPECT_EQ(std::memcmp(&exactLength2, &givenLength2, sizeof exactLength2), 0) << where;
}

TEST(CubicEndsTest, StartAndEndMatchTheEvaluatedKnots) {
    engine::Random random(20261226);
    int inexactEnds = 0;
    for (int i = 0; i < 20000; ++i) {
        const ControlPoints s = i % 2 == 0 ? RandomSegment(random) : SegmentWithZeros(random);
        const Cubic cubic(s);
        ASSERT_TRUE(cubic.Finite()) << ToText(s);
        ExpectSameButForZeroSigns(cubic.Point(0.0), cubic.StartPoint(), ToText(s));
        ExpectSameButForZeroSigns(cubic.Velocity(0.0, 0.0), cubic.StartHandle(), ToText(s));
        EXPECT_EQ(cubic.StartHandleLength2(), Length2(cubic.Velocity(0.0, 0.0))) << ToText(s);
        if (!cubic.EndIsExact()) {
            ++inexactEnds;
            continue;
        }
        ASSERT_TRUE(SameBits(cubic.Point(1.0), cubic.EndPoint())) << ToText(s);
        ASSERT_TRUE(SameBits(cubic.Velocity(1.0, 1.0), cubic.EndHandle())) << ToText(s);
        EXPECT_EQ(cubic.EndHandleLength2(), Length2(cubic.Velocity(1.0, 1.0))) << ToText(s);
    }
    EXPECT_GT(inexactEnds, 0) << "no segment ended on a -0";
}

// Where the end point has a -0 that the other points' zero weights turn to +0, the end is
// not taken as it stands.
TEST(CubicEndsTest, ANegativeZeroAtTheEndIsNotExact) {
    const ControlPoints s = {Vector3(1, 0, 0), Vector3(2, 0, 1), Vector3(3, 0, 2), Vector3(4, -0.0f, 3)};
    const Cubic cubic(s);
    EXPECT_FALSE(cubic.EndIsExact());
    EXPECT_FALSE(std::signbit(cubic.Point(1.0).y));
    EXPECT_TRUE(std::signbit(cubic.EndPoint().y));
}

TEST(CubicEndsTest, AnInfiniteControlPointIsNotFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const ControlPoints s = {Vector3(0, 0, 0), Vector3(inf, 0, 1), Vector3(3, 0, 2), Vector3(4, 0, 3)};
    const Cubic cubic(s);
    EXPECT_FALSE(cubic.Finite());
    EXPECT_FALSE(cubic.EndIsExact());
    EXPECT_TRUE(std::isnan(cubic.Point(0.0).x));
}

// A chord from a place equal to the picker's last vertex but for the sign of a zero is a test
// the picker may take as already passed: no zero's sign changes WithinAngle's answer.
TEST(WithinAngleTest, TheSignOfAZeroComponentChangesNothing) {
    engine::Random random(99);
    const double tan2s[] = {std::pow(std::tan(glm::radians(0.05)), 2.0), std::pow(std::tan(glm::radians(0.1)), 2.0),
                            1.0};
    for (int i = 0; i < 20000; ++i) {
        DVec a(random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f));
        DVec b = a + 1e-3 * DVec(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        const int axis = random.Range(0, 3);
        a[axis] = 0.0;
        if (random.Range(0, 2) == 0) b[(axis + random.Range(0, 3)) % 3] = 0.0;
        DVec flipped = a;
        flipped[axis] = -0.0;
        for (const double tan2 : tan2s) {
            ASSERT_EQ(WithinAngle(a, b, tan2), WithinAngle(flipped, b, tan2));
            ASSERT_EQ(WithinAngle(b, a, tan2), WithinAngle(b, flipped, tan2));
        }
    }
}

DVec Rotated(DVec v, DVec unitAxis, double angle) {
    return v * std::cos(angle) + glm::cross(unitAxis, v) * std::sin(angle) +
           unitAxis * glm::dot(unitAxis, v) * (1.0 - std::cos(angle));
}

DVec RandomDirection(engine::Random& random) {
    const DVec v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    return glm::length(v) > 1e-3 ? glm::normalize(v) : DVec(0, 0, 1);
}

TEST(AngleWithinTest, AnswersAsWithinAngleDoes) {
    engine::Random random(4242);
    for (int i = 0; i < 50000; ++i) {
        const DVec a = RandomDirection(random) * static_cast<double>(random.Range(1e-3f, 1e3f));
        const DVec b = Rotated(a, glm::normalize(glm::cross(a, RandomDirection(random))),
                               static_cast<double>(random.Range(0.0f, 0.01f))) *
                       static_cast<double>(random.Range(0.5f, 2.0f));
        const double tan2 = std::pow(std::tan(static_cast<double>(random.Range(0.0f, 0.01f))), 2.0);
        ASSERT_EQ(AngleWithin(a, b, tan2) != Within::kNo, WithinAngle(a, b, tan2));
    }
}

class HalfAnglesTest : public testing::TestWithParam<double> {};

// Directions by far within half the angle of a third, on both sides of it, in one plane (where
// the angles add up exactly) or not, right up to where "by far" ends: WithinAngle finds them
// within the whole angle of each other every time.
TEST_P(HalfAnglesTest, TwoHalvesByFarMakeAWhole) {
    const double angle = glm::radians(GetParam());
    const double halfTan2 = std::pow(std::tan(angle / 2.0), 2.0);
    const double fullTan2 = std::pow(std::tan(angle), 2.0);
    ASSERT_GE(halfTan2, kMinHalfTan2ForSums);
    engine::Random random(static_cast<uint32_t>(GetParam() * 1000.0));
    int nearTheWhole = 0;
    for (int i = 0; i < 50000; ++i) {
        const DVec middle = RandomDirection(random) * static_cast<double>(random.Range(1e-3f, 1e3f));
        const DVec axis = glm::normalize(glm::cross(middle, RandomDirection(random)));
        const bool inPlane = random.Range(0, 2) == 0;
        const DVec otherAxis = inPlane ? -axis : glm::normalize(glm::cross(middle, RandomDirection(random)));
        // At the largest angle still by far within half (give or take a few ulps), within a few
        // times the margin of half the angle on both sides, or anywhere below it.
        const double largestByFar = std::atan(std::sqrt(kByFar * halfTan2));
        const auto halfAngle = [&] {
            switch (random.Range(0, 4)) {
                case 0: return largestByFar * (1.0 + 1e-15 * random.Range(-4, 5));
                case 1: return angle / 2.0 * (1.0 - random.Range(0.0f, 1.0f));
                default: return angle / 2.0 * (1.0 - random.Range(-1e-4f, 2e-4f));
            }
        };
        const DVec u = Rotated(middle, axis, halfAngle()) * static_cast<double>(random.Range(0.1f, 10.0f));
        const DVec v = Rotated(middle, otherAxis, halfAngle()) * static_cast<double>(random.Range(0.1f, 10.0f));
        if (AngleWithin(u, middle, halfTan2) != Within::kByFar || AngleWithin(middle, v, halfTan2) != Within::kByFar) {
            continue;
        }
        ASSERT_TRUE(WithinAngle(u, v, fullTan2)) << "angle " << GetParam() << " case " << i;
        const double between = std::atan2(glm::length(glm::cross(u, v)), glm::dot(u, v));
        nearTheWhole += between > angle * (1.0 - 2e-4) ? 1 : 0;
    }
    EXPECT_GT(nearTheWhole, 100) << "too few pairs came near the whole angle";
}

INSTANTIATE_TEST_SUITE_P(AngleErrors, HalfAnglesTest, testing::Values(0.02, 0.1, 1.0, 10.0, 45.0, 89.0, 90.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return "Degrees" + std::to_string(static_cast<int>(info.param * 100.0)) + "Hundredths";
                         });

}  // namespace
}  // namespace platform::bezier
