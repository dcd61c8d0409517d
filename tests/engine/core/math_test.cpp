/*
 * Checks the engine's vector, quaternion and matrix helpers against results worked by hand,
 * against GLM's own products and against each other. Most tests walk a table of cases and pass
 * each result to a small comparer, which prints both values when they differ. Angles are in
 * degrees, and Euler triples are compared either as rotations, where different triples may be
 * equal, or axis by axis around the circle. Where a result must not change even in its last bit,
 * the tests drop the tolerance and compare exactly or by memory. The tests share only constants
 * and can run in any order.
 */
#include "engine/core/math.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Serves both as a distance in Near and as slack on a quaternion dot product in SameRotation. In
// the second use it is looser than it looks: a dot of 0.99999 is the cosine of half the angle
// between the rotations, so about half a degree still passes.
constexpr float kTolerance = 1e-5f;

std::string ToText(Vector3 v) {
    std::string text = "(";
    text.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ");
    return text.append(std::to_string(v.z)).append(")");
}

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    // A not-a-number in either vector makes this comparison false, so it is reported as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToText(actual) << " is not " << ToText(expected);
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    // Expects unit quaternions, since the dot product is the cosine of half the angle between them
    // only at length 1. The absolute value makes q and -q agree.
    if (std::abs(glm::dot(a, b)) >= 1.0f - kTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: Euler " << ToText(EulerAngles(a)) << " vs "
                                         << ToText(EulerAngles(b));
}

// Gives the shorter way round the circle, from 0 to 180. For 350 and 10 the plain difference is
// 340, and min(340, 20) gives 20.
float AngleGap(float a, float b) {
    const float gap = std::fmod(std::abs(a - b), 360.0f);
    return std::min(gap, 360.0f - gap);
}

::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected) {
    // In degrees, for each axis on its own, because a vector length would see 359.9999 and 0 as
    // far apart.
    const float tolerance = 1e-3f;
    if (AngleGap(actual.x, expected.x) <= tolerance && AngleGap(actual.y, expected.y) <= tolerance &&
        AngleGap(actual.z, expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToText(actual) << " is not " << ToText(expected);
}

// SameAngles accepts 360 where 0 is expected, so the half-open range needs its own check. The
// negated test also turns down not-a-number, which fails both comparisons.
bool InReadBackRange(Vector3 angles) {
    for (int i = 0; i < 3; ++i)
        if (!(angles[i] >= 0.0f && angles[i] < 360.0f)) return false;
    return true;
}

// One row of the table below: euler holds degrees about x, y and z, and expected is input after
// that rotation.
struct AxisCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Worked by hand: yaw turns +z towards +x, pitch turns +z towards -y, roll turns +x towards +y;
// z is applied first, then x, then y.
const AxisCase kAxisCases[] = {
    {{0, 90, 0}, kForward, {1, 0, 0}},
    {{0, 90, 0}, kRight, {0, 0, -1}},
    {{0, 90, 0}, kUp, {0, 1, 0}},
    {{90, 0, 0}, kForward, {0, -1, 0}},
    {{90, 0, 0}, kUp, {0, 0, 1}},
    {{0, 0, 90}, kRight, {0, 1, 0}},
    {{0, 0, 90}, kUp, {-1, 0, 0}},
    {{30, 0, 0}, kForward, {0, -0.5f, std::sqrt(3.0f) / 2}},
    {{0, 45, 0}, kForward, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
    {{0, -90, 0}, kForward, {-1, 0, 0}},
    {{-90, 0, 0}, kForward, {0, 1, 0}},
    // x before y: pitched down, then the yaw leaves the down direction alone.
    {{90, 90, 0}, kForward, {0, -1, 0}},
    {{90, 90, 0}, kRight, {0, 0, -1}},
    // z before y: the rolled right axis points up and the yaw keeps it there.
    {{0, 90, 90}, kRight, {0, 1, 0}},
    {{0, 90, 90}, kUp, {0, 0, 1}},
    {{0, 90, 90}, kForward, {1, 0, 0}},
    // z before x: right rolls to up, which the pitch tips forward.
    {{90, 0, 90}, kRight, {0, 0, 1}},
};

TEST(MathEuler, RotatesAxesAsWorkedByHand) {
    for (const AxisCase& c : kAxisCases)
        EXPECT_TRUE(Near(Rotate(Euler(c.euler), c.input), c.expected))
            << "Euler" << ToText(c.euler) << " applied to " << ToText(c.input);
}

TEST(MathEuler, CompassYawsFaceTheirDirections) {
    // Each row is used in both directions: the yaw must turn forward to the facing, and looking
    // along the facing must give the yaw back.
    const struct {
        float yaw;
        Vector3 facing;
    } compass[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}};
    for (const auto& c : compass) {
        const Quaternion q = Euler({0, c.yaw, 0});
        EXPECT_TRUE(Near(Rotate(q, kForward), c.facing)) << "yaw " << c.yaw;
        // A pure yaw leaves up where it is, which catches a stray pitch or roll that the forward
        // check could miss.
        EXPECT_TRUE(Near(Rotate(q, kUp), kUp)) << "yaw " << c.yaw;
        EXPECT_TRUE(SameRotation(LookRotation(c.facing), q)) << "yaw " << c.yaw;
        EXPECT_TRUE(SameAngles(EulerAngles(LookRotation(c.facing)), {0, c.yaw, 0})) << "yaw " << c.yaw;
    }
}

TEST(MathEuler, ZeroAnglesAreTheIdentity) {
    EXPECT_TRUE(SameRotation(Euler({0, 0, 0}), Identity()));
    // Compared without tolerance, though a -0 would still equal 0 here.
    EXPECT_EQ(EulerAngles(Identity()), Vector3(0, 0, 0));
}

// The pitches all lie below 90 or above 270, where the read-back neither folds nor locks, so the
// same three numbers must return. 89.9 and 270.1 come close to the lock without reaching it.
TEST(MathEulerAngles, ReadsBackCanonicalAnglesExactly) {
    const Vector3 cases[] = {
        {0, 0, 0},      {10, 20, 30},    {45, 135, 225},  {300, 10, 350},      {80, 359, 1},
        {89, 180, 90},  {271, 90, 45},   {0, 270, 0},     {359.5f, 0.5f, 180}, {0, 0, 90},
        {60, 180, 180}, {330, 315, 300}, {89.9f, 12, 34}, {270.1f, 200, 300},
    };
    for (const Vector3& e : cases) {
        const Vector3 back = EulerAngles(Euler(e));
        EXPECT_TRUE(SameAngles(back, e)) << "round trip of " << ToText(e);
        EXPECT_TRUE(InReadBackRange(back)) << ToText(back);
    }
}

TEST(MathEulerAngles, WrapsAndFoldsOtherAnglesIntoTheReadBackRange) {
    // Negative angles gain a full turn, so -30 reads 330, and 730 loses two to read 10. A pitch of
    // 120 folds to 180 - 120 = 60, with yaw and roll each turned by 180 to make up for it.
    const struct {
        Vector3 given;
        Vector3 readBack;
    } cases[] = {
        {{-30, -45, -60}, {330, 315, 300}},
        {{730, 20, 30}, {10, 20, 30}},
        {{0, 360, 0}, {0, 0, 0}},
        // Pitching past straight down is the same as a smaller pitch facing the other way, upside down.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const auto& c : cases) {
        const Vector3 back = EulerAngles(Euler(c.given));
        EXPECT_TRUE(SameAngles(back, c.readBack)) << "from " << ToText(c.given);
        EXPECT_TRUE(InReadBackRange(back)) << ToText(back);
    }
}

TEST(MathEulerAngles, GimbalLockGivesTheWholeTurnToYaw) {
    // At a pitch of 90 only yaw minus roll matters: 30 - 20 gives 10, and 10 - 30 gives -20, read
    // as 340. At -90 it is their sum, 30 + 20 = 50. The read-back roll is 0 in each row.
    const struct {
        Vector3 given;
        Vector3 readBack;
    } cases[] = {
        {{90, 30, 0}, {90, 30, 0}},   {{90, 30, 20}, {90, 10, 0}},    // looking down, a roll turns like a negative yaw
        {{90, 10, 30}, {90, 340, 0}}, {{-90, 30, 20}, {270, 50, 0}},  // looking up, a roll turns like a positive yaw
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 back = EulerAngles(Euler(c.given));
        EXPECT_TRUE(SameAngles(back, c.readBack)) << "from " << ToText(c.given);
        // The angles may differ from those given, but they must still build the same rotation.
        EXPECT_TRUE(SameRotation(Euler(back), Euler(c.given))) << "from " << ToText(c.given);
        EXPECT_FALSE(std::isnan(back.x) || std::isnan(back.y) || std::isnan(back.z));
    }
}

// Every angle turned about its axis, as GLM makes it.
Quaternion EulerByAngleAxis(Vector3 degrees) {
    // In a quaternion product the rightmost factor acts first, so this turns about z, then x, then
    // y. The grouping matters too: another one could round differently and break the bitwise
    // comparison.
    return glm::angleAxis(glm::radians(degrees.y), kUp) * glm::angleAxis(glm::radians(degrees.x), kRight) *
           glm::angleAxis(glm::radians(degrees.z), kForward);
}

// Angles of 0 are everywhere in clips and paths and are not worked out: the rotation is still
// the one of every turn made, to the bit, -0, not-a-number and infinite angles included.
TEST(MathEuler, IsTheTurnsAboutTheAxesToTheBit) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Signed zeros are listed apart from plain ones because the sine of -0 is -0, and that sign
    // can survive into the product. A shortcut that tests an angle with == 0 would treat the two
    // alike.
    std::vector<Vector3> angles = {{0, 0, 0},   {-0.0f, 0, 0},  {0, -0.0f, 0},  {0, 0, -0.0f}, {-0.0f, -0.0f, -0.0f},
                                   {0, 90, 0},  {0, -0.0f, 45}, {180, 0, 0},    {0, 0, 180},   {nan, 0, 0},
                                   {0, nan, 0}, {0, 0, inf},    {1e-30f, 0, 0}, {0, 720, 0},   {-90, 0, -0.0f}};
    // Adds 4 * 4 * 3 = 48 mixtures of zero and non-zero axes to the 15 picked by hand.
    for (float x : {0.0f, -0.0f, 30.0f, -135.0f})
        for (float y : {0.0f, 45.0f, -0.0f, 359.0f})
            for (float z : {0.0f, 10.0f, -0.0f}) angles.push_back({x, y, z});
    for (const Vector3& degrees : angles) {
        const Quaternion made = Euler(degrees);
        const Quaternion reference = EulerByAngleAxis(degrees);
        // Memory is compared because == calls 0 and -0 equal and a not-a-number unequal to itself,
        // the very cases this test is about.
        EXPECT_EQ(std::memcmp(&made, &reference, sizeof(Quaternion)), 0) << "from " << ToText(degrees);
    }
}

// The path's turns are read for their yaw alone every frame: it must be the y of EulerAngles to the
// bit, the gimbal lock, unnormalised and broken rotations included.
TEST(MathEulerAngles, YawIsTheYOfTheEulerAnglesToTheBit) {
    // The hand-picked rotations carry the edge cases: pitches at and just short of the lock, a
    // quaternion of length above 1, one made only of zeros, and ones with a not-a-number or an
    // infinity.
    std::vector<Quaternion> rotations = {Identity(),
                                         Euler({90, 30, 20}),
                                         Euler({-90, 30, 20}),
                                         Euler({89.9999f, 10, 5}),
                                         Quaternion{2.0f, 0.0f, 3.0f, 0.0f},
                                         Quaternion{-0.0f, 0.0f, -0.0f, 0.0f},
                                         Quaternion{std::nanf(""), 0.0f, 1.0f, 0.0f},
                                         Quaternion{1.0f, std::numeric_limits<float>::infinity(), 0.0f, 0.0f}};
    // Steps of 20 from -180 pass from 80 to 100, so this grid never lands on a pitch of 90; the
    // lock is covered by the list above.
    for (float x = -180; x <= 180; x += 20)
        for (float y = -180; y <= 180; y += 25)
            for (float z = -180; z <= 180; z += 60) rotations.push_back(Euler({x, y, z}));
    for (const Quaternion& q : rotations) {
        const float yaw = Yaw(q);
        const float euler = EulerAngles(q).y;
        // With ==, two not-a-number yaws would count as different and a wrong sign on zero would
        // go unseen.
        EXPECT_EQ(std::memcmp(&yaw, &euler, sizeof(float)), 0)
            << "yaw " << yaw << " vs " << euler << " of (" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
    }
}

TEST(MathEulerAngles, EveryRotationReadsBackInRangeAndRebuildsItself) {
    // Steps of 15 do land on pitches of -90 and 90, so the sweep crosses the gimbal lock as well
    // as the folded pitches beyond it. Whole-number steps are exact in float, so the end value 180
    // is reached.
    for (float x = -180; x <= 180; x += 15)
        for (float y = -180; y <= 180; y += 45)
            for (float z = -180; z <= 180; z += 40) {
                const Quaternion q = Euler({x, y, z});
                const Vector3 back = EulerAngles(q);
                // ASSERT ends the test at the first bad rotation instead of repeating the message
                // for up to 2250 of them.
                ASSERT_TRUE(InReadBackRange(back)) << ToText(back);
                // Rotations are compared, not angles, since a pitch of 120 rightly comes back as
                // 60 with the other two axes turned.
                ASSERT_TRUE(SameRotation(Euler(back), q)) << "from " << ToText({x, y, z});
            }
}

TEST(MathAngleAxis, MatchesEulerAndNormalisesTheAxis) {
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 2, 0}), Euler({0, 90, 0})));
    EXPECT_TRUE(SameRotation(AngleAxis(-30, {5, 0, 0}), Euler({-30, 0, 0})));
    EXPECT_TRUE(SameRotation(AngleAxis(45, {0, 0, 1}), Euler({0, 0, 45})));
    // An axis of length zero has no direction to normalise, so the expected result is no turn even
    // though the angle is 45.
    EXPECT_TRUE(SameRotation(AngleAxis(45, {0, 0, 0}), Identity()));
}

TEST(MathLookRotation, FacesForwardWithUpAsCloseAsPossible) {
    // Forward {0, -1, 1} drops as much as it advances, hence a pitch of +45, as positive pitch
    // turns towards -y. Up {1, 1, 0} leans towards +x, and since positive roll carries up towards
    // -x, the roll is -45.
    const struct {
        Vector3 forward;
        Vector3 up;
        Vector3 euler;
    } cases[] = {
        {{1, 0, 0}, kUp, {0, 90, 0}},
        {{0, 0, 5}, {0, 3, 0}, {0, 0, 0}},
        {{0, 0, -1}, kUp, {0, 180, 0}},
        {{0, -1, 1}, kUp, {45, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 90, 90}},
        {{0, 0, 1}, {1, 1, 0}, {0, 0, -45}},
        // An up that leans along forward only counts by its part across it.
        {{0, 0, 1}, {0, 1, 7}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = LookRotation(c.forward, c.up);
        // Comparing the whole rotation also checks the roll, which the forward check below cannot
        // see.
        EXPECT_TRUE(SameRotation(q, Euler(c.euler))) << "forward " << ToText(c.forward) << " up " << ToText(c.up);
        EXPECT_TRUE(Near(Rotate(q, kForward), glm::normalize(c.forward)));
    }
}

TEST(MathLookRotation, ZeroForwardIsTheIdentity) {
    // There is no direction to face, so the result must be exactly the identity, whichever up is
    // given.
    EXPECT_EQ(LookRotation({0, 0, 0}), Identity());
    EXPECT_EQ(LookRotation({0, 0, 0}, {1, 0, 0}), Identity());
}

TEST(MathLookRotation, ForwardAlongUpStillFacesForward) {
    // Here up is parallel to forward or zero, so it has no part across forward to set the roll.
    // The table fixes which roll is chosen: straight up is a plain pitch of -90, and the level
    // directions come out as they would with kUp.
    const struct {
        Vector3 forward;
        Vector3 up;
        Vector3 euler;
    } cases[] = {
        {{0, 1, 0}, kUp, {-90, 0, 0}},        {{0, -3, 0}, kUp, {90, 0, 0}},      {{0, 0, 1}, {0, 0, 1}, {0, 0, 0}},
        {{0, 0, -1}, {0, 0, 1}, {0, 180, 0}}, {{1, 0, 0}, {0, 0, 0}, {0, 90, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = LookRotation(c.forward, c.up);
        // A cross product of parallel vectors is zero, and normalising it would give not-a-number;
        // this names that failure directly.
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
        EXPECT_TRUE(Near(Rotate(q, kForward), glm::normalize(c.forward))) << ToText(c.forward);
        EXPECT_TRUE(SameRotation(q, Euler(c.euler))) << ToText(c.forward);
    }
}

TEST(MathSlerp, ClampsAndTurnsHalfway) {
    const Quaternion quarterYaw = Euler({0, 90, 0});
    // Factors beyond the ends are held to 0 and 1. Unclamped, 2 would carry on to a yaw of 180 and
    // -1 would go back to -90.
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarterYaw, 0.5f), Euler({0, 45, 0})));
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarterYaw, 2.0f), quarterYaw));
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarterYaw, -1.0f), Identity()));
}

TEST(MathMoveTowards, StepsByTheDeltaAndNeverOvershoots) {
    // The delta is a positive amount whichever way the target lies: from -2 towards -8 by 4 gives
    // -6. A delta larger than the gap stops at the target, and a delta of 0 stays put.
    const struct {
        float current, target, delta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {10, 0, 30, 0},
        {5, 5, 1, 5},  {0, 1, 1, 1},    {0, 10, 0, 0}, {-2, -8, 4, -6},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.delta), c.expected)
            << c.current << " -> " << c.target << " by " << c.delta;
}

TEST(MathMoveTowards, VectorStepsAlongTheLineAndLandsExactlyOnTarget) {
    // The distance is 5, so a step of 1 goes along {3/5, 4/5, 0}.
    const Vector3 target{3, 4, 0};
    EXPECT_TRUE(Near(MoveTowards({0, 0, 0}, target, 1), {0.6f, 0.8f, 0}));
    EXPECT_EQ(MoveTowards({0, 0, 0}, target, 5), target);
    EXPECT_EQ(MoveTowards({0, 0, 0}, target, 100), target);
    EXPECT_EQ(MoveTowards({0, 0, 0}, target, 0), Vector3(0, 0, 0));
    // Already at the target, the remaining length is zero and there is no direction to divide out.
    EXPECT_EQ(MoveTowards(target, target, 1), target);

    Vector3 position{0, 0, 0};
    float previousDistance = Distance(position, target);
    // 5 / 0.7 is a little over 7, so seven steps leave about 0.1 and the eighth must land.
    for (int step = 0; step < 8; ++step) {
        position = MoveTowards(position, target, 0.7f);
        const float distance = Distance(position, target);
        EXPECT_LT(distance, previousDistance + kTolerance) << "step " << step;
        previousDistance = distance;
    }
    // Exact equality demands that the last step yields the target itself, not a sum of rounded
    // steps close to it.
    EXPECT_EQ(position, target);
}

TEST(MathLerp, ClampsTheFactor) {
    // A falling range works the same way: 10 + (0 - 10) * 0.25 = 7.5.
    const struct {
        float a, b, t, expected;
    } cases[] = {
        {0, 10, 0.5f, 5}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.25f, 7.5f}, {0, 10, 1, 10},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.expected) << "t " << c.t;
        // One number fills all three axes, so the vector overload is held to the same table.
        EXPECT_TRUE(Near(Lerp(Vector3(c.a), Vector3(c.b), c.t), Vector3(c.expected))) << "t " << c.t;
    }
    const Color black{0, 0, 0, 0};
    const Color white{1, 1, 1, 1};
    EXPECT_EQ(Lerp(black, white, 1.5f), white);
    EXPECT_EQ(Lerp(black, white, -0.5f), black);
    EXPECT_EQ(Lerp(black, white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(MathClamp, KeepsValuesWithinBounds) {
    EXPECT_EQ(Clamp(5, 0, 1), 1);
    EXPECT_EQ(Clamp(-5, 0, 1), 0);
    EXPECT_EQ(Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(Clamp01(1.5f), 1);
    EXPECT_EQ(Clamp01(-0.5f), 0);
    EXPECT_FLOAT_EQ(Distance({0, 0, 0}, {3, 4, 0}), 5);
}

TEST(MathLargestAbs, TakesTheLargestAxisWhateverItsSign) {
    // The result is the size of the axis without its sign: -4 among 2 and 3 gives 4.
    const struct {
        Vector3 v;
        float largest;
    } cases[] = {{{1, 2, 3}, 3}, {{-4, 2, 3}, 4}, {{1, -5, 3}, 5}, {{0, 0, -0.5f}, 0.5f}, {{0, 0, 0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(LargestAbs(c.v), c.largest) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(MathSameBits, TellsWhatEqualityCannot) {
    const float nan = std::nanf("");
    // 3.0000002f is the next float after 3, so a single changed bit must count. Negating a
    // not-a-number flips only its sign bit, which is enough to make the two differ.
    const struct {
        Vector3 a, b;
        bool same;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},     {{1, 2, 3}, {1, 2, 3.0000002f}, false}, {{0, 0, 0}, {0, -0.0f, 0}, false},
        {{nan, 0, 0}, {nan, 0, 0}, true}, {{nan, 0, 0}, {-nan, 0, 0}, false},     {{0, 0, 1}, {1, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SameBits(c.a, c.b), c.same) << c.a.x << "," << c.a.y << "," << c.a.z;
}

TEST(MathSameBits, TellsTheSignOfZeroAndEveryNaNOfAFloat) {
    const float nan = std::nanf("");
    const struct {
        float a, b;
        bool same;
    } cases[] = {
        {0.5f, 0.5f, true}, {1.0f, 1.0000001f, false}, {0.0f, -0.0f, false}, {nan, nan, true}, {nan, -nan, false}};
    for (const auto& c : cases) EXPECT_EQ(SameBits(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(MathTransform, AppliesScaleThenRotationThenTranslation) {
    // In the third row {1, 1, 1} scales to {1, 2, 3}, rolls to {-2, 1, 3} and moves to {8, 1, 3}.
    // Rotating before scaling would give {-1, 2, 3} before the move, so the uneven scale fixes the
    // order.
    const struct {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        Vector3 point;
        Vector3 expectedPoint;
        Vector3 expectedDirection;
    } cases[] = {
        {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {3, 2, 3}, {2, 0, 0}},
        {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}, {0, 0, -2}},
        {{10, 0, 0}, {0, 0, 90}, {1, 2, 3}, {1, 1, 1}, {8, 1, 3}, {-2, 1, 3}},
        {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 4}, {0, -4, 0}, {0, -4, 0}},
        {{5, 5, 5}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {5, 5, 5}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Matrix4 m = TRS(c.position, Euler(c.euler), c.scale);
        EXPECT_TRUE(Near(TransformPoint(m, c.point), c.expectedPoint)) << ToText(c.point);
        // The same input read as a direction skips the translation but keeps the scale, so its
        // length may change.
        EXPECT_TRUE(Near(TransformDirection(m, c.point), c.expectedDirection)) << ToText(c.point);
    }
}

// The shortcuts must give the very figures of the full products they stand for: world poses,
// and so every ride, depend on them to the last bit.
TEST(MathTransform, TRSAndComposeTRSMatchTheFullProductsExactly) {
    // Besides an ordinary pose there is one far from the origin with a very flat scale, one
    // mirrored by a negative scale, and one whose zero scale collapses everything. Each serves as
    // parent and as local, 16 pairs in all.
    const struct {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    } poses[] = {
        {{1.5f, -2.25f, 3.1f}, {10.0f, 33.3f, -71.0f}, {1.0f, 1.0f, 1.0f}},
        {{-154.353f, 0.479f, -183.065f}, {0.0f, 176.06f, 0.0f}, {1.8f, 0.04f, 1.8f}},
        {{0.3f, 0.7f, -0.1f}, {-45.0f, 200.0f, 12.5f}, {-2.0f, 0.5f, 3.0f}},
        {Vector3{0.0f}, Vector3{0.0f}, Vector3{0.0f}},
    };
    for (const auto& parentPose : poses)
        for (const auto& local : poses) {
            const Matrix4 parent = TRS(parentPose.position, Euler(parentPose.euler), parentPose.scale);
            const Quaternion rotation = Euler(local.euler);
            const Matrix4 full =
                glm::scale(glm::translate(Matrix4(1.0f), local.position) * glm::mat4_cast(rotation), local.scale);
            EXPECT_EQ(TRS(local.position, rotation, local.scale), full) << ToText(local.position);
            // No tolerance is allowed, so reordering the sums inside the shortcut can fail this
            // even when the mathematics is the same.
            EXPECT_EQ(ComposeTRS(parent, local.position, rotation, local.scale), parent * full)
                << ToText(parentPose.position) << " " << ToText(local.position);
        }
}

}  // namespace
}  // namespace engine
