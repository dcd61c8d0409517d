/*
 * Checks that a level's result survives the trip to bytes and back unchanged, and that the pool
 * returns results by index for several worker counts, when a worker dies and when there is nothing
 * to play. Sample builds a result from the index alone, so it serves both as the play function run
 * in the workers and as the expected value in the test process. ExpectSame then compares the two
 * field by field.
 */
#include "tools/level_qa/worker_pool.h"

#include <unistd.h>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace level_qa {
namespace {

LevelResult Sample(std::size_t i) {
    LevelResult r;
    r.name = "Level" + std::to_string(i + 1);
    r.number = static_cast<int>(i + 1);
    r.pathLength = 72.0f + 0.1f * static_cast<float>(i);
    r.obstacleCount = static_cast<int>(i % 4);
    r.obstacleKinds = i % 2 ? "Hammer+SingleCube" : "";
    r.won = i % 3 != 0;
    // Thirds have no finite decimal or binary form, so an encoding that rounded to a few digits
    // would show up.
    r.time = 6.95 + 1.0 / 3.0 * static_cast<double>(i);
    r.stops = static_cast<int>(i);
    r.crash = r.won ? "" : "Axe";
    r.problem = i == 5 ? "a line,\nwith \"quotes\" and a comma" : "";
    r.gameTime = 20.0 + std::sqrt(static_cast<double>(i));
    return r;
}

// A field added to LevelResult needs a line here and a varying value in Sample, or its loss in the
// bytes would go unnoticed.
void ExpectSame(const LevelResult& a, const LevelResult& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.pathLength, b.pathLength);  // bit for bit, not nearly
    EXPECT_EQ(a.obstacleCount, b.obstacleCount);
    EXPECT_EQ(a.obstacleKinds, b.obstacleKinds);
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.stops, b.stops);
    EXPECT_EQ(a.crash, b.crash);
    EXPECT_EQ(a.problem, b.problem);
    EXPECT_EQ(a.gameTime, b.gameTime);
}

TEST(ResultBytes, ComeBackExactly) {
    for (std::size_t i = 0; i < 8; ++i) {
        const std::vector<char> bytes = Encode(Sample(i));
        const std::optional<LevelResult> back = Decode(bytes.data(), bytes.size());
        ASSERT_TRUE(back);
        ExpectSame(*back, Sample(i));
    }
}

TEST(ResultBytes, CutShortOrWithBytesLeftOverAreRefused) {
    std::vector<char> bytes = Encode(Sample(5));
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(Decode(bytes.data(), size)) << size;
    bytes.push_back('x');
    EXPECT_FALSE(Decode(bytes.data(), bytes.size()));
}

class WorkerCount : public testing::TestWithParam<int> {};

TEST_P(WorkerCount, ResultsComeInIndexOrderWhateverTheNumberOfWorkers) {
    constexpr std::size_t kLevels = 23;
    std::vector<std::size_t> finishedCounts;
    const auto results = PlayInWorkers(kLevels, GetParam(), Sample, [&](std::size_t finished, const LevelResult&) {
        finishedCounts.push_back(finished);
    });
    ASSERT_EQ(results.size(), kLevels);
    for (std::size_t i = 0; i < kLevels; ++i) {
        ASSERT_TRUE(results[i]) << i;
        ExpectSame(*results[i], Sample(i));
    }
    ASSERT_EQ(finishedCounts.size(), kLevels);
    // The callback gets a running count, not a level's index: 1, 2 and so on to 23, whichever
    // level ends first.
    for (std::size_t k = 0; k < kLevels; ++k) EXPECT_EQ(finishedCounts[k], k + 1);
}

// 40 is more workers than there are levels.
INSTANTIATE_TEST_SUITE_P(Workers, WorkerCount, testing::Values(1, 3, 8, 40));

TEST(Workers, ALevelWhoseWorkerDiesHasNoResultAndTheOthersArePlayed) {
    const auto results = PlayInWorkers(
        12, 2,
        [](std::size_t i) {
            // Ends the worker on the spot, with no exit handlers run and no result returned. This
            // relies on play running outside the test's own process.
            if (i == 4) ::_exit(3);
            return Sample(i);
        },
        [](std::size_t, const LevelResult&) {});
    ASSERT_EQ(results.size(), 12u);
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].has_value(), i != 4) << i;
}

TEST(Workers, NothingToPlayGivesNoResults) {
    EXPECT_TRUE(PlayInWorkers(0, 4, Sample, [](std::size_t, const LevelResult&) {}).empty());
}

}  // namespace
}  // namespace level_qa
