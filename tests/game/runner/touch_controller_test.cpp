/*
 * Pointer events are sent through the real event system here, and the tests watch what reaches the
 * level flow and the skater. SetUp writes a small level to temporary content, builds the main
 * scene around it and runs frames until the level and its skater exist. The first press starts the
 * run and does nothing else; after a delay the game is on, and from then on a new press rides and
 * a lift stops. The last tests end the run by a crash, a finish line or a dance, and check that
 * presses no longer have any effect.
 */
#include "game/runner/touch_controller.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/core/color_configrator.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"
#include "game/runner/player_controller.h"
#include "tests/support/playable_level.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

using engine::Vector2;
constexpr float kFrame = 1 / 60.f;
// The touch area covers the whole canvas, so any point on the screen would do; press and lift
// share this one.
constexpr Vector2 kOnScreen{540, 960};

// The tag alone decides how the skater's handler treats the contact, so the box stays at the
// origin.
engine::BoxCollider& AddTagged(engine::Engine& engine, const std::string& tag) {
    engine::GameObject& object = engine.CreateGameObject(tag);
    object.tag = tag;
    auto* collider = object.AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    return *collider;
}

// The main scene's level flow with a full-screen touch area over it, and the level it builds
// with the skater it spawns.
class TouchControllerTest : public ::testing::Test {
protected:
    // A fatal check that fails in here keeps the test body from running, so tests can use the game
    // and the player without checking for null.
    void SetUp() override {
        // The files have to be on disk before the engine is made, since it is given their
        // directory as its content.
        support::WritePlayableLevel(content, "Level1");
        support::WriteSpawnTemplates(content);
        engine::EngineConfig config;
        config.contentDir = content.dir();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine::Engine& e = *engine_;

        e.BeginCreationBatch();
        e.CreateGameObject("DataManager").AddComponent<DataManager>();
        e.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        engine::GameObject& canvas = e.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        mainPanel = &e.CreateGameObject("MainPanel", &canvas.transform());
        menuAC = mainPanel->AddComponent<engine::Animator>();
        engine::GameObject& touchArea = e.CreateGameObject("TouchArea", &canvas.transform());
        auto* rect = touchArea.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no size of its own stretch the area to its parent, so
        // it follows the canvas whatever its size.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        // Alpha 0 hides the image without taking it away, and presses still reach the area.
        touchArea.AddComponent<engine::Image>()->color.a = 0.0f;
        touchArea.AddComponent<TouchController>();
        game = e.CreateGameObject("GameController").AddComponent<GameController>();
        // The panel, colours and materials have to be in place before the batch closes, as the
        // next frame already builds the level with them.
        game->mainPanel = engine::RefTo(mainPanel);
        game->colorConfigurator = std::make_shared<ColorConfigrator>();
        game->wayMaterials = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
        e.EndCreationBatch();
        e.Tick(kFrame);
        ASSERT_TRUE(game->levelBuilt());
        ASSERT_TRUE(PlayerController::instance);
        // One more frame for the skater, who was only spawned during the one before.
        Tick();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
    }
    // The event is followed by a frame, so a test that has called this sees its effects at once.
    // The finger stays down until Lift is called with the same number.
    void Press(int finger = 0) {
        engine_->eventSystem().PointerDown(finger, kOnScreen);
        Tick();
    }
    void Lift(int finger = 0) {
        engine_->eventSystem().PointerUp(finger, kOnScreen);
        Tick();
    }
    // The first press, then the run's 0.4 s.
    void StartRun() {
        // A full press and lift, so that no finger is left down when the run begins. The 30 frames
        // are 0.5 s, enough to outlast the 0.4 s.
        Press();
        Lift();
        Tick(30);
        ASSERT_TRUE(game->isGameOn);
    }
    // Read anew on each call, because the skater is spawned by the level flow and not by the
    // fixture.
    [[nodiscard]] static PlayerController& player() { return *PlayerController::instance; }
    [[nodiscard]] engine::Engine& engine() const { return *engine_; }

    support::TempContent content;
    engine::LogCapture log;
    GameController* game = nullptr;
    engine::GameObject* mainPanel = nullptr;
    engine::Animator* menuAC = nullptr;

private:
    // Declared last and so destroyed first, while the content directory and the log capture are
    // still there.
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(TouchControllerTest, TheFirstPressStartsTheRunWithoutMovingTheSkaterEvenHeldDown) {
    Press();
    EXPECT_EQ(menuAC->TriggerCount("isRun"), 1) << "the run starts";
    EXPECT_FALSE(game->isGameOn);
    // The game comes on during these frames with the finger still down, the one moment in which a
    // held press could be mistaken for a ride.
    Tick(30);
    ASSERT_TRUE(game->isGameOn);
    EXPECT_FALSE(player().isMoving) << "the finger still down from the first press does not ride";
    EXPECT_FLOAT_EQ(player().distance, 0.0f);

    Lift();
    Press();
    EXPECT_TRUE(player().isMoving);
    Tick(30);
    EXPECT_GT(player().distance, 0.0f);
    // The second press rides and must not start the run again.
    EXPECT_EQ(menuAC->TriggerCount("isRun"), 1);
}

TEST_F(TouchControllerTest, WithTwoFingersDownLiftingEitherStopsHimUntilANewPress) {
    StartRun();
    Press(0);
    Press(1);
    ASSERT_TRUE(player().isMoving);
    // Lifting any finger stops him, not just the last one or the one that set him moving.
    Lift(1);
    EXPECT_FALSE(player().isMoving);
    const float stoppedAt = player().distance;
    Tick(10);
    EXPECT_FLOAT_EQ(player().distance, stoppedAt) << "finger 0 is still down but does not ride";
    Lift(0);
    EXPECT_FALSE(player().isMoving);
    // A third finger number shows that riding again takes a new press, whichever finger it comes
    // from.
    Press(2);
    EXPECT_TRUE(player().isMoving);
}

struct RunEnd {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and get the
    // engine and the skater handed to them.
    void (*end)(engine::Engine&, PlayerController&);
    bool ridesOn;  // to the target, by himself
};

// The test framework finds this by argument lookup and prints the name in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const RunEnd& end, std::ostream* out) { *out << end.name; }

class RunEndTest : public TouchControllerTest, public ::testing::WithParamInterface<RunEnd> {};

TEST_P(RunEndTest, PressesAfterTheRunHasEndedLeaveTheSkaterAlone) {
    StartRun();
    Press();
    Tick(10);
    // The run ends while the finger is down and he is riding, so the lift that follows already
    // reaches a finished run.
    GetParam().end(engine(), player());
    Lift();
    ASSERT_FALSE(game->isGameOn);
    const float before = player().distance;
    Press();
    EXPECT_FALSE(player().isMoving);
    Lift();
    Press();
    EXPECT_FALSE(player().isMoving);
    EXPECT_EQ(menuAC->TriggerCount("isRun"), 1) << "the run is not started again";
    // The last press is still held during these frames, so a skater who answered to it would gain
    // distance. After the finish line he gains it on his own, which is why that case expects more
    // and the others expect no change.
    Tick(30);
    if (GetParam().ridesOn)
        EXPECT_GT(player().distance, before);
    else
        EXPECT_FLOAT_EQ(player().distance, before);
}

// The name of a case becomes the end of its test's name, so it may hold only letters, digits and
// underscores and must differ from the others.
INSTANTIATE_TEST_SUITE_P(
    Ends, RunEndTest,
    ::testing::Values(
        RunEnd{"Crash", [](engine::Engine& e, PlayerController& p) { p.OnTriggerEnter(AddTagged(e, "Obstacle")); },
               false},
        RunEnd{"FinishLine",
               [](engine::Engine& e, PlayerController& p) { p.OnTriggerEnter(AddTagged(e, "FinishLine")); }, true},
        RunEnd{"Dance",
               [](engine::Engine& e, PlayerController& p) {
                   // Both contacts in the order of a real run: the finish line sends him on to the
                   // target, and the target stops him, so he no longer rides on as he does in the
                   // case above.
                   p.OnTriggerEnter(AddTagged(e, "FinishLine"));
                   p.OnTriggerEnter(AddTagged(e, "TargetFinish"));
               },
               false}),
    [](const ::testing::TestParamInfo<RunEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
