/*
 * Lays out a track from a plan and random draws, then answers where the road is at any distance.
 * Generate lists straights, ramps and arcs as legs and picks the hills, and Integrate walks the
 * legs once to fill points_ and headings_ at a fixed spacing. The readers blend between those
 * samples, so they need a line that Generate returned. Distance is measured on the level: hills
 * lift the points without lengthening the road.
 */
#include "tools/level_gen/centre_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::level_gen {
namespace {

constexpr double kFineStep = 0.05;
constexpr double kDegree = std::numbers::pi / 180.0;
// The camera looks down on the skater from behind his right shoulder at a fixed world offset:
// tracks run away from it, along this heading, and never turn further than kMaxDeviation off
// it, which also keeps a track from coming back near itself.
constexpr double kAwayFromCamera = 218.0 * kDegree;
constexpr double kBaseHeadingSpread = 8.0 * kDegree;
// Counted from the track's own base heading, which may itself lie 8 degrees off kAwayFromCamera.
constexpr double kMaxDeviation = 55.0 * kDegree;
constexpr double kCurveRamp = 6.0;  // curvature fades in and out over this length
// Steepest slope of a hill, rise per unit.
constexpr double kMaxSlope = 0.16;
constexpr double kHillMargin = 4.0;

// A raised cosine: 1 at u = 0, 0.5 halfway out, and 0 with no slope at u = 1 or -1, so a hill
// joins level road without a kink.
[[nodiscard]] double BumpShape(double u) {
    return std::abs(u) >= 1.0 ? 0.0 : 0.5 * (1.0 + std::cos(std::numbers::pi * u));
}

}  // namespace

CentreLine CentreLine::Generate(const LevelPlan& plan, Random& random) {
    CentreLine line;
    line.length_ = plan.length;
    const double baseHeading = kAwayFromCamera + random.Range(-kBaseHeadingSpread, kBaseHeadingSpread);

    std::vector<Leg> legs{{kStartStraight, 0.0, 0.0}};
    double s = kStartStraight;
    double deviation = 0.0;
    const double curvesEnd = plan.length - kEndStraight;
    while (s < curvesEnd) {
        const double straight = random.Range(plan.straightMin, plan.straightMax);
        const double turn = random.Range(std::min(15.0, plan.maxTurn), plan.maxTurn) * kDegree;
        const double radius = random.Range(plan.minRadius, plan.minRadius * 2.2);
        const double curvature = 1.0 / radius;
        // Cut short on small turns so that the arc keeps at least half the turn's length. A 30
        // degree turn at radius 40 needs 20.9 units of full curvature: two ramps of 6 stand for 6
        // of them, the arc for the other 14.9, and the road used is 26.9.
        const double ramp = std::min(kCurveRamp, turn / curvature / 2.0);
        // Each ramp turns half as much as an arc of its length would.
        const double arc = turn / curvature - ramp;
        // A curve that does not fit ends the search; the closing straight takes up what is left.
        if (s + straight + arc + 2.0 * ramp > curvesEnd) break;
        double direction = random.Sign();
        if (std::abs(deviation + direction * turn) > kMaxDeviation) direction = -direction;
        // Neither side has room, so only the straight is laid; s still moves on, which lets the
        // loop end.
        if (std::abs(deviation + direction * turn) > kMaxDeviation) {
            legs.push_back({straight, 0.0, 0.0});
            s += straight;
            continue;
        }
        deviation += direction * turn;
        const double k = direction * curvature;
        legs.push_back({straight, 0.0, 0.0});
        legs.push_back({ramp, 0.0, k});
        legs.push_back({arc, k, k});
        legs.push_back({ramp, k, 0.0});
        s += straight + arc + 2.0 * ramp;
    }
    legs.push_back({plan.length - s, 0.0, 0.0});

    // Hills one after another, each whole, with level road at both ends of the track.
    double hillStart = kStartStraight + kHillMargin;
    const double hillsEnd = plan.length - kEndStraight;
    for (int i = 0; i < plan.hillCount; ++i) {
        const double height = random.Sign() * random.Range(std::min(0.4, plan.hillHeight), plan.hillHeight);
        // The bump is steepest halfway up, at height * pi / (2 * halfWidth), so this width keeps
        // it within kMaxSlope: a height of 2 needs at least 19.6.
        const double halfWidth =
            std::max(std::abs(height) * std::numbers::pi / (2.0 * kMaxSlope), random.Range(10.0, 22.0));
        const double gap = random.Range(0.0, 20.0);
        if (hillStart + gap + 2.0 * halfWidth > hillsEnd) break;
        line.hills_.push_back({hillStart + gap + halfWidth, halfWidth, height});
        hillStart += gap + 2.0 * halfWidth + kHillMargin;
    }

    // The hills must be complete by now, as Integrate reads them through HeightAt.
    line.Integrate(legs, baseHeading);
    return line;
}

void CentreLine::Integrate(const std::vector<Leg>& legs, double baseHeading) {
    // Rounded up, so the samples reach the full length and may pass it by part of a step.
    const auto steps = static_cast<std::size_t>(std::ceil(length_ / kFineStep));
    points_.reserve(steps + 1);
    headings_.reserve(steps + 1);
    std::size_t leg = 0;
    double legStart = 0.0;
    double heading = baseHeading;
    glm::dvec3 at{0.0, 0.0, 0.0};
    points_.push_back(at);
    headings_.push_back(heading);
    for (std::size_t i = 0; i < steps; ++i) {
        // Curvature and direction are taken at the middle of the step, which follows a bend more
        // closely than its start would.
        const double mid = (static_cast<double>(i) + 0.5) * kFineStep;
        while (leg + 1 < legs.size() && mid > legStart + legs[leg].length) legStart += legs[leg++].length;
        const Leg& l = legs[leg];
        const double f = l.length > 0.0 ? std::clamp((mid - legStart) / l.length, 0.0, 1.0) : 0.0;
        const double curvature = l.curvatureFrom + (l.curvatureTo - l.curvatureFrom) * f;
        const double midHeading = heading + curvature * kFineStep * 0.5;
        at += kFineStep * glm::dvec3{std::sin(midHeading), 0.0, std::cos(midHeading)};
        heading += curvature * kFineStep;
        const double s = static_cast<double>(i + 1) * kFineStep;
        points_.push_back({at.x, HeightAt(s), at.z});
        headings_.push_back(heading);
    }
}

double CentreLine::HeightAt(double s) const {
    double y = 0.0;
    for (const Hill& h : hills_) y += h.height * BumpShape((s - h.centre) / h.halfWidth);
    return y;
}

glm::dvec3 CentreLine::At(double s) const {
    const double last = static_cast<double>(points_.size() - 1) * kFineStep;
    if (s <= 0.0) return points_.front() + s * Forward(0.0);
    if (s >= last) return points_.back() + (s - last) * Forward(last);
    // s = 1.02 gives f = 20.4: four tenths of the way from sample 20 to 21.
    const double f = s / kFineStep;
    const auto i = static_cast<std::size_t>(f);
    return glm::mix(points_[i], points_[i + 1], f - static_cast<double>(i));
}

double CentreLine::HeadingAt(double s) const {
    const double f = std::clamp(s / kFineStep, 0.0, static_cast<double>(headings_.size() - 1));
    // Held one short of the last sample so that i + 1 exists; at the very end the fraction is then
    // 1.
    const auto i = std::min(static_cast<std::size_t>(f), headings_.size() - 2);
    return headings_[i] + (headings_[i + 1] - headings_[i]) * (f - static_cast<double>(i));
}

glm::dvec3 CentreLine::Forward(double s) const {
    const double h = HeadingAt(s);
    return {std::sin(h), 0.0, std::cos(h)};
}

glm::dvec3 CentreLine::Right(double s) const {
    const double h = HeadingAt(s);
    return {std::cos(h), 0.0, -std::sin(h)};
}

double CentreLine::SlopeAt(double s) const {
    constexpr double kProbe = 0.25;
    return (HeightAt(s + kProbe) - HeightAt(s - kProbe)) / (2.0 * kProbe);
}

}  // namespace tools::level_gen
