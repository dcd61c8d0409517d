/*
 * Checks that building a sampled path twice from identical points hands back the same path object,
 * and that the cache behind it stays within its capacity. Each engine has its own cache, reached
 * through PathCache::For, and BuildSampledPath fills the same one.
 */
#include "game/world/path_cache.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/world/sampled_path.h"

namespace game {
namespace {

using engine::Vector3;

// Each different bend gives a different list of points, and so a separate cache entry.
std::vector<Vector3> Road(float bend) { return {{0, 0, 0}, {bend, 0, 10}, {0, 0, 20}, {bend, 1, 30}}; }

TEST(PathCache, TheSamePointsGiveTheSamePathAndOthersANewOne) {
    engine::Engine engine;
    const auto first = BuildSampledPath(engine, Road(3.0f), "Path Container");
    const auto again = BuildSampledPath(engine, Road(3.0f), "Path Container");
    const auto other = BuildSampledPath(engine, Road(4.0f), "Path Container");
    // Two null results would compare equal, so this has to hold before the comparisons mean
    // anything.
    ASSERT_TRUE(first && other);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_NE(first->GetPointAtDistance(15.0f), other->GetPointAtDistance(15.0f));

    // A zero of the other sign is other points: the cache never gives a path it did not build from them.
    std::vector<Vector3> negativeZero = Road(3.0f);
    // As floats 0.0 and -0.0 are equal, so a plain comparison of the points would wrongly find the
    // first path.
    negativeZero[0].x = -0.0f;
    EXPECT_NE(BuildSampledPath(engine, negativeZero, "Path Container"), first);
}

TEST(PathCache, AFullCacheDropsTheLeastRecentlyUsedPath) {
    engine::Engine engine;
    PathCache& cache = PathCache::For(engine);
    const auto kept = BuildSampledPath(engine, Road(0.0f), "Path Container");
    for (std::size_t i = 1; i < PathCache::kCapacity; ++i) {
        (void)BuildSampledPath(engine, Road(static_cast<float>(i)), "Path Container");
        if (i == PathCache::kCapacity / 2) {
            // Find counts as a use, which leaves Road(1) as the next to be dropped.
            EXPECT_EQ(cache.Find(Road(0.0f)), kept);  // used again: now among the newest
        }
    }
    // Road(0) and the bends from 1 to kCapacity - 1 fill the cache exactly, so nothing has been
    // dropped up to here.
    EXPECT_EQ(cache.size(), PathCache::kCapacity);
    (void)BuildSampledPath(engine, Road(-1.0f), "Path Container");
    EXPECT_EQ(cache.size(), PathCache::kCapacity);
    EXPECT_EQ(cache.Find(Road(0.0f)), kept);
    EXPECT_EQ(cache.Find(Road(1.0f)), nullptr);  // the oldest left unused
}

}  // namespace
}  // namespace game
