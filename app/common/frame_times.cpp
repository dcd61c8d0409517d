/*
 * Works out the median and percentiles from a sorted copy, made anew on each call, so the recorded
 * order stays as it was and frames can still be added between calls.
 */
#include "app/common/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

std::vector<double> FrameTimes::Sorted() const {
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

double FrameTimes::median() const {
    if (seconds_.empty()) return 0.0;
    auto sorted = Sorted();
    std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

double FrameTimes::percentile(double p) const {
    if (seconds_.empty()) return 0.0;
    auto sorted = Sorted();
    std::size_t n = sorted.size();
    // The small allowance keeps p * n from rounding up past a whole rank (0.1 * 30 is 3.0000000000000004).
    double rank = std::ceil(p * static_cast<double>(n) - 1e-9);
    // Negated so that a NaN rank ends here too; the cast below needs a rank of at least 1.
    if (!(rank >= 1.0)) return sorted.front();
    if (rank >= static_cast<double>(n)) return sorted.back();
    // Ranks count from 1: 30 frames at p = 0.95 give 28.5, rounded up to 29, which is index 28.
    return sorted[static_cast<std::size_t>(rank) - 1];
}

std::string FrameTimes::Summary() const {
    if (seconds_.empty()) return "frames 0: no frames timed";
    char text[128];
    std::snprintf(text, sizeof text, "frames %zu: median %.2f ms, 95th percentile %.2f ms", count(), median() * 1000.0,
                  percentile(0.95) * 1000.0);
    return text;
}

}  // namespace app
