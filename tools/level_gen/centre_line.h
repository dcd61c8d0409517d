#pragma once
// The road's centre line: heading and height as functions of the distance along it, integrated
// finely, then read at any distance. Headings are yaw angles in radians: 0 runs along +z, a
// quarter turn along +x (the engine's left-handed, y-up axes).

#include <glm/glm.hpp>
#include <vector>

#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/random.h"

namespace tools::level_gen {

// Straight runs at both ends: the start, and the finish line, end target and chest.
inline constexpr double kStartStraight = 14.0;
inline constexpr double kEndStraight = 34.0;

class CentreLine {
public:
    // Curves and hills drawn within the plan's bounds; heading generally away from the camera.
    static CentreLine Generate(const LevelPlan& plan, Random& random);

    [[nodiscard]] double length() const { return length_; }
    // Beyond either end the line runs on straight.
    [[nodiscard]] glm::dvec3 At(double s) const;
    [[nodiscard]] double HeadingAt(double s) const;
    [[nodiscard]] glm::dvec3 Forward(double s) const;
    // Across the road, to the right of the direction of travel, level.
    [[nodiscard]] glm::dvec3 Right(double s) const;
    // Height change per unit along the road.
    [[nodiscard]] double SlopeAt(double s) const;

private:
    struct Leg {
        double length;
        double curvatureFrom;  // signed, per unit; positive turns right
        double curvatureTo;
    };
    struct Hill {
        double centre;
        double halfWidth;
        double height;
    };

    [[nodiscard]] double HeightAt(double s) const;
    void Integrate(const std::vector<Leg>& legs, double baseHeading);

    double length_ = 0.0;
    std::vector<Hill> hills_;
    std::vector<glm::dvec3> points_;  // every kFineStep
    std::vector<double> headings_;
};

}  // namespace tools::level_gen
