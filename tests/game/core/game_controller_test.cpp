/*
 * Runs the main scene's level flow in a real engine, from choosing and building a level to
 * starting the run and stopping the skater. A typical test writes level templates, makes an
 * engine, stores a level number, builds the scene in code and ticks once, which builds the level.
 * StartGame then begins a wait of 0.4 seconds before the run is on. The order counts, because the
 * progress store reads its keys at creation and the level waits for that store. Results are read
 * from the scene, the shared materials, the log and the components' static instances.
 */
#include "game/core/game_controller.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/event_system.h"
#include "game/core/color_configrator.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "game/runner/player_controller.h"
#include "game/world/camera_controller.h"
#include "game/world/chest_controller.h"
#include "game/world/path_getter.h"
#include "game/world/skate_object.h"
#include "platform/bezier/bezier_path.h"
#include "platform/bezier/vertex_path.h"
#include "tests/support/playable_level.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

using nlohmann::json;

// At this step 0.4 seconds is 24 frames, the count that the tests of the start rely on.
constexpr float kFrame = 1 / 60.f;

// The index can be read back from the colour: entry 2 is 0.2 red here and 0.2 green in Middle, so
// a wrong entry and a swapped list both show.
engine::Color Around(int i) { return {0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f}; }
engine::Color Middle(int i) { return {0.0f, 0.1f * static_cast<float>(i), 0.0f, 1.0f}; }

class GameControllerTest : public ::testing::Test {
protected:
    // Plain pointers into the current engine; they must not be used after the next MakeEngine.
    struct MainScene {
        LevelManager* levels = nullptr;
        GameController* game = nullptr;
        engine::GameObject* mainPanel = nullptr;
        engine::Animator* animator = nullptr;
    };

    void SetUp() override { WriteGoodContent(); }

    // Levels 1 to 10 and 101 with the templates they spawn, five colours in each bonus list and
    // the board's colours.
    void WriteGoodContent() {
        // Catalogue indexes count from 0, so index 0 is Level1 and index 9 is Level10. Level101 is
        // what the test of an index past the catalogue's end expects to be built.
        for (int n = 1; n <= 10; ++n) WriteLevel("Level" + std::to_string(n));
        WriteLevel("Level101");
        support::WriteSpawnTemplates(content);
        colors->skateParticleColors = {{1.0f, 1.0f, 0.0f, 1.0f}};
        colors->skateTrailColors = {{0.0f, 1.0f, 1.0f, 1.0f}};
        colors->defaultWayAroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        colors->defaultWayMiddleColor = {0.4f, 0.5f, 0.6f, 1.0f};
        // This method runs again for each broken case. Without the clears the lists would grow by
        // five entries a time, and a case that needs too few colours would have too many.
        colors->bonusWayAroundColors.clear();
        colors->bonusWayMiddleColors.clear();
        for (int i = 0; i < 5; ++i) {
            colors->bonusWayAroundColors.push_back(Around(i));
            colors->bonusWayMiddleColors.push_back(Middle(i));
        }
    }

    void WriteLevel(const std::string& name, bool withChestPoint = true) {
        support::LevelLayout layout;
        // An empty chest point leaves the object out of the template, which is one of the ways a
        // level can be broken.
        if (!withChestPoint) layout.chestPoint.reset();
        support::WritePlayableLevel(content, name, layout);
    }

    engine::Engine& MakeEngine(engine::RuntimePlatform platform = engine::RuntimePlatform::Other) {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        config.platform = platform;
        // The old engine and its components are gone before the new ones appear, so two engines
        // never overlap here. Values stored through the old one must be stored again after this
        // call.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        return *engine_;
    }
    engine::Engine& engine() { return *engine_; }

    // No batch is open here, so the store reads its keys within this call; preferences must be set
    // before it.
    DataManager& AddDataManager() { return *engine().CreateGameObject("DataManager").AddComponent<DataManager>(); }

    // The main scene's level flow, built in code: the catalogue, the level flow with its
    // materials, colours and menu panel, and (unless left out) the progress store.
    MainScene BuildMainScene(int32_t preset = -1, std::vector<std::string> sceneLevels = {},
                             bool withDataManager = true) {
        MainScene scene;
        engine::Engine& e = engine();
        // The batch delays the creation steps until the fields below are set, so the components
        // see the scene's levels, materials and preset as they would from a scene file.
        e.BeginCreationBatch();
        if (withDataManager) e.CreateGameObject("DataManager").AddComponent<DataManager>();
        scene.levels = e.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        // These names take the first catalogue indexes: with {"Level1", "Bonus7b"} the bonus level
        // is index 1.
        scene.levels->levels = std::move(sceneLevels);
        engine::GameObject& canvas = e.CreateGameObject("Canvas");
        scene.mainPanel = &e.CreateGameObject("MainPanel", &canvas.transform());
        scene.animator = scene.mainPanel->AddComponent<engine::Animator>();
        scene.game = e.CreateGameObject("GameController").AddComponent<GameController>();
        scene.game->mainPanel = engine::RefTo(scene.mainPanel);
        scene.game->colorConfigurator = colors;
        // The level flow tells the two materials apart by position: the first gets the around
        // colour, the second the middle one.
        scene.game->wayMaterials = {around, middle};
        // A preset of -1 stands for none, and the stored level is then used.
        scene.game->currentLevel = preset;
        e.EndCreationBatch();
        return scene;
    }

    [[nodiscard]] bool HasRoot(const std::string& name) { return engine().FindByPath(name) != nullptr; }

    // The stored level's run on, the skater riding as a finger held down makes him; null when
    // the level has no skater.
    PlayerController* StartRiding() {
        const MainScene scene = BuildMainScene();
        Tick();
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the skater.
        EXPECT_TRUE(scene.game->levelBuilt()) << ::testing::PrintToString(log.Texts());
        scene.game->StartGame();
        // The 24 frames of the start must pass first, since the run is not on before them.
        Tick(24);
        EXPECT_TRUE(scene.game->isGameOn);
        PlayerController* skater = PlayerController::instance.get();
        if (skater) skater->SetMoveStatus(true);
        return skater;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().Tick(kFrame);
    }

    support::TempContent content;
    // Handed to the scene by pointer, so a test that changes a list here changes what the next
    // build reads, with no file involved.
    std::shared_ptr<ColorConfigrator> colors = std::make_shared<ColorConfigrator>();
    // The materials outlive the engines and keep their last colour from one case to the next. A
    // test that expects no painting must therefore compare with the colour found before the build.
    std::shared_ptr<engine::Material> around = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> middle = std::make_shared<engine::Material>();
    engine::LogCapture log;

private:
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GameControllerTest, CreationPublishesTheInstanceAndAsksFor60FramesPerSecond) {
    MakeEngine();
    // If the rate were 60 to begin with, the check after creation would prove nothing.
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
    // The field held the preset -1, and the build replaces it with the index it really used.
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
    // With 3 stored and a preset of 7, a phone builds index 3 and keeps it, while the other
    // platform builds index 7 and stores 7. A preset of -1 changes nothing on either.
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, 7, 3, 3}, {engine::RuntimePlatform::IPhonePlayer, 7, 3, 3},
        {engine::RuntimePlatform::Other, 7, 7, 7},   {engine::RuntimePlatform::Android, -1, 3, 3},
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
        // Names run one ahead of the index: index 7 is Level8.
        EXPECT_TRUE(HasRoot("Level" + std::to_string(c.builtIndex + 1)));
        EXPECT_EQ(engine().preferences().GetInt("CurrentLevel", 0), c.storedAfter);
        // The preset must reach the store's cached field as well as the preference, or the two
        // would disagree for the rest of the session.
        EXPECT_EQ(DataManager::instance->level, c.storedAfter);
    }
}

TEST_F(GameControllerTest, TheLevelWaitsForTheProgressStore) {
    MakeEngine();
    // A store destroyed with an earlier scene counts as missing.
    engine::GameObject& oldStore = engine().CreateGameObject("DataManager");
    oldStore.AddComponent<DataManager>();
    engine().Destroy(oldStore);
    // Destroy takes effect with the frame, and the static instance then turns false instead of
    // dangling.
    Tick();
    ASSERT_FALSE(DataManager::instance);

    const MainScene scene = BuildMainScene(-1, {}, /*withDataManager=*/false);
    Tick(5);
    EXPECT_FALSE(scene.game->levelBuilt());
    EXPECT_FALSE(HasRoot("Level1"));

    // Set before the store is added, because its creation is the moment the level is read. Index 2
    // then gives Level3.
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
    // The colour entry is the name's number modulo 5: 7 gives 2, 10 gives 0, 3 gives 3 and 24
    // gives 4. The number after "Bonus" decides, not the catalogue index, as the second row shows
    // with Bonus10 at index 1.
    const std::vector<Case> cases = {
        {{"Bonus7"}, 0, 2, "7"}, {{"Bonus7", "Bonus10"}, 1, 0, "10"}, {{"Bonus3"}, 0, 3, "3"},
        {{"Bonus0"}, 0, 0, "0"}, {{"Bonus24"}, 0, 4, "24"},
    };
    for (const Case& c : cases) {
        const std::string name = c.sceneLevels[static_cast<std::size_t>(c.storedLevel)];
        SCOPED_TRACE(name);
        // The good content holds no bonus templates, so the level under test is written here.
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
        // The whole log is compared, so the number must be the one line written, with no warning
        // or error beside it.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.loggedNumber});
    }
}

TEST_F(GameControllerTest, PastTheCatalogueEndTheLevelsKeepCycling) {
    for (const std::vector<std::string>& sceneLevels : {std::vector<std::string>{}, {"Bonus1", "Bonus2"}}) {
        SCOPED_TRACE(std::to_string(sceneLevels.size()) + " scene levels");
        MakeEngine();
        // Scene levels push the end back: without any, the first index past it is 1000, with two
        // it is 1002. Both must build Level101, while currentLevel and the store keep the index as
        // it was and not a wrapped one.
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
    // One way to break a level and the line expected for it. breakIt is empty where the level's
    // name or index is already the fault.
    struct Case {
        const char* what;
        std::vector<std::string> sceneLevels;
        int32_t storedLevel;
        int32_t preset;
        std::function<void()> breakIt;
        std::string error;
    };
    // In the first row the preset 5 differs from the stored 2, so the store would show it if the
    // preset were saved before the level proved buildable. In the row with too few colours, four
    // middle entries against the needed five refuse the level even though Bonus7 would take entry
    // 2, which exists.
    const std::vector<Case> cases = {
        {"missing template",
         {},
         2,
         5,
         [this] { content.Remove("Levels/Level6"); },
         "Level \"Level6\" (catalogue index 5) cannot be built: its template \"Levels/Level6\" is missing"},
        {"no chest point",
         {},
         2,
         -1,
         [this] { WriteLevel("Level3", false); },
         "Level \"Level3\" (catalogue index 2) cannot be built: it has no \"ChestPoint\" object"},
        {"bonus name without a number",
         {"BonusX"},
         0,
         -1,
         nullptr,
         "Level \"BonusX\" (catalogue index 0) cannot be built: its bonus name has no decimal number after "
         "\"Bonus\""},
        {"bare bonus name",
         {"Bonus"},
         0,
         -1,
         nullptr,
         "Level \"Bonus\" (catalogue index 0) cannot be built: its bonus name has no decimal number after "
         "\"Bonus\""},
        {"bonus number with a tail",
         {"Level1", "Bonus7b"},
         1,
         -1,
         nullptr,
         "Level \"Bonus7b\" (catalogue index 1) cannot be built: its bonus name has no decimal number after "
         "\"Bonus\""},
        {"too few bonus colours",
         {"Bonus7"},
         0,
         0,
         [this] { colors->bonusWayMiddleColors.pop_back(); },
         "Level \"Bonus7\" (catalogue index 0) cannot be built: the colour configuration has 5 bonus around and 4 "
         "bonus middle colours, 5 of each are needed"},
        {"negative stored level", {}, -4, -1, nullptr, "Level index -4 has no entry in the level catalogue"},
        {"no skater template",
         {},
         2,
         -1,
         [this] { content.Remove("Player/Player"); },
         "Level \"Level3\" (catalogue index 2) cannot be built: the template \"Player/Player\" is missing"},
        {"no chest template",
         {},
         2,
         -1,
         [this] { content.Remove("Chest"); },
         "Level \"Level3\" (catalogue index 2) cannot be built: the template \"Chest\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the templates and colours that the previous case removed. The scene's levels
        // follow and the damage comes last, or it would be undone.
        WriteGoodContent();
        for (const auto& name : c.sceneLevels) WriteLevel(name);
        if (c.breakIt) c.breakIt();
        MakeEngine();
        log.Clear();
        // Stored before the scene is built, as the progress store reads the level at its creation.
        engine().preferences().SetInt("CurrentLevel", c.storedLevel);
        engine().preferences().SetInt("CurrentMoney", 345);
        // A copy of the whole store, so a change to a key the test does not name would be noticed
        // too.
        const auto storedBefore = engine().preferences().values();
        // The previous case may have left a colour on the shared material, so the check is that
        // this one does not change.
        const engine::Color aroundBefore = around->color;

        const MainScene scene = BuildMainScene(c.preset, c.sceneLevels);
        Tick();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains(c.error)) << ::testing::PrintToString(log.Texts());
        EXPECT_FALSE(scene.game->levelBuilt());
        EXPECT_EQ(around->color, aroundBefore);

        scene.game->StartGame();
        // Sixty frames are well past the 24 of a normal start, so a run that was merely late would
        // show.
        Tick(60);
        EXPECT_FALSE(scene.game->isGameOn);
        EXPECT_TRUE(scene.mainPanel->activeSelf());
        EXPECT_FALSE(scene.animator->WasTriggerSet("isRun"));
        EXPECT_EQ(engine().preferences().values(), storedBefore);
        // The four roots are DataManager, LevelManager, Canvas and GameController; the menu panel
        // is a child of Canvas. A part left by the failed build at the top of the scene would
        // raise the count.
        EXPECT_EQ(engine().roots().size(), 4u) << "nothing of a broken level stays";
    }
}

TEST_F(GameControllerTest, ATemplateThatDoesNotLoadIsNamedToo) {
    // The template exists but uses an unknown component type, which is reported as not loading, a
    // different message from that of a missing file.
    content.Write("Levels/Level1", json{{"name", "Level1"}, {"components", {{{"type", "NoSuchComponent"}}}}});
    MakeEngine();
    const MainScene scene = BuildMainScene();
    Tick();
    EXPECT_FALSE(scene.game->levelBuilt());
    EXPECT_TRUE(
        log.Contains("Level \"Level1\" (catalogue index 0) cannot be built: its template \"Levels/Level1\" "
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
    // Ten frames and these 13 make 23, about 0.383 seconds; the next one completes 0.4. The touch
    // after the tenth frame neither restarts the wait nor sets the trigger again.
    Tick(13);
    EXPECT_FALSE(scene.game->isGameOn) << "23 frames are not yet 0.4 s";
    EXPECT_TRUE(scene.mainPanel->activeSelf());
    Tick();
    EXPECT_TRUE(scene.game->isGameOn);
    EXPECT_FALSE(scene.mainPanel->activeSelf());
    EXPECT_EQ(scene.animator->TriggerCount("isRun"), 1);

    // Cleared by the runner on a crash: touches do not start the run again.
    scene.game->isGameOn = false;
    // That a run was started must be remembered apart from isGameOn. If that flag alone decided,
    // clearing it would let this touch set isRun a second time.
    scene.game->StartGame();
    Tick(60);
    EXPECT_FALSE(scene.game->isGameOn);
    EXPECT_EQ(scene.animator->TriggerCount("isRun"), 1);
}

TEST_F(GameControllerTest, TouchesBeforeTheLevelIsBuiltDoNothing) {
    MakeEngine();
    const MainScene scene = BuildMainScene(-1, {}, /*withDataManager=*/false);
    Tick();
    // This touch comes while no level exists. It must not use up the one start a level gets, since
    // the touch after the build has to work.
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
    // Cleared after creation and before the first tick, so both StartGame and the end of the wait
    // meet an empty panel and have no animator to trigger.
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
    // Twelve points that swing between x = 0 and x = 3 while z goes from 0 to 44; the bends and
    // the length give the path enough vertices.
    for (int i = 0; i < 12; ++i)
        zigzag.push_back({static_cast<float>(i % 2) * 3.0f, 0.5f, static_cast<float>(i) * 4.0f});
    const platform::bezier::BezierPath bezier(zigzag);
    const platform::bezier::VertexPath mainPath(bezier, 0.1f, 0.0f);
    // With 41 vertices index 40 exists, so at least the coins at 16, 24, 32 and 40 are expected.
    ASSERT_GE(mainPath.NumPoints(), 41u) << "the path must reach past vertex 40";

    // Called directly with a path of the test's own, so the coins are checked apart from the level
    // that was built.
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
        // The coin hangs 0.75 above its vertex: for a vertex at height 0.5 that is 1.25.
        const engine::Vector3 want = mainPath.GetPoint(expected[k]) + engine::Vector3(0.0f, 0.75f, 0.0f);
        EXPECT_NEAR(glm::distance(coin.position(), want), 0.0f, 1e-5f) << "coin " << k << " at vertex " << expected[k];
    }
}

// The level flow adds the path getter to "StartPoint", else to "StartPoint " (as some templates
// name it), unless the template brings its own; the main path then starts where that object is.
TEST_F(GameControllerTest, TheMainPathStartsAtTheLevelsStartObject) {
    // One spelling of the start object, with or without a path getter already in the template.
    struct Case {
        const char* what;
        std::string startName;
        bool templateBringsPathGetter;
    };
    const std::vector<Case> cases = {
        {"named StartPoint", "StartPoint", false},
        {"named with a trailing blank", "StartPoint ", false},
        {"with its own path getter", "StartPoint", true},
        {"with a trailing blank and its own path getter", "StartPoint ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::LevelLayout layout;
        layout.startPointName = c.startName;
        layout.startPointHasPathGetter = c.templateBringsPathGetter;
        // At the far end, so the path runs back along the road from there.
        layout.startPoint = {0, 0, 100};
        support::WritePlayableLevel(content, "Level1", layout);
        MakeEngine();
        log.Clear();
        const MainScene scene = BuildMainScene();
        Tick();
        ASSERT_TRUE(scene.game->levelBuilt()) << ::testing::PrintToString(log.Texts());
        ASSERT_TRUE(PathGetter::instance);
        EXPECT_EQ(PathGetter::instance->gameObject().name(), c.startName);
        // A template that brings its own path getter must not be given a second one, which the
        // rows with the flag set would show.
        EXPECT_EQ(engine().FindObjectsOfType<PathGetter>().size(), 1u);
        ASSERT_TRUE(PathGetter::instance->HasMainPath());
        const platform::bezier::VertexPath& path = *PathGetter::instance->mainPath;
        // With the start at z = 100 the path runs from there back to the origin. If the road's own
        // order were kept, the two ends would be swapped.
        EXPECT_NEAR(glm::distance(path.GetPoint(0), engine::Vector3(0, 0, 100)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(path.GetPoint(path.NumPoints() - 1), engine::Vector3(0.0f)), 0.0f, 1e-4f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
    }
}

// Road pieces that give no main path refuse the level: one line names it, and nothing of it (no
// skater, no chest, no path objects) stays.
TEST_F(GameControllerTest, ALevelWhoseRoadGivesNoPathIsRefused) {
    const std::vector<engine::Vector3> road = support::StraightRoad({0, 0, 0}, {0, 0, 50});
    // Eight vertices give one centre point, and no path runs through one point.
    const std::vector<engine::Vector3> shortRoad(road.begin(), road.begin() + 8);
    struct Case {
        const char* what;
        std::vector<support::RoadPiece> roads;
    };
    // The second row shows that one unusable piece refuses the level although the other is good.
    // In the last row there are 18 vertices, but they share one point and so leave the path no
    // length.
    const std::vector<Case> cases = {
        {"a mesh of eight vertices", {{"Road1", shortRoad}}},
        {"a good piece and a short one", {{"Road1", road}, {"Road2", shortRoad}}},
        {"no road piece", {}},
        {"a road whose vertices all coincide", {{"Road1", std::vector<engine::Vector3>(18, {0, 0, 5})}}},
    };
    const std::string refusal =
        "Level \"Level3\" (catalogue index 2) cannot be built: its road pieces give no main path";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::LevelLayout layout;
        layout.roads = c.roads;
        support::WritePlayableLevel(content, "Level3", layout);
        MakeEngine();
        log.Clear();
        engine().preferences().SetInt("CurrentLevel", 2);
        engine().preferences().SetInt("CurrentMoney", 345);
        const auto storedBefore = engine().preferences().values();

        const MainScene scene = BuildMainScene();
        Tick();
        std::vector<std::string> errorsNamingTheLevel;
        // Other error lines may describe the road pieces themselves, so the lines naming the level
        // are picked out, and there must be exactly one.
        for (const engine::LogLine& line : log.lines())
            if (line.level == engine::LogLevel::Error && line.text.find("Level \"Level3\"") != std::string::npos)
                errorsNamingTheLevel.push_back(line.text);
        EXPECT_EQ(errorsNamingTheLevel, std::vector<std::string>{refusal}) << ::testing::PrintToString(log.Texts());
        EXPECT_FALSE(scene.game->levelBuilt());
        // The road is judged before anything is spawned on it, so neither a skater nor a chest may
        // exist afterwards.
        EXPECT_FALSE(PlayerController::instance) << "no skater is spawned";
        EXPECT_FALSE(ChestController::instance);
        EXPECT_EQ(engine().preferences().values(), storedBefore);
        EXPECT_EQ(engine().roots().size(), 4u) << "nothing of a refused level stays";
    }
}

TEST_F(GameControllerTest, TheSkaterStandsAtTheStartTheChestAboveItsPointAndTheCameraOnHim) {
    support::LevelLayout layout;
    // The start is off the origin on all three axes, so a skater left at a default position would
    // not pass.
    layout.startPoint = {0.5f, 0.25f, -1.0f};
    layout.chestPoint = support::Placement{{2, 1, 104}, {10, 160, 5}};
    support::WritePlayableLevel(content, "Level1", layout);
    MakeEngine();
    const MainScene scene = BuildMainScene();
    // The camera must exist before the build, which hands it the skater to follow and places it.
    auto* camera = engine().CreateGameObject("Camera").AddComponent<CameraController>();

    // As the level is built, before the skater's own start moves him onto the path.
    scene.game->StartNewLevel();
    // StartNewLevel was called without a tick, so the positions below are those of the build
    // itself.
    ASSERT_TRUE(scene.game->levelBuilt()) << ::testing::PrintToString(log.Texts());
    const engine::GameObject* skater = engine().FindByPath("Player");
    ASSERT_NE(skater, nullptr);
    ASSERT_TRUE(PlayerController::instance);
    EXPECT_EQ(&PlayerController::instance->gameObject(), skater);
    EXPECT_EQ(skater->transform().position(), layout.startPoint);
    EXPECT_EQ(skater->transform().rotation(), engine::Identity());

    ASSERT_TRUE(ChestController::instance);
    const engine::Transform& chest = ChestController::instance->transform();
    EXPECT_EQ(chest.gameObject().name(), "Chest");
    // Without a parent the chest's position is a world position, 0.35 above its point: 1 + 0.35 =
    // 1.35.
    EXPECT_EQ(chest.parent(), nullptr);
    EXPECT_NEAR(glm::distance(chest.position(), engine::Vector3(2, 1.35f, 104)), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(chest.rotation(), engine::Euler({10, 160, 5}))), 1.0f, 1e-6f);

    EXPECT_EQ(camera->playerObject.get(), skater);
    EXPECT_EQ(camera->transform().position(), layout.startPoint + camera->distanceVec);
}

TEST_F(GameControllerTest, ABonusLevelOfFortyPathVerticesGetsCoinsAtSixteenTwentyFourAndThirtyTwo) {
    support::LevelLayout layout;
    layout.roads = support::FortyVertexRoads();
    support::WritePlayableLevel(content, "Bonus7", layout);
    MakeEngine();
    const MainScene scene = BuildMainScene(-1, {"Bonus7"});
    Tick();
    ASSERT_TRUE(scene.game->levelBuilt()) << ::testing::PrintToString(log.Texts());
    ASSERT_TRUE(scene.game->isBonusLevel);
    const platform::bezier::VertexPath& path = *PathGetter::instance->mainPath;
    // Forty vertices end at index 39, so the coin after 32, at index 40, would lie past the end
    // and must not appear.
    ASSERT_EQ(path.NumPoints(), 40u);

    const engine::GameObject* coins = engine().FindByPath("Coins");
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->transform().childCount(), 3u);
    const std::size_t vertices[] = {16, 24, 32};
    for (std::size_t k = 0; k < 3; ++k) {
        const engine::Vector3 want = path.GetPoint(vertices[k]) + engine::Vector3(0.0f, 0.75f, 0.0f);
        EXPECT_NEAR(glm::distance(coins->transform().GetChild(k).position(), want), 0.0f, 1e-5f)
            << "coin " << k << " at vertex " << vertices[k];
    }
}

TEST_F(GameControllerTest, TheBoardsTrailIsLetGoWhenTheRunIsOn) {
    MakeEngine();
    const MainScene scene = BuildMainScene();
    Tick();
    ASSERT_TRUE(SkateObject::instance);
    const engine::Transform& trail = SkateObject::instance->trail->transform();
    // Remembered while the trail is attached, because its parent is null once it has been let go.
    const engine::Transform* board = trail.parent();
    ASSERT_NE(board, nullptr);

    scene.game->StartGame();
    Tick(23);
    EXPECT_EQ(trail.parent(), board);
    // Worked out before the release, while the board's space still applies: the trail ends one
    // unit further along the board's z axis. The skater is not moving, so the next frame leaves
    // the board where it is.
    const engine::Vector3 released = board->TransformPoint(trail.localPosition() + engine::Vector3(0, 0, 1));
    Tick();
    ASSERT_TRUE(scene.game->isGameOn);
    EXPECT_EQ(trail.parent(), nullptr);
    EXPECT_NEAR(glm::distance(trail.position(), released), 0.0f, 1e-5f);
}

// Losing or regaining focus, pausing or resuming: the skater stops, and only a new touch
// restarts him.
TEST_F(GameControllerTest, FocusAndPauseNoticesStopARidingSkater) {
    using Notice = std::function<void(engine::Engine&)>;
    const Notice away = [](engine::Engine& e) { e.NotifyFocus(false); };
    const Notice back = [](engine::Engine& e) { e.NotifyFocus(true); };
    const Notice pause = [](engine::Engine& e) { e.NotifyPause(true); };
    const Notice resume = [](engine::Engine& e) { e.NotifyPause(false); };
    struct Case {
        const char* what;
        std::vector<Notice> notices;
    };
    // The last two rows send a return without a departure before it, so stopping must not depend
    // on having seen the player leave.
    const std::vector<Case> cases = {
        {"switching away and back", {away, back}},
        {"pausing and resuming", {pause, resume}},
        {"regaining focus alone", {back}},
        {"resuming alone", {resume}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        PlayerController* riding = StartRiding();
        ASSERT_NE(riding, nullptr);
        PlayerController& skater = *riding;
        Tick(5);
        // A skater who was not riding would pass the checks below without any notice having an
        // effect.
        ASSERT_TRUE(skater.isMoving);
        for (const Notice& notice : c.notices) {
            notice(engine());
            // Checked before the tick, so the notice itself must stop him and not the following
            // frame.
            EXPECT_FALSE(skater.isMoving);
            Tick();
        }
        const float stoppedAt = skater.distance;
        // Ten more frames show that he does not start again by himself and that his distance stays
        // where it was.
        Tick(10);
        EXPECT_FALSE(skater.isMoving);
        EXPECT_FLOAT_EQ(skater.distance, stoppedAt);
        EXPECT_TRUE(GameController::instance->isGameOn) << "the run goes on with the next touch";
    }
}

// On a phone a frame without a finger on the screen stops the skater, even when no touch area
// saw the finger go.
TEST_F(GameControllerTest, OnAPhoneAFrameWithNoFingerStopsTheSkater) {
    struct Case {
        engine::RuntimePlatform platform;
        bool fingerDown;
        bool ridesOn;
    };
    // The phone rows without a finger stop him, the Android row with one lets him ride on, and off
    // the phone the missing finger does not matter.
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, false, false},
        {engine::RuntimePlatform::IPhonePlayer, false, false},
        {engine::RuntimePlatform::Android, true, true},
        {engine::RuntimePlatform::Other, false, true},
    };
    const engine::Vector2 somewhere{100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.platform)) + (c.fingerDown ? " finger down" : " no finger"));
        MakeEngine(c.platform);
        // The finger goes down before the ride starts, because on a phone any frame without one
        // would stop him, including those of StartRiding.
        if (c.fingerDown) engine().eventSystem().PointerDown(0, somewhere);
        PlayerController* riding = StartRiding();
        ASSERT_NE(riding, nullptr);
        PlayerController& skater = *riding;
        Tick();
        // Measured after one frame, so that the stop has taken place and the distance must stay
        // fixed from here unless he rides on.
        const float after = skater.distance;
        Tick(10);
        EXPECT_EQ(skater.isMoving, c.ridesOn);
        if (c.ridesOn)
            EXPECT_GT(skater.distance, after);
        else
            EXPECT_FLOAT_EQ(skater.distance, after);
        if (!c.fingerDown) continue;
        // No button or touch area is told of this in the scene, so the next frame's own check for
        // fingers has to stop him.
        engine().eventSystem().PointerUp(0, somewhere);
        Tick();
        EXPECT_FALSE(skater.isMoving) << "lifting the finger leaves none";
    }
}

}  // namespace
}  // namespace game
