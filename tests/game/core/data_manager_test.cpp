/*
 * Checks DataManager as a cache over the engine's integer preferences: what it reads at creation,
 * which keys its operations write and which fields they refresh. The tests seed the store
 * directly, create the component, run an operation and compare fields and store. Order matters,
 * because values stored before creation are read at once, while later ones stay unseen until
 * something re-reads them. The last tests follow the static instance through a scene load and
 * beside a second copy of the component.
 */
#include "game/core/data_manager.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {
namespace {

using Values = std::map<std::string, int32_t>;

class DataManagerTest : public ::testing::Test {
protected:
    // Sets the fields before the creation step runs, as a scene does.
    DataManager& Create(bool deleteData = false, std::string name = "DataManager") {
        engine::GameObject& object = engine.CreateGameObject(std::move(name));
        // Inside the batch the creation step is held back until EndCreationBatch. Outside one,
        // AddComponent runs it at once, and deleteData would be set too late to have an effect.
        engine.BeginCreationBatch();
        auto* data = object.AddComponent<DataManager>();
        data->deleteData = deleteData;
        engine.EndCreationBatch();
        return *data;
    }

    // Writes past the component, so it must run before Create if the fields are to show the
    // values.
    void Store(const Values& values) {
        for (const auto& [key, value] : values) engine.preferences().SetInt(key, value);
    }

    // Returns the live store rather than a snapshot, so a kept reference shows later writes.
    [[nodiscard]] const std::map<std::string, int32_t>& Stored() { return engine.preferences().values(); }

    engine::Engine engine;
};

TEST_F(DataManagerTest, FreshInstallReadsTheDefaults) {
    const DataManager& data = Create();
    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(data.level, 0);
    // Two defaults are not zero. The dance index starts at 5, and the rated level at -1, because 0
    // is a real level here and could not be told from a rating given there.
    EXPECT_EQ(data.danceMaxIndex, 5);
    EXPECT_EQ(data.getDanceCount, 0);
    EXPECT_EQ(data.getItemCount, 0);
    EXPECT_EQ(data.tempRatedLevel, -1);
    EXPECT_FALSE(data.ratedGame);
    EXPECT_TRUE(data.soundFX);
    EXPECT_TRUE(data.soundMusic);
    EXPECT_TRUE(data.vibration);
    EXPECT_TRUE(Stored().empty()) << "reading writes nothing";
    EXPECT_EQ(DataManager::instance.get(), &data);
}

TEST_F(DataManagerTest, CreationReadsEveryStoredKey) {
    // The values differ from the defaults, so a field read from a wrong or missing key would show.
    // SoundMusic is the exception: its 1 equals the default, but it keeps the three settings from
    // sharing one value and so hiding a mix-up.
    Store({{"CurrentMoney", 1234},
           {"CurrentLevel", 17},
           {"RatedGame", 1},
           {"DanceMaxIndex", 9},
           {"GetDanceCount", 4},
           {"GetItemDataCount", 3},
           {"rated_level", 11},
           {"SoundFX", 0},
           {"SoundMusic", 1},
           {"Vibration", 0}});
    const DataManager& data = Create();
    EXPECT_EQ(data.money, 1234);
    EXPECT_EQ(data.level, 17);
    EXPECT_TRUE(data.ratedGame);
    EXPECT_EQ(data.danceMaxIndex, 9);
    EXPECT_EQ(data.getDanceCount, 4);
    EXPECT_EQ(data.getItemCount, 3);
    EXPECT_EQ(data.tempRatedLevel, 11);
    EXPECT_FALSE(data.soundFX);
    EXPECT_TRUE(data.soundMusic);
    EXPECT_FALSE(data.vibration);
}

// A setting is on only for an exact 1, while the rated flag is on for anything but 0.
TEST_F(DataManagerTest, FlagsReadOnlyTheirOwnRule) {
    struct Case {
        int32_t stored;
        bool settingOn;
        bool rated;
    };
    // The values 0 and 1 give the same result under both rules. The rows with 2 and -1 tell them
    // apart: neither equals 1, so the settings are off, and neither is 0, so the game counts as
    // rated.
    for (const Case& c : std::vector<Case>{{0, false, false}, {1, true, true}, {2, false, true}, {-1, false, true}}) {
        engine::Engine fresh;
        for (const char* key : {"SoundFX", "SoundMusic", "Vibration", "RatedGame"})
            fresh.preferences().SetInt(key, c.stored);
        // AddComponent runs the creation step at once, which is why the four keys are stored above
        // it.
        auto* data = fresh.CreateGameObject("DataManager").AddComponent<DataManager>();
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(data->soundFX, c.settingOn);
        EXPECT_EQ(data->soundMusic, c.settingOn);
        EXPECT_EQ(data->vibration, c.settingOn);
        EXPECT_EQ(data->ratedGame, c.rated);
    }
}

// One table row: the store before, the call, and the complete store after it. Because the whole
// map is compared, a key written by mistake fails the row just as a wrong value does.
struct Operation {
    const char* name;
    Values before;
    std::function<void(DataManager&)> run;
    Values after;  // every key of the store afterwards
};

TEST_F(DataManagerTest, OperationsWriteTheirKeysAndReReadTheFields) {
    // IncreaseDanceIndex moves two keys: on an empty store the index goes from its default 5 to 6
    // and the count from 0 to 1. Money has no floor, so 30 - 100 is stored as -70, but it stops at
    // the top: 2147483646 + 10 gives 2147483647 instead of overflowing.
    const std::vector<Operation> operations = {
        {"IncreaseMoney", {{"CurrentMoney", 30}}, [](DataManager& d) { d.IncreaseMoney(25); }, {{"CurrentMoney", 55}}},
        {"IncreaseMoney below zero",
         {{"CurrentMoney", 30}},
         [](DataManager& d) { d.IncreaseMoney(-100); },
         {{"CurrentMoney", -70}}},
        {"IncreaseMoney on a fresh install", {}, [](DataManager& d) { d.IncreaseMoney(65); }, {{"CurrentMoney", 65}}},
        {"IncreaseLevel", {{"CurrentLevel", 4}}, [](DataManager& d) { d.IncreaseLevel(); }, {{"CurrentLevel", 5}}},
        {"IncreaseLevel on a fresh install", {}, [](DataManager& d) { d.IncreaseLevel(); }, {{"CurrentLevel", 1}}},
        {"SetLevelForDebug",
         {{"CurrentLevel", 4}},
         [](DataManager& d) { d.SetLevelForDebug(7); },
         {{"CurrentLevel", 7}}},
        {"SetMoneyForDebug",
         {{"CurrentMoney", 4}},
         [](DataManager& d) { d.SetMoneyForDebug(900); },
         {{"CurrentMoney", 900}}},
        {"IncreaseDanceIndex on a fresh install",
         {},
         [](DataManager& d) { d.IncreaseDanceIndex(); },
         {{"DanceMaxIndex", 6}, {"GetDanceCount", 1}}},
        {"IncreaseDanceIndex",
         {{"DanceMaxIndex", 8}, {"GetDanceCount", 3}},
         [](DataManager& d) { d.IncreaseDanceIndex(); },
         {{"DanceMaxIndex", 9}, {"GetDanceCount", 4}}},
        {"IncreaseGetItemData",
         {{"GetItemDataCount", 2}},
         [](DataManager& d) { d.IncreaseGetItemData(); },
         {{"GetItemDataCount", 3}}},
        {"SetRatedGame", {}, [](DataManager& d) { d.SetRatedGame(); }, {{"RatedGame", 1}}},
        {"IncreaseMoney saturates",
         {{"CurrentMoney", std::numeric_limits<int32_t>::max() - 1}},
         [](DataManager& d) { d.IncreaseMoney(10); },
         {{"CurrentMoney", std::numeric_limits<int32_t>::max()}}},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // A new engine for each row starts with an empty store, so keys left by the previous row
        // cannot reach the comparison of the whole map.
        engine::Engine fresh;
        for (const auto& [key, value] : op.before) fresh.preferences().SetInt(key, value);
        auto* data = fresh.CreateGameObject("DataManager").AddComponent<DataManager>();
        op.run(*data);
        EXPECT_EQ(fresh.preferences().values(), op.after);
        // The fields follow the store.
        const engine::Preferences& p = fresh.preferences();
        // The fallbacks must match the component's own defaults. After IncreaseMoney, for example,
        // DanceMaxIndex is still absent and the field holds 5, so a fallback of 0 here would fail.
        EXPECT_EQ(data->money, p.GetInt("CurrentMoney", 0));
        EXPECT_EQ(data->level, p.GetInt("CurrentLevel", 0));
        EXPECT_EQ(data->danceMaxIndex, p.GetInt("DanceMaxIndex", 5));
        EXPECT_EQ(data->getDanceCount, p.GetInt("GetDanceCount", 0));
        EXPECT_EQ(data->getItemCount, p.GetInt("GetItemDataCount", 0));
        EXPECT_EQ(data->ratedGame, p.GetInt("RatedGame", 0) != 0);
    }
}

TEST_F(DataManagerTest, EveryProgressOperationReReadsAllProgressFields) {
    // The arguments matter little, since the test looks at fields the calls do not mean to change.
    // IncreaseMoney(0) shows that even an unchanged balance brings the re-read.
    const std::vector<std::pair<const char*, std::function<void(DataManager&)>>> operations = {
        {"IncreaseMoney", [](DataManager& d) { d.IncreaseMoney(0); }},
        {"IncreaseLevel", [](DataManager& d) { d.IncreaseLevel(); }},
        {"SetLevelForDebug", [](DataManager& d) { d.SetLevelForDebug(3); }},
        {"SetMoneyForDebug", [](DataManager& d) { d.SetMoneyForDebug(42); }},
        {"IncreaseDanceIndex", [](DataManager& d) { d.IncreaseDanceIndex(); }},
        {"IncreaseGetItemData", [](DataManager& d) { d.IncreaseGetItemData(); }},
        {"SetRatedGame", [](DataManager& d) { d.SetRatedGame(); }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        engine::Engine fresh;
        auto* data = fresh.CreateGameObject("DataManager").AddComponent<DataManager>();
        // Written behind the cache's back, as the shop does with its own keys.
        fresh.preferences().SetInt("rated_level", 12);
        // These writes come after creation, so the fields still hold their defaults and can change
        // only through the re-read that the operation makes.
        fresh.preferences().SetInt("GetItemDataCount", 20);
        fresh.preferences().SetInt("RatedGame", 1);
        run(*data);
        EXPECT_EQ(data->tempRatedLevel, 12);
        // Compared with the store instead of 20, because the IncreaseGetItemData row changes this
        // key itself.
        EXPECT_EQ(data->getItemCount, fresh.preferences().GetInt("GetItemDataCount", 0));
        EXPECT_TRUE(data->ratedGame);
    }
}

TEST_F(DataManagerTest, SetRatedLevelStoresTheCachedLevelAndReReadsNothingElse) {
    Store({{"CurrentLevel", 6}});
    DataManager& data = Create();
    // Store and cache now disagree, 9 against 6 for the level and 500 against 0 for the money.
    // SetRatedLevel takes the cached side: it writes 6 to rated_level, updates tempRatedLevel to
    // match and leaves the other two fields stale.
    engine.preferences().SetInt("CurrentLevel", 9);  // not yet re-read
    engine.preferences().SetInt("CurrentMoney", 500);
    data.SetRatedLevel();
    EXPECT_EQ(engine.preferences().GetInt("rated_level", -1), 6);
    EXPECT_EQ(data.tempRatedLevel, 6);
    EXPECT_EQ(data.level, 6);
    EXPECT_EQ(data.money, 0);
}

TEST_F(DataManagerTest, SettingsAreWrittenWithoutAReRead) {
    // Pointers to members let one loop run the same steps for the three settings, pairing a key
    // with its setter and its cached field.
    struct Setting {
        const char* key;
        void (DataManager::*set)(int32_t);
        bool DataManager::*field;
    };
    for (const Setting& s : std::vector<Setting>{{"SoundFX", &DataManager::SetSoundFX, &DataManager::soundFX},
                                                 {"SoundMusic", &DataManager::SetSoundMusic, &DataManager::soundMusic},
                                                 {"Vibration", &DataManager::SetVibration, &DataManager::vibration}}) {
        SCOPED_TRACE(s.key);
        engine::Engine fresh;
        auto* data = fresh.CreateGameObject("DataManager").AddComponent<DataManager>();
        // Stored after creation as a probe: a setter that re-read the progress would turn money
        // from 0 into 77.
        fresh.preferences().SetInt("CurrentMoney", 77);
        (data->*s.set)(0);
        // The fallback 1 differs from the expected 0, so a setter that wrote nothing would fail
        // here.
        EXPECT_EQ(fresh.preferences().GetInt(s.key, 1), 0);
        EXPECT_TRUE(data->*s.field) << "the cache keeps the old value";
        EXPECT_EQ(data->money, 0) << "no progress re-read either";
        // GetSettings is what carries a stored setting into its field; code that needs the new
        // value must call it after the setter.
        data->GetSettings();
        EXPECT_FALSE(data->*s.field);
        (data->*s.set)(1);
        data->GetSettings();
        EXPECT_TRUE(data->*s.field);
    }
}

TEST_F(DataManagerTest, DeleteDataWipesTheStoreAndLeavesTheStartingBalance) {
    // Consent and shop keys are stored as well, to show that the wipe covers the whole store and
    // not just this component's keys. The fields are read after the wipe, so the level is back at
    // 0 and the stored SoundFX of 0 gives way to its default, on.
    Store({{"CurrentMoney", 12}, {"CurrentLevel", 40}, {"result_gdpr", 1}, {"Shop0", 2}, {"SoundFX", 0}});
    const DataManager& data = Create(/*deleteData=*/true);
    EXPECT_EQ(Stored(), (Values{{"CurrentMoney", 50000}}));
    EXPECT_EQ(data.money, 50000);
    EXPECT_EQ(data.level, 0);
    EXPECT_TRUE(data.soundFX);
}

TEST_F(DataManagerTest, TheFirstStoreSurvivesSceneLoads) {
    DataManager& data = Create();
    engine::GameObject& sceneObject = engine.CreateGameObject("Scenery");
    // The Ref turns false when its object is destroyed. A plain pointer would dangle after the
    // load and could not be tested.
    const engine::Ref<engine::GameObject> scenery = engine::RefTo(&sceneObject);
    engine::LogCapture log;  // the empty content folder has no scene to load
    // The load finds no scene, yet the old scene's objects end all the same, which is enough to
    // see whether the store's object survives.
    engine.LoadSceneNow("Anything");
    EXPECT_FALSE(scenery) << "an ordinary object ends with the scene";
    ASSERT_TRUE(DataManager::instance);
    EXPECT_EQ(DataManager::instance.get(), &data);
}

// A reloaded main scene brings its own copy: it reads (and with deleteData wipes) the store like
// the first one, then removes itself at the end of the frame, leaving the first as the instance.
TEST_F(DataManagerTest, TheCopyOfAReloadedSceneRunsItsStepsAndRemovesItself) {
    DataManager& first = Create(/*deleteData=*/true);
    // Moves the state away from a fresh wipe, 50000 - 49000 = 1000 and level 1, so that a second
    // wipe by the copy can be seen.
    first.IncreaseMoney(-49000);
    first.IncreaseLevel();
    ASSERT_EQ(first.money, 1000);

    DataManager& copy = Create(/*deleteData=*/true, "DataManager (reloaded)");
    // Kept because the copy removes its component and not the object that carries it. The object
    // must still exist after the tick for the query below.
    engine::GameObject& copyObject = copy.gameObject();
    EXPECT_EQ(Stored(), (Values{{"CurrentMoney", 50000}})) << "every creation wipes";
    EXPECT_EQ(copy.money, 50000);
    EXPECT_EQ(copy.level, 0);
    EXPECT_EQ(DataManager::instance.get(), &first);
    EXPECT_EQ(first.money, 1000) << "the instance's cache is not re-read by the copy";

    // The removal waits for the end of the frame, so until this tick both components exist.
    engine.Tick(1 / 60.f);
    EXPECT_EQ(copyObject.GetComponent<DataManager>(), nullptr);
    EXPECT_EQ(DataManager::instance.get(), &first);
    EXPECT_EQ(engine.FindObjectsOfType<DataManager>().size(), 1u);
}

TEST_F(DataManagerTest, ACopyWithoutDeleteDataLeavesTheStoreAlone) {
    // The first component stores 300, and the copy, made without the wipe, must read that same
    // balance back.
    Create().IncreaseMoney(300);
    const DataManager& copy = Create(false, "DataManager (reloaded)");
    EXPECT_EQ(copy.money, 300);
    EXPECT_EQ(Stored(), (Values{{"CurrentMoney", 300}}));
}

}  // namespace
}  // namespace game
