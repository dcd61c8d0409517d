#include "platform/bezier/cubic.h"

#include <algorithm>
#include <cmath>

namespace platform::bezier {
namespace {

int PiecesFor(double turn, double maxAngleRadians) {
    return static_cast<int>(std::clamp(std::ceil(turn / maxAngleRadians), 1.0, Cubic::kMaxEvenPieces));
}

// How far the bounds below may be off by rounding, far more than atan2's last bits and the
// few roundings of the series.
constexpr double kBoundSlack = 1e-12;

// The angle between u and v lies in [low, high] (grown to hold it where they were smaller),
// unless it is more than 45 degrees: beyond that the series' terms shrink too slowly to
// bracket it tightly, and the answer is false.
bool BracketAngle(const DVec& u, const DVec& v, double& low, double& high) {
    const double cosine = glm::dot(u, v);
    const double tangent = glm::length(glm::cross(u, v)) / cosine;
    if (!(cosine > 0.0 && tangent <= 1.0)) return false;
    // atan lies between consecutive partial sums of t - t^3/3 + t^5/5 - t^7/7 + ... for t in [0, 1].
    const double t2 = tangent * tangent;
    const double above = tangent * (1.0 - t2 * (1.0 / 3.0 - t2 * (1.0 / 5.0)));
    const double below = above - tangent * t2 * t2 * t2 * (1.0 / 7.0);
    low = std::max(low, below);
    high = std::max(high, above);
    return true;
}

}  // namespace

int Cubic::EvenPieces(double maxAngleRadians) const {
    // The count only needs the turn to the nearest step of maxAngleRadians, and atan2 costs more
    // than the rest of a segment's set-up: the series of atan brackets each angle, and atan2
    // settles only a bracket that straddles a step.
    const bool tells[3] = {handleLength2_[0] > negligible2_, handleLength2_[1] > negligible2_,
                           handleLength2_[2] > negligible2_};
    double low = 0.0;
    double high = 0.0;
    const bool bracketed = (!(tells[0] && tells[1]) || BracketAngle(h0_, h1_, low, high)) &&
                           (!(tells[0] && tells[2]) || BracketAngle(h0_, h2_, low, high)) &&
                           (!(tells[1] && tells[2]) || BracketAngle(h1_, h2_, low, high));
    if (bracketed) {
        const int fewest = PiecesFor(low * (1.0 - kBoundSlack), maxAngleRadians);
        if (fewest == PiecesFor(high * (1.0 + kBoundSlack), maxAngleRadians)) return fewest;
    }
    return PiecesFor(TurnBound(), maxAngleRadians);
}

double Cubic::TurnBound() const {
    const DVec v[3] = {h0_, h1_, h2_};
    double bound = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (handleLength2_[i] > negligible2_ && handleLength2_[j] > negligible2_) {
                bound = std::max(bound, std::atan2(glm::length(glm::cross(v[i], v[j])), glm::dot(v[i], v[j])));
            }
        }
    }
    return bound;
}

}  // namespace platform::bezier
