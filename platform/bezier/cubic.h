#pragma once
// One segment of a Bezier path, evaluated in double for sampling: a tenth of a degree between
// short segments is below what float directions resolve.

#include <cmath>
#include <span>

#include "engine/core/math.h"

namespace platform::bezier {

using DVec = glm::dvec3;

inline double Length2(DVec v) { return glm::dot(v, v); }

// a and b lie within the angle whose tangent squared is tan2 (an angle below 90 degrees).
inline bool WithinAngle(DVec a, DVec b, double tan2) {
    const double dot = glm::dot(a, b);
    const DVec cross = glm::cross(a, b);
    return dot > 0.0 && glm::dot(cross, cross) <= tan2 * dot * dot;
}

// How a and b stand against an angle: WithinAngle's answer, and whether they lie within it by
// far, their cross product's square at most kByFar of the bound.
enum class Within { kNo, kYes, kByFar };
inline constexpr double kByFar = 1.0 - 1e-4;

inline Within AngleWithin(DVec a, DVec b, double tan2) {
    const double dot = glm::dot(a, b);
    const DVec cross = glm::cross(a, b);
    const double cross2 = glm::dot(cross, cross);
    const double bound = tan2 * dot * dot;
    if (!(dot > 0.0 && cross2 <= bound)) return Within::kNo;
    return cross2 <= kByFar * bound ? Within::kByFar : Within::kYes;
}

// Two directions each by far within half an angle of a third lie within the whole angle of each
// other, as WithinAngle tells it from the tangents squared of the half and the whole angle,
// where the half's is at least this: the angle between them is at most the sum, and "by far"
// leaves room for the rounding, which stops shrinking with the angle below it.
inline constexpr double kMinHalfTan2ForSums = 1e-8;

class Cubic {
public:
    // Most equal pieces EvenPieces gives.
    static constexpr double kMaxEvenPieces = 20000.0;

    explicit Cubic(std::span<const engine::Vector3, 4> s)
        : p0_(s[0]),
          c1_(s[1]),
          c2_(s[2]),
          p3_(s[3]),
          h0_(c1_ - p0_),
          h1_(c2_ - c1_),
          h2_(p3_ - c2_),
          handleLength2_{Length2(h0_), Length2(h1_), Length2(h2_)},
          negligible2_(1e-18 * (handleLength2_[0] + handleLength2_[1] + handleLength2_[2])) {}

    [[nodiscard]] DVec Point(double t) const {
        const double u = 1.0 - t;
        return u * u * u * p0_ + 3.0 * u * u * t * c1_ + 3.0 * u * t * t * c2_ + t * t * t * p3_;
    }
    // The derivative (over 3) blossomed at (a, b): at (t, t) it is the direction at t, and the
    // values at (a, a), (a, b), (b, b) span every direction the path takes between a and b.
    [[nodiscard]] DVec Velocity(double a, double b) const {
        return (1.0 - a) * (1.0 - b) * h0_ + ((1.0 - a) * b + a * (1.0 - b)) * h1_ + a * b * h2_;
    }
    // A direction too short to tell (of this squared length) constrains no angle.
    [[nodiscard]] bool Negligible(double length2) const { return length2 <= negligible2_; }

    // Point(0) and Velocity(0, 0) are the start point and handle but for the sign of zero
    // components, where every control point is finite (elsewhere a zero weight times infinity
    // makes them NaN); Point(1) and Velocity(1, 1) the end point and handle, to the bit, where
    // EndIsExact. The other points come in with zero weights, adding zeros of their signs.
    [[nodiscard]] bool Finite() const { return std::isfinite(negligible2_); }
    [[nodiscard]] bool EndIsExact() const { return Finite() && !HasNegativeZero(p3_) && !HasNegativeZero(h2_); }
    [[nodiscard]] const DVec& StartPoint() const { return p0_; }
    [[nodiscard]] const DVec& StartHandle() const { return h0_; }
    [[nodiscard]] double StartHandleLength2() const { return handleLength2_[0]; }
    [[nodiscard]] const DVec& EndPoint() const { return p3_; }
    [[nodiscard]] const DVec& EndHandle() const { return h2_; }
    [[nodiscard]] double EndHandleLength2() const { return handleLength2_[2]; }

    // How many equal pieces an evenly turning segment needs so that none turns by more than
    // maxAngleRadians: the largest angle between the directions the path takes, divided by it
    // and rounded up, from 1 to kMaxEvenPieces.
    [[nodiscard]] int EvenPieces(double maxAngleRadians) const;

private:
    // Only there can the zeros added change a component: -0 + +0 is +0.
    static bool HasNegativeZero(const DVec& v) {
        return (v.x == 0.0 && std::signbit(v.x)) || (v.y == 0.0 && std::signbit(v.y)) ||
               (v.z == 0.0 && std::signbit(v.z));
    }

    // That largest angle (a cusp: up to 180 degrees), in radians.
    [[nodiscard]] double TurnBound() const;

    DVec p0_, c1_, c2_, p3_;
    DVec h0_, h1_, h2_;
    double handleLength2_[3];
    double negligible2_;
};

}  // namespace platform::bezier
