// The end of a run on the shipped main scene: the success screen comes exactly 3 s after the
// skater reaches the end target.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "game/services/analytic_event_handler.h"
#include "game/ui/ui_controller.h"

namespace game {
namespace {

constexpr float kFrame = 1 / 60.f;

TEST(RunEndTiming, SuccessComesExactlyThreeSecondsAfterTheEndTarget) {
    std::string error;
    auto settings = engine::Settings::Load(GK_SOURCE_DIR "/content/settings.json", {}, &error);
    ASSERT_TRUE(settings) << error;
    engine::EngineConfig config;
    config.contentDir = GK_SOURCE_DIR "/content";
    config.settings = std::move(*settings);
    engine::Engine engine(std::move(config));
    engine::LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.Tick(kFrame);
    ASSERT_TRUE(GameController::instance && GameController::instance->levelBuilt());
    GameController::instance->StartGame();
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    ASSERT_TRUE(AnalyticEventHandler::instance && AnalyticEventHandler::instance->startLevelCounter);

    // The success step stops the level timer; nothing else before it does.
    engine::GameObject& target = engine.CreateGameObject("Target");
    target.tag = "TargetFinish";
    auto* trigger = target.AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    PlayerController::instance->OnTriggerEnter(*trigger);
    for (int frame = 1; frame < 180; ++frame) {
        engine.Tick(kFrame);
        ASSERT_TRUE(AnalyticEventHandler::instance->startLevelCounter) << "success came early, at frame " << frame;
    }
    engine.Tick(kFrame);
    EXPECT_FALSE(AnalyticEventHandler::instance->startLevelCounter) << "no success 3 s after the end target";
}

}  // namespace
}  // namespace game
