// The level flow in a main scene loaded from its scene file, across reloads.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"
#include "tests/support/main_scene.h"
#include "tests/support/playable_level.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

// Drives a whole level scene through a real engine, one hand-made frame at a time, and checks
// which state outlives a scene reload. A test writes its content first, then calls MakeEngine and
// LoadMain, and from there moves time only with Tick. DataManager's instance survives the reload
// and tells the fresh GameController which level to build, so the tests change the store, reload
// and look for the level's root object by name.
constexpr float kFrame = 1 / 60.f;

// Members are destroyed in reverse order, so the engine goes first and the log and content folder
// outlive it. Keep engine_ declared last.
class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Level1", "Level2", "Level3"}) support::WritePlayableLevel(content, name);
        support::WriteSpawnTemplates(content);
        WriteMainScene(false);
    }

    void WriteMainScene(bool deleteData) { support::WriteMainScene(content, {.deleteData = deleteData}); }

    // Must run before engine(), LoadMain or MaterialColor, which all dereference engine_; it is
    // null until then.
    engine::Engine& MakeEngine() {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        return *engine_;
    }
    engine::Engine& engine() { return *engine_; }

    void LoadMain() { ASSERT_TRUE(engine().LoadSceneNow("Main")) << ::testing::PrintToString(log.Texts()); }

    [[nodiscard]] engine::Color MaterialColor(const char* path) {
        return engine().resources().LoadMaterial(path)->color;
    }

    support::TempContent content;
    engine::LogCapture log;

private:
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MainSceneTest, TheSceneBuildsTheStoredLevelAndEachReloadBuildsItAnew) {
    MakeEngine();
    LoadMain();
    engine().Tick(kFrame);
    ASSERT_TRUE(GameController::instance);
    EXPECT_TRUE(GameController::instance->levelBuilt());
    EXPECT_NE(engine().FindByPath("Level1"), nullptr);
    EXPECT_EQ(MaterialColor("Materials/WayAround"), (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(MaterialColor("Materials/WayMiddle"), (engine::Color{0.5f, 0.25f, 0.125f, 1.0f}));

    DataManager* store = DataManager::instance.get();
    // Kept for its address only. The reload replaces this controller, so the pointer is compared
    // afterwards and not dereferenced.
    const GameController* firstAttempt = GameController::instance.get();
    // Level numbers count from 0 while the object names count from 1: the store goes from 0 to 1,
    // so currentLevel is 1 and "Level2" is built.
    store->IncreaseLevel();
    engine().ReloadScene();
    engine().Tick(kFrame);  // the reload happens at the end of this frame
    // This gives the reloaded scene its first frame, like the tick after LoadMain, before the
    // level is looked for.
    engine().Tick(kFrame);
    EXPECT_EQ(DataManager::instance.get(), store) << "the first store stays the instance";
    EXPECT_EQ(engine().FindObjectsOfType<DataManager>().size(), 1u) << "the copy removed itself";
    ASSERT_TRUE(GameController::instance);
    EXPECT_NE(GameController::instance.get(), firstAttempt);
    EXPECT_TRUE(GameController::instance->levelBuilt());
    EXPECT_EQ(GameController::instance->currentLevel, 1);
    EXPECT_EQ(engine().FindByPath("Level1"), nullptr);
    EXPECT_NE(engine().FindByPath("Level2"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(MainSceneTest, DeleteDataWipesTheStoreOnEveryLoadOfTheScene) {
    // Replaces the scene that SetUp wrote with deleteData off, so it has to come before LoadMain
    // reads it.
    WriteMainScene(true);
    MakeEngine();
    // Both keys must vanish in the load. Had CurrentLevel 2 survived, the scene would build
    // "Level3" rather than the "Level1" expected below.
    engine().preferences().SetInt("CurrentLevel", 2);
    engine().preferences().SetInt("result_gdpr", 1);
    LoadMain();
    EXPECT_EQ(engine().preferences().values(), (std::map<std::string, int32_t>{{"CurrentMoney", 50000}}));
    engine().Tick(kFrame);
    EXPECT_NE(engine().FindByPath("Level1"), nullptr);

    // The cache now holds 50000 - 20000 = 30000 and level 1. The reload resets the stored money to
    // 50000 but leaves those cached values alone.
    DataManager::instance->IncreaseMoney(-20000);
    DataManager::instance->IncreaseLevel();
    engine().ReloadScene();
    engine().Tick(kFrame);
    EXPECT_EQ(engine().preferences().values(), (std::map<std::string, int32_t>{{"CurrentMoney", 50000}}));
    EXPECT_EQ(DataManager::instance->money, 30000) << "the instance keeps its cache until it re-reads";
    engine().Tick(kFrame);
    EXPECT_NE(engine().FindByPath("Level2"), nullptr) << "the level comes from the instance's cache too";
}

TEST_F(MainSceneTest, TheFirstTouchSendsTheMenuAwayAndHidesItWhenTheRunIsOn) {
    MakeEngine();
    LoadMain();
    engine().Tick(kFrame);
    engine::GameObject* panel = engine().FindByPath("Canvas/MainPanel");
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->GetComponent<engine::Animator>();

    GameController::instance->StartGame();
    engine().Tick(kFrame);
    EXPECT_EQ(animator->currentState(), "Away");
    // With the tick above, this makes 23 frames, about 0.383 s, and the run is still off. The 24th
    // frame, at 0.4 s, switches it on and hides the panel in the same frame.
    for (int frame = 2; frame < 24; ++frame) engine().Tick(kFrame);
    EXPECT_FALSE(GameController::instance->isGameOn);
    EXPECT_TRUE(panel->activeSelf());
    engine().Tick(kFrame);
    EXPECT_TRUE(GameController::instance->isGameOn);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace game
