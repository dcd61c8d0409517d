/*
 * Pins down the random generator: its raw output must match a known PCG32 sequence, and its
 * integer, float and unit draws must stay in bounds and spread evenly. Each test seeds its own
 * generator, so the statistical checks see the same draws on every run and cannot fail by chance.
 * Sequences are compared through a helper that mixes the kinds of draw, because each draw moves
 * the shared state on for the next.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, MatchesThePublishedPcg32Sequence) {
    // First outputs of the PCG reference demo (state 42, stream 54).
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    Random random(42);
    for (uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(Random, MapsToIntegerRangesTheSameEverywhere) {
    // The reference outputs above, modulo 100 (none falls in the rejected low band below 96).
    Random random(42);
    // 2^32 leaves 96 when divided by 100, so dropping outputs below 96 leaves each remainder
    // equally likely. The first output, 0xa15c02b7, is 2707161783 and gives 83.
    for (int expected : {83, 97, 24, 55, 55, 66}) EXPECT_EQ(random.Range(0, 100), expected);
}

// Advances the caller's generator by 50 rounds of three draws, so two calls on one generator give
// different lists.
std::vector<float> MixedDraws(Random& random) {
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(random.Range(-20, 20)));
        draws.push_back(random.Range(-1.5f, 3.0f));
        draws.push_back(random.Value());
    }
    return draws;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(7);
    Random b(7);
    EXPECT_EQ(MixedDraws(a), MixedDraws(b));

    Random reseeded(99);
    (void)MixedDraws(reseeded);
    // The draws already taken must leave no trace once the seed is set.
    reseeded.Seed(7);
    Random fresh(7);
    EXPECT_EQ(MixedDraws(reseeded), MixedDraws(fresh));

    Random other(8);
    Random again(7);
    EXPECT_NE(MixedDraws(other), MixedDraws(again));
}

TEST(Random, DefaultSeedIsOne) {
    Random byDefault;
    Random one(1);
    EXPECT_EQ(MixedDraws(byDefault), MixedDraws(one));
}

TEST(Random, IntegerRangeStaysWithinBounds) {
    const struct {
        // From INT_MIN to INT_MAX the width is 2^32 - 1, too large for an int. {1, 2} can only
        // give 1.
        int min, maxExclusive;
    } ranges[] = {{0, 10}, {-5, 5}, {1, 2}, {-3, 0}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {0, 1000003}};
    Random random(3);
    for (const auto& r : ranges)
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(r.min, r.maxExclusive);
            ASSERT_GE(value, r.min) << "[" << r.min << ", " << r.maxExclusive << ")";
            ASSERT_LT(value, r.maxExclusive) << "[" << r.min << ", " << r.maxExclusive << ")";
        }
}

TEST(Random, EmptyIntegerRangeGivesItsMinimum) {
    Random random(5);
    EXPECT_EQ(random.Range(1, 1), 1);
    // Reversed bounds count as empty here, unlike in the float overload, which accepts either
    // order.
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Range(-4, -4), -4);
}

TEST(Random, IntegerRangeHitsEveryValueEvenly) {
    constexpr int kValues = 7;
    constexpr int kDraws = 70000;
    std::vector<int> counts(kValues, 0);
    Random random(11);
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.Range(0, kValues))];
    for (int value = 0; value < kValues; ++value) {
        // Each value is expected 10000 times and may stray by 1000, over ten standard deviations.
        EXPECT_GT(counts[static_cast<std::size_t>(value)], kDraws / kValues * 9 / 10) << value;
        EXPECT_LT(counts[static_cast<std::size_t>(value)], kDraws / kValues * 11 / 10) << value;
    }
}

TEST(Random, FloatRangeIncludesBothEndsInEitherOrder) {
    const struct {
        float min, maxInclusive;
    } ranges[] = {{0, 1}, {-2.5f, 2.5f}, {10, 10.001f}, {3, -3}, {1e6f, 1e6f + 1}};
    Random random(13);
    for (const auto& r : ranges) {
        const float lo = std::min(r.min, r.maxInclusive);
        const float hi = std::max(r.min, r.maxInclusive);
        // Starting each extreme at the opposite end lets the first draw replace it.
        float lowest = hi;
        float highest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(r.min, r.maxInclusive);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // Spread over the whole range, not stuck at one end.
        EXPECT_LE(lowest, lo + (hi - lo) * 0.01f);
        EXPECT_GE(highest, hi - (hi - lo) * 0.01f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, ValueIsWithinZeroAndOneWithMeanOneHalf) {
    Random random(17);
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    // The mean of this many even draws strays by about 0.001, well inside the margin.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace engine
