#include "game/core/game_controller.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/color_configrator.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "platform/bezier/bezier_path.h"
#include "platform/bezier/vertex_path.h"
#include "tests/game/core/temp_content.h"

namespace game {
namespace {

using nlohmann::json;

constexpr float kFrame = 1 / 60.f;

json LevelTemplate(const std::string& name, bool withChestPoint = true) {
    json children = json::array({{{"name", "StartPoint"}, {"position", {0, 0, 0}}}});
    if (withChestPoint) children.push_back({{"name", "ChestPoint"}, {"position", {0, 0, 40}}});
    return {{"name", name}, {"children", children}};
}

engine::Color Around(int i) { return {0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f}; }
engine::Color Middle(int i) { return {0.0f, 0.1f * static_cast<float>(i), 0.0f, 1.0f}; }

class GameControllerTest : public ::testing::Test {
protected:
    struct MainScene {
        LevelManager* levels = nullptr;
        GameController* game = nullptr;
        engine::GameObject* mainPanel = nullptr;
        engine::Animator* animator = nullptr;
    };

    void SetUp() override { WriteGoodContent(); }

    // Levels 1 to 10 and 101, and five colours in each bonus list.
    void WriteGoodContent() {
        for (int n = 1; n <= 10; ++n) WriteLevel("Level" + std::to_string(n));
        WriteLevel("Level101");
        colors->defaultWayAroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        colors->defaultWayMiddleColor = {0.4f, 0.5f, 0.6f, 1.0f};
        colors->bonusWayAroundColors.clear();
        colors->bonusWayMiddleColors.clear();
        for (int i = 0; i < 5; ++i) {
            colors->bonusWayAroundColors.push_back(Around(i));
            colors->bonusWayMiddleColors.push_back(Middle(i));
        }
    }

    void WriteLevel(const std::string& name, bool withChestPoint = true) {
        content.Write("Levels/" + name, LevelTemplate(name, withChestPoint));
    }

    engine::Engine& MakeEngine(engine::RuntimePlatform platform = engine::RuntimePlatform::Other) {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        config.platform = platform;
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        return *engine_;
    }
    engine::Engine& engine() { return *engine_; }

    DataManager& AddDataManager() {
        return *engine().CreateGameObject("DataManager").AddComponent<DataManager>();
    }

    // The main scene's level flow, built in code: the catalogue, the level flow with its
    // materials, colours and menu panel, and (unless left out) the progress store.
    MainScene BuildMainScene(int32_t preset = -1, std::vector<std::string> sceneLevels = {},
                             bool withDataManager = true) {
        MainScene scene;
        engine::Engine& e = engine();
        e.BeginCreationBatch();
        if (withDataManager) e.CreateGameObject("DataManager").AddComponent<DataManager>();
        scene.levels = e.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        scene.levels->levels = std::move(sceneLevels);
        engine::GameObject& canvas = e.CreateGameObject("Canvas");
        scene.mainPanel = &e.CreateGameObject("MainPanel", &canvas.transform());
        scene.animator = scene.mainPanel->AddComponent<engine::Animator>();
        scene.game = e.CreateGameObject("GameController").AddComponent<GameController>();
        scene.game->mainPanel = engine::RefTo(scene.mainPanel);
        scene.game->colorConfigurator = colors;
        scene.game->wayMaterials = {around, middle};
        scene.game->currentLevel = preset;
        e.EndCreationBatch();
        return scene;
    }

    [[nodiscard]] bool HasRoot(const std::string& name) { return engine().FindByPath(name) != nullptr; }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().Tick(kFrame);
    }

    testing::TempContent content;
    std::shared_ptr<ColorConfigrator> colors = std::make_shared<ColorConfigrator>();
    std::shared_ptr<engine::Material> around = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> middle = std::make_shared<engine::Material>();
    engine::LogCapture log;

private:
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GameControllerTest, CreationPublishesTheInstanceAndAsksFor60FramesPerSecond) {
    MakeEngine();
    ASSERT_NE(engine().application().targetFrameRate, 60);
    const MainScene scene = BuildMainScene();
    EXPECT_EQ(GameController::instance.get(), scene.game);
    EXPECT_EQ(engine().application().targetFrameRate, 60);
    EXPECT_FALSE(scene.game->levelBuilt()) << "the level is built at start, not at creation";
}

TEST_F(GameControllerTest, AFreshInstallBuildsTheFirstCatalogueEntry) {
    MakeEngine();
    const MainScene scene = BuildMainScene();
    Tick();
    EXPECT_TRUE(scene.game->levelBuilt());
    EXPECT_EQ(scene.game->currentLevel, 0);
    EXPECT_TRUE(HasRoot("Level1"));
    EXPECT_FALSE(scene.game->isBonusLevel);
    EXPECT_FALSE(scene.game->isGameOn);
    EXPECT_EQ(around->color, colors->defaultWayAroundColor);
    EXPECT_EQ(middle->color, colors->defaultWayMiddleColor);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

// A phone always plays the stored level; elsewhere (the editor) a preset becomes the stored level.
TEST_F(GameControllerTest, APresetCountsOnlyOffThePhone) {
    struct Case {
        engine::RuntimePlatform platform;
        int32_t preset;
        int32_t builtIndex;
        int32_t storedAfter;
    };
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, 7, 3, 3},     {engine::RuntimePlatform::IPhonePlayer, 7, 3, 3},
        {engine::RuntimePlatform::Other, 7, 7, 7},       {engine::RuntimePlatform::Android, -1, 3, 3},
        {engine::RuntimePlatform::Other, -1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.platform)) + " preset " + std::to_string(c.preset));
        MakeEngine(c.platform);
        engine().preferences().SetInt("CurrentLevel", 3);
        const MainScene scene = BuildMainScene(c.preset);
        Tick();
        ASSERT_TRUE(scene.game->levelBuilt());
        EXPECT_EQ(scene.game->currentLevel, c.builtIndex);
        EXPECT_TRUE(HasRoot("Level" + std::to_string(c.builtIndex + 1)));
        EXPECT_EQ(engine().preferences().GetInt("CurrentLevel", 0), c.storedAfter);
        EXPECT_EQ(DataManager::instance->level, c.storedAfter);
    }
}

TEST_F(GameControllerTest, TheLevelWaitsForTheProgressStore) {
    MakeEngine();
    // A store destroyed with an earlier scene counts as missing.
    engine::GameObject& oldStore = engine().CreateGameObject("DataManager");
    oldStore.AddComponent<DataManager>();
    engine().Destroy(oldStore);
    Tick();
    ASSERT_FALSE(DataManager::instance);

    const MainScene scene = BuildMainScene(-1, {}, /*withDataManager=*/false);
    Tick(5);
    EXPECT_FALSE(scene.game->levelBuilt());
    EXPECT_FALSE(HasRoot("Level1"));

    engine().preferences().SetInt("CurrentLevel", 2);
    AddDataManager();
    EXPECT_FALSE(scene.game->levelBuilt()) << "the routine tests once per frame";
    Tick();
    EXPECT_TRUE(scene.game->levelBuilt());
    EXPECT_TRUE(HasRoot("Level3"));
}

TEST_F(GameControllerTest, BonusLevelsTakeTheirColoursFromTheirNumber) {
    struct Case {
        std::vector<std::string> sceneLevels;
        int32_t storedLevel;
        std::size_t colourEntry;
        std::string loggedNumber;
    };
    const std::vector<Case> cases = {
        {{"Bonus7"}, 0, 2, "7"},
        {{"Bonus7", "Bonus10"}, 1, 0, "10"},
        {{"Bonus3"}, 0, 3, "3"},
        {{"Bonus0"}, 0, 0, "0"},
        {{"Bonus24"}, 0, 4, "24"},
    };
    for (const Case& c : cases) {
        const std::string name = c.sceneLevels[static_cast<std::size_t>(c.storedLevel)];
        SCOPED_TRACE(name);
        WriteLevel(name);
        MakeEngine();
        log.Clear();
        engine().preferences().SetInt("CurrentLevel", c.storedLevel);
        const MainScene scene = BuildMainScene(-1, c.sceneLevels);
        Tick();
        ASSERT_TRUE(scene.game->levelBuilt()) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(scene.game->isBonusLevel);
        EXPECT_TRUE(HasRoot(name));
        EXPECT_EQ(around->color, Around(static_cast<int>(c.colourEntry)));
        EXPECT_EQ(middle->color, Middle(static_cast<int>(c.colourEntry)));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.loggedNumber});
    }
}

TEST_F(GameControllerTest, PastTheCatalogueEndTheLevelsKeepCycling) {
    for (const std::vector<std::string>& sceneLevels : {std::vector<std::string>{}, {"Bonus1", "Bonus2"}}) {
        SCOPED_TRACE(std::to_string(sceneLevels.size()) + " scene levels");
        MakeEngine();
        const auto end = static_cast<int32_t>(1000 + sceneLevels.size());
        engine().preferences().SetInt("CurrentLevel", end);
        const MainScene scene = BuildMainScene(-1, sceneLevels);
        Tick();
        ASSERT_TRUE(scene.game->levelBuilt()) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(scene.game->currentLevel, end);
        EXPECT_TRUE(HasRoot("Level101"));
        EXPECT_EQ(engine().preferences().GetInt("CurrentLevel", 0), end);
    }
}

// A broken level is reported in one line, builds nothing, never starts a run and leaves the
// player's progress as it was.
TEST_F(GameControllerTest, ABrokenLevelIsReportedOnceAndNeverStarts) {
    struct Case {
        const char* what;
        std::vector<std::string> sceneLevels;
        int32_t storedLevel;
        int32_t preset;
        std::function<void()> breakIt;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing template", {}, 2, 5, [this] { content.Remove("Levels/Level6"); },
         "Level \"Level6\" (catalogue index 5) cannot be built: its template \"Levels/Level6\" is missing"},
        {"no chest point", {}, 2, -1, [this] { WriteLevel("Level3", false); },
         "Level \"Level3\" (catalogue index 2) cannot be built: it has no \"ChestPoint\" object"},
        {"bonus name without a number", {"BonusX"}, 0, -1, nullptr,
         "Level \"BonusX\" (catalogue index 0) cannot be built: its bonus name has no decimal number after "
         "\"Bonus\""},
        {"bare bonus name", {"Bonus"}, 0, -1, nullptr,
         "Level \"Bonus\" (catalogue index 0) cannot be built: its bonus name has no decimal number after "
         "\"Bonus\""},
        {"bonus number with a tail", {"Level1", "Bonus7b"}, 1, -1, nullptr,
         "Level \"Bonus7b\" (catalogue index 1) cannot be built: its bonus name has no decimal number after "
         "\"Bonus\""},
        {"too few bonus colours", {"Bonus7"}, 0, 0, [this] { colors->bonusWayMiddleColors.pop_back(); },
         "Level \"Bonus7\" (catalogue index 0) cannot be built: the colour configuration has 5 bonus around and 4 "
         "bonus middle colours, 5 of each are needed"},
        {"negative stored level", {}, -4, -1, nullptr, "Level index -4 has no entry in the level catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGoodContent();
        for (const auto& name : c.sceneLevels) WriteLevel(name);
        if (c.breakIt) c.breakIt();
        MakeEngine();
        log.Clear();
        engine().preferences().SetInt("CurrentLevel", c.storedLevel);
        engine().preferences().SetInt("CurrentMoney", 345);
        const auto storedBefore = engine().preferences().values();
        const engine::Color aroundBefore = around->color;

        const MainScene scene = BuildMainScene(c.preset, c.sceneLevels);
        Tick();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains(c.error)) << ::testing::PrintToString(log.Texts());
        EXPECT_FALSE(scene.game->levelBuilt());
        EXPECT_EQ(around->color, aroundBefore);

        scene.game->StartGame();
        Tick(60);
        EXPECT_FALSE(scene.game->isGameOn);
        EXPECT_TRUE(scene.mainPanel->activeSelf());
        EXPECT_FALSE(scene.animator->WasTriggerSet("isRun"));
        EXPECT_EQ(engine().preferences().values(), storedBefore);
        EXPECT_EQ(engine().roots().size(), 4u) << "nothing of a broken level stays";
    }
}

TEST_F(GameControllerTest, ATemplateThatDoesNotLoadIsNamedToo) {
    content.Write("Levels/Level1", json{{"name", "Level1"}, {"components", {{{"type", "NoSuchComponent"}}}}});
    MakeEngine();
    const MainScene scene = BuildMainScene();
    Tick();
    EXPECT_FALSE(scene.game->levelBuilt());
    EXPECT_TRUE(log.Contains("Level \"Level1\" (catalogue index 0) cannot be built: its template \"Levels/Level1\" "
                             "does not load"))
        << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(engine().preferences().GetInt("CurrentLevel", 0), 0);
}

TEST_F(GameControllerTest, TheRunIsOnExactlyPointFourSecondsAfterTheFirstTouch) {
    MakeEngine();
    const MainScene scene = BuildMainScene();
    Tick(3);
    ASSERT_TRUE(scene.game->levelBuilt());

    scene.game->StartGame();
    EXPECT_EQ(scene.animator->TriggerCount("isRun"), 1);
    Tick(10);
    scene.game->StartGame();  // a second touch while starting
    Tick(13);
    EXPECT_FALSE(scene.game->isGameOn) << "23 frames are not yet 0.4 s";
    EXPECT_TRUE(scene.mainPanel->activeSelf());
    Tick();
    EXPECT_TRUE(scene.game->isGameOn);
    EXPECT_FALSE(scene.mainPanel->activeSelf());
    EXPECT_EQ(scene.animator->TriggerCount("isRun"), 1);

    // Cleared by the runner on a crash: touches do not start the run again.
    scene.game->isGameOn = false;
    scene.game->StartGame();
    Tick(60);
    EXPECT_FALSE(scene.game->isGameOn);
    EXPECT_EQ(scene.animator->TriggerCount("isRun"), 1);
}

TEST_F(GameControllerTest, TouchesBeforeTheLevelIsBuiltDoNothing) {
    MakeEngine();
    const MainScene scene = BuildMainScene(-1, {}, /*withDataManager=*/false);
    Tick();
    scene.game->StartGame();
    Tick(30);
    EXPECT_FALSE(scene.game->isGameOn);
    EXPECT_FALSE(scene.animator->WasTriggerSet("isRun"));

    AddDataManager();
    Tick();
    ASSERT_TRUE(scene.game->levelBuilt());
    scene.game->StartGame();
    Tick(24);
    EXPECT_TRUE(scene.game->isGameOn);
    EXPECT_TRUE(scene.animator->WasTriggerSet("isRun"));
}

TEST_F(GameControllerTest, WithoutAMenuPanelTheRunStillStarts) {
    MakeEngine();
    const MainScene scene = BuildMainScene();
    scene.game->mainPanel = nullptr;
    Tick();
    scene.game->StartGame();
    Tick(24);
    EXPECT_TRUE(scene.game->isGameOn);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameControllerTest, BonusCoinsStandAboveEveryEighthVertexFromSixteenOn) {
    content.Write("Coin", json{{"name", "Coin"}});
    MakeEngine();
    const MainScene scene = BuildMainScene();
    Tick();

    std::vector<engine::Vector3> zigzag;
    for (int i = 0; i < 12; ++i) zigzag.push_back({static_cast<float>(i % 2) * 3.0f, 0.5f, static_cast<float>(i) * 4.0f});
    const platform::bezier::BezierPath bezier(zigzag);
    const platform::bezier::VertexPath mainPath(bezier, 0.1f, 0.0f);
    ASSERT_GE(mainPath.NumPoints(), 41u) << "the path must reach past vertex 40";

    scene.game->SetupBonusLevel(mainPath);
    const engine::GameObject* coins = engine().FindByPath("Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->transform().position(), engine::Vector3(0.0f));
    std::vector<std::size_t> expected;
    for (std::size_t i = 16; i < mainPath.NumPoints(); i += 8) expected.push_back(i);
    ASSERT_EQ(coins->transform().childCount(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const engine::Transform& coin = coins->transform().GetChild(k);
        EXPECT_EQ(coin.gameObject().name(), "Coin");
        const engine::Vector3 want = mainPath.GetPoint(expected[k]) + engine::Vector3(0.0f, 0.75f, 0.0f);
        EXPECT_NEAR(glm::distance(coin.position(), want), 0.0f, 1e-5f) << "coin " << k << " at vertex " << expected[k];
    }
}

}  // namespace
}  // namespace game
