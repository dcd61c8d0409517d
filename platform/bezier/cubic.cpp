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

}  // namespace

int Cubic::EvenPieces(double maxAngleRadians) const {
    // The count only needs the turn to the nearest step of maxAngleRadians, and atan2 costs more
    // than the rest of a segment's set-up: the alternating series of atan brackets each angle
    // between two of its partial sums, and atan2 settles only a bracket that straddles a step.
    const DVec v[3] = {h0_, h1_, h2_};
    double lowest = 0.0;
    double highest = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (!(handleLength2_[i] > negligible2_ && handleLength2_[j] > negligible2_)) continue;
            const double sine = glm::length(glm::cross(v[i], v[j]));
            const double cosine = glm::dot(v[i], v[j]);
            const double tangent = sine / cosine;
            // Up to 45 degrees, where the series' terms shrink fast enough to bracket tightly.
            if (!(cosine > 0.0 && tangent <= 1.0)) return PiecesFor(TurnBound(), maxAngleRadians);
            const double t2 = tangent * tangent;
            const double high = tangent * (1.0 - t2 * (1.0 / 3.0 - t2 * (1.0 / 5.0)));
            const double low = high - tangent * t2 * t2 * t2 * (1.0 / 7.0);
            lowest = std::max(lowest, low);
            highest = std::max(highest, high);
        }
    }
    const int fewest = PiecesFor(lowest * (1.0 - kBoundSlack), maxAngleRadians);
    const int most = PiecesFor(highest * (1.0 + kBoundSlack), maxAngleRadians);
    return fewest == most ? fewest : PiecesFor(TurnBound(), maxAngleRadians);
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
