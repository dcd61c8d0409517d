#pragma once
// Frame durations of a benchmark run and their median and percentiles.

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class FrameTimes {
public:
    void Add(double seconds) { seconds_.push_back(seconds); }

    [[nodiscard]] std::size_t count() const noexcept { return seconds_.size(); }
    // In seconds; 0 when no frame was added. An even count gives the mean of the middle two.
    [[nodiscard]] double median() const;
    // Nearest rank: the smallest duration that at least p of the frames do not exceed, p in (0, 1].
    [[nodiscard]] double percentile(double p) const;
    // E.g. "frames 600: median 4.21 ms, 95th percentile 6.80 ms".
    [[nodiscard]] std::string Summary() const;

private:
    [[nodiscard]] std::vector<double> Sorted() const;

    std::vector<double> seconds_;
};

}  // namespace app
