/*
 * The tests check the list of level names a manager holds once it is created: the scene's own
 * names, then 1000 generated ones. Generated numbers run from 1 to 120 and then repeat 71 to 120.
 * LevelName must agree with the list inside it, continue the same cycle past its end and give an
 * empty string for negative indices. A plain subtraction loop serves as the reference.
 */
#include "game/core/level_manager.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace game {
namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    LevelManager& Create(std::vector<std::string> sceneNames = {}) {
        engine::GameObject& object = engine.CreateGameObject("LevelManager");
        // The batch lets the scene names be set before the generated ones are appended. If
        // generation ran inside AddComponent, the assignment below would overwrite its result.
        engine.BeginCreationBatch();
        auto* manager = object.AddComponent<LevelManager>();
        manager->levels = std::move(sceneNames);
        engine.EndCreationBatch();
        return *manager;
    }

    engine::Engine engine;
};

// The rule as written for the designers: past 120, take 50 away until it is at most 120.
int32_t ReferenceLevelNumber(int64_t i) {
    // Values up to 120 come back unchanged and larger ones end between 71 and 120: 121 gives 71,
    // 170 gives 120, and 1000 gives 100 after 18 subtractions. The 64-bit input leaves room for an
    // entry number one above the int32_t maximum.
    int64_t n = i;
    if (n > 120) {
        n -= 50;
        while (n > 120) n -= 50;
    }
    return static_cast<int32_t>(n);
}

TEST_F(LevelManagerTest, GeneratedEntriesAtTheBoundaries) {
    const LevelManager& manager = Create();
    ASSERT_EQ(manager.levels.size(), 1000u);
    // Indices start at 0 but level numbers at 1, so index 120 is entry 121, which wraps to
    // Level71, and index 999 is entry 1000, which wraps to Level100.
    const std::map<int32_t, std::string> expected = {{0, "Level1"},     {1, "Level2"},     {69, "Level70"},
                                                     {70, "Level71"},   {119, "Level120"}, {120, "Level71"},
                                                     {169, "Level120"}, {170, "Level71"},  {999, "Level100"}};
    for (const auto& [index, name] : expected) {
        EXPECT_EQ(manager.levels[static_cast<std::size_t>(index)], name) << "index " << index;
        EXPECT_EQ(manager.LevelName(index), name) << "index " << index;
    }
    EXPECT_EQ(LevelManager::instance.get(), &manager);
}

TEST_F(LevelManagerTest, EveryGeneratedEntryFollowsTheCycleRule) {
    const LevelManager& manager = Create();
    for (int32_t i = 1; i <= 1000; ++i)
        ASSERT_EQ(manager.levels[static_cast<std::size_t>(i - 1)], "Level" + std::to_string(ReferenceLevelNumber(i)))
            << "generated entry " << i;
}

TEST_F(LevelManagerTest, EachLevelOccursAsOftenAsTheCycleGives) {
    const LevelManager& manager = Create();
    std::map<std::string, int> count;
    for (const auto& name : manager.levels) ++count[name];
    // Checked before the loop because count[...] inserts any name it doesn't find.
    ASSERT_EQ(count.size(), 120u);
    for (int n = 1; n <= 120; ++n) {
        // Entries 121 to 1000 are 880 names: 17 full cycles of 50 plus 30 more. Levels 71 to 100
        // therefore occur 1 + 17 + 1 = 19 times, and 101 to 120 occur 18 times.
        const int expected = n <= 70 ? 1 : n <= 100 ? 19 : 18;
        EXPECT_EQ(count["Level" + std::to_string(n)], expected) << "Level" << n;
    }
}

TEST_F(LevelManagerTest, TheScenesOwnNamesComeFirst) {
    const LevelManager& manager = Create({"Bonus1", "Bonus7"});
    ASSERT_EQ(manager.levels.size(), 1002u);
    EXPECT_EQ(manager.LevelName(0), "Bonus1");
    EXPECT_EQ(manager.LevelName(1), "Bonus7");
    EXPECT_EQ(manager.LevelName(2), "Level1");
    // Two scene names shift the generated part by two, so index 121 is generated entry 120 and
    // index 122 is entry 121.
    EXPECT_EQ(manager.LevelName(121), "Level120");
    EXPECT_EQ(manager.LevelName(122), "Level71");
    EXPECT_EQ(manager.LevelName(1001), "Level100");
}

// A player who has won more than every entry keeps getting levels in the same rhythm.
TEST_F(LevelManagerTest, PastTheEndTheCycleGoesOn) {
    for (const std::vector<std::string>& sceneNames : {std::vector<std::string>{}, {"Bonus3", "Bonus4", "Bonus5"}}) {
        // A new engine for each round keeps the previous round's manager out of this one.
        engine::Engine fresh;
        engine::GameObject& object = fresh.CreateGameObject("LevelManager");
        fresh.BeginCreationBatch();
        auto* manager = object.AddComponent<LevelManager>();
        manager->levels = sceneNames;
        fresh.EndCreationBatch();

        const auto end = static_cast<int32_t>(manager->levels.size());
        SCOPED_TRACE("scene names: " + std::to_string(sceneNames.size()));
        ASSERT_EQ(end, 1000 + static_cast<int32_t>(sceneNames.size()));
        EXPECT_EQ(manager->LevelName(end - 1), "Level100");
        EXPECT_EQ(manager->LevelName(end), "Level101");
        EXPECT_EQ(manager->LevelName(end + 19), "Level120");
        EXPECT_EQ(manager->LevelName(end + 20), "Level71");
        // Starting 50 before the end compares listed names with computed ones across the seam,
        // then computed names with each other.
        for (int32_t index = end - 50; index < end + 200; ++index)
            ASSERT_EQ(manager->LevelName(index + 50), manager->LevelName(index)) << "index " << index;
        const std::string last = manager->LevelName(std::numeric_limits<int32_t>::max());
        // With no scene names the largest index is entry 2147483648, which no longer fits int32_t,
        // hence the 64-bit sum. It reduces to 98; with three scene names, entry 2147483645 reduces
        // to 95.
        const int32_t expected = ReferenceLevelNumber(int64_t{std::numeric_limits<int32_t>::max()} -
                                                      static_cast<int64_t>(sceneNames.size()) + 1);
        EXPECT_EQ(last, "Level" + std::to_string(expected));
    }
}

TEST_F(LevelManagerTest, ANegativeIndexHasNoEntry) {
    const LevelManager& manager = Create();
    EXPECT_EQ(manager.LevelName(-1), "");
    EXPECT_EQ(manager.LevelName(std::numeric_limits<int32_t>::min()), "");
}

}  // namespace
}  // namespace game
