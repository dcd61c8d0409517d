/*
 * Checks how FrameTimes turns frame durations in seconds into a count, a median, nearest-rank
 * percentiles and a one-line summary in milliseconds. Of feeds a list to Add in the order given,
 * so unsorted input exercises the ranking as well.
 */
#include "app/common/frame_times.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::FrameTimes;

FrameTimes Of(const std::vector<double>& seconds) {
    FrameTimes times;
    for (double s : seconds) times.Add(s);
    return times;
}

TEST(FrameTimes, EmptyGivesZeroesAndSaysNoFrames) {
    FrameTimes times;
    EXPECT_EQ(times.count(), 0u);
    EXPECT_EQ(times.median(), 0.0);
    EXPECT_EQ(times.percentile(0.95), 0.0);
    EXPECT_EQ(times.Summary(), "frames 0: no frames timed");
}

TEST(FrameTimes, MedianOfOddAndEvenCountsInAnyOrder) {
    struct Case {
        std::vector<double> seconds;
        double median;
    };
    const Case cases[] = {
        {{0.007}, 0.007},
        {{0.003, 0.001, 0.002}, 0.002},
        {{0.004, 0.001, 0.003, 0.002}, 0.0025},
        {{0.010, 0.010, 0.001}, 0.010},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Of(c.seconds).median(), c.median) << c.seconds.size() << " frames";
}

TEST(FrameTimes, PercentileIsTheNearestRank) {
    // 1 ms .. 20 ms, added in reverse.
    std::vector<double> twenty;
    for (int ms = 20; ms >= 1; --ms) twenty.push_back(ms / 1000.0);
    const FrameTimes times = Of(twenty);
    struct Case {
        double p;
        double seconds;
    };
    // The rank is p times the count, rounded up: 0.06 × 20 = 1.2 becomes rank 2, and 0.951 × 20 =
    // 19.02 becomes rank 20.
    const Case cases[] = {
        {0.05, 0.001}, {0.06, 0.002}, {0.5, 0.010}, {0.51, 0.011}, {0.95, 0.019}, {0.951, 0.020}, {1.0, 0.020},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(times.percentile(c.p), c.seconds) << "p " << c.p;
}

TEST(FrameTimes, PercentileDoesNotSkipARankOnRoundingError) {
    std::vector<double> thirty;
    for (int ms = 1; ms <= 30; ++ms) thirty.push_back(ms / 1000.0);
    // Ranks 3 and 21 of 30; a product a hair above either, simply rounded up, would give 4 ms or
    // 22 ms.
    EXPECT_DOUBLE_EQ(Of(thirty).percentile(0.1), 0.003);
    EXPECT_DOUBLE_EQ(Of(thirty).percentile(0.7), 0.021);
}

TEST(FrameTimes, SummaryGivesCountMedianAnd95thInMilliseconds) {
    std::vector<double> frames(19, 0.00421);
    frames.push_back(0.0068);
    // Rank 0.95 × 20 = 19 is still a 4.21 ms frame; with 21 frames, 19.95 rounds up to 20, the
    // first 6.80 ms one.
    EXPECT_EQ(Of(frames).Summary(), "frames 20: median 4.21 ms, 95th percentile 4.21 ms");
    frames.push_back(0.0068);
    EXPECT_EQ(Of(frames).Summary(), "frames 21: median 4.21 ms, 95th percentile 6.80 ms");
}

}  // namespace
