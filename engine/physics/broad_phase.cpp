#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Far wider than the rounding of the exact test's sums, far narrower than anything in a level.
constexpr float kWidening = 1e-5f;

template <typename T>
void Fit(std::vector<T>& list, std::size_t needed) {
    if (list.capacity() < needed) list.reserve(2 * needed);
}

}  // namespace

void BroadPhase::Reserve(std::size_t spheres) {
    Fit(spheres_, spheres);
    Fit(intervals_, spheres);
    Fit(pairs_, 2 * spheres);
}

void BroadPhase::Clear() {
    spheres_.clear();
    lowestCenter_ = Vector3{kInfinity};
    highestCenter_ = Vector3{-kInfinity};
}

void BroadPhase::Add(Vector3 center, float radius, bool hasBody, bool isTrigger) {
    spheres_.push_back({center, radius, hasBody, isTrigger});
    lowestCenter_ = glm::min(lowestCenter_, center);
    highestCenter_ = glm::max(highestCenter_, center);
}

// Bodies are few and the rest many, so the sweep starts only from the bodies: looking ahead it
// meets every interval that begins within the body's, looking back every one without a body that
// reaches into it (a pair of two bodies is found from the earlier one).
const std::vector<BroadPhase::Pair>& BroadPhase::FindPairs() {
    SortIntervals();
    pairs_.clear();
    auto emit = [this](const Interval& a, const Interval& b) {
        pairs_.emplace_back(std::min(a.sphere, b.sphere), std::max(a.sphere, b.sphere));
    };
    for (std::size_t p = 0; p < intervals_.size(); ++p) {
        const Interval& body = intervals_[p];
        if (!body.hasBody) continue;
        for (std::size_t i = 0; i < p; ++i) {
            const Interval& other = intervals_[i];
            if (!other.hasBody && (body.isTrigger || other.isTrigger) && body.lo <= other.hi) emit(other, body);
        }
        for (std::size_t k = p + 1; k < intervals_.size() && intervals_[k].lo <= body.hi; ++k)
            if (body.isTrigger || intervals_[k].isTrigger) emit(body, intervals_[k]);
    }
    return pairs_;
}

int BroadPhase::WidestAxis() const {
    const Vector3 spread = highestCenter_ - lowestCenter_;
    int widest = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (spread[axis] > spread[widest]) widest = axis;
    return widest;
}

BroadPhase::Interval BroadPhase::IntervalOf(uint32_t sphere) const {
    const Sphere& s = spheres_[sphere];
    const float center = s.center[axis_];
    const float reach = s.radius + (std::abs(center) + s.radius) * kWidening;
    const float lo = center - reach;
    const float hi = center + reach;
    // Not a number (an infinite centre or size): met by every other sphere, the exact test decides.
    if (!(lo <= hi)) return {-kInfinity, kInfinity, sphere, s.hasBody, s.isTrigger};
    return {lo, hi, sphere, s.hasBody, s.isTrigger};
}

void BroadPhase::SortIntervals() {
    const int axis = WidestAxis();
    const bool keepOrder = axis == axis_ && intervals_.size() == spheres_.size();
    axis_ = axis;
    if (!keepOrder) {
        intervals_.clear();
        for (uint32_t sphere = 0; sphere < spheres_.size(); ++sphere) intervals_.push_back(IntervalOf(sphere));
        std::sort(intervals_.begin(), intervals_.end(),
                  [](const Interval& a, const Interval& b) { return a.lo < b.lo; });
        return;
    }
    for (Interval& interval : intervals_) interval = IntervalOf(interval.sphere);
    // Insertion sort: one pass over an order that is still nearly right.
    for (std::size_t i = 1; i < intervals_.size(); ++i) {
        const Interval moving = intervals_[i];
        std::size_t j = i;
        for (; j > 0 && moving.lo < intervals_[j - 1].lo; --j) intervals_[j] = intervals_[j - 1];
        intervals_[j] = moving;
    }
}

}  // namespace engine
