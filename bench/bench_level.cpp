// The main scene on the biggest shipped level: building it, and one riding frame.
#include <benchmark/benchmark.h>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/core/log.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"
#include "game/runner/player_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::EngineConfig BenchConfig() {
    engine::EngineConfig config;
    config.contentDir = GK_SOURCE_DIR "/content";
    config.settings.Set("mainScene", "Main");
    return config;
}

// The catalogue index of Level120, whatever names the scene puts first.
int32_t IndexOfLevel120(engine::Engine& engine) {
    const auto& levels = game::LevelManager::instance->levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == "Level120") return static_cast<int32_t>(i);
    engine::Log::Error("bench_level: no Level120 in the catalogue");
    engine.Quit();
    return 0;
}

// Loads the main scene on Level120 and ticks until the level is built.
void BuildLevel120(engine::Engine& engine) {
    engine.LoadSceneNow("Main");
    engine.preferences().SetInt("CurrentLevel", IndexOfLevel120(engine));
    engine.ReloadScene();
    engine.Tick(kFrame);  // the reload happens at the end of this frame
    engine.Tick(kFrame);  // the level flow builds the level in its start step
}

void BM_BuildLevel120(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Engine engine(BenchConfig());
    BuildLevel120(engine);  // warms the template cache, as every later attempt finds it
    for (auto _ : state) {
        engine.ReloadScene();
        engine.Tick(kFrame);
        engine.Tick(kFrame);
        benchmark::DoNotOptimize(game::GameController::instance.get());
    }
    if (!game::GameController::instance || !game::GameController::instance->levelBuilt())
        state.SkipWithError("Level120 was not built");
}
BENCHMARK(BM_BuildLevel120)->Unit(benchmark::kMillisecond);

void BM_RidingFrameOnLevel120(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Engine engine(BenchConfig());
    BuildLevel120(engine);
    auto& pointer = engine.eventSystem();
    pointer.PointerDown(0, pointer.screenSize() * 0.5f);  // starts the run
    pointer.PointerUp(0, pointer.screenSize() * 0.5f);
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    pointer.PointerDown(0, pointer.screenSize() * 0.5f);  // rides
    engine.Tick(kFrame);
    if (!game::PlayerController::instance || !game::PlayerController::instance->isMoving) {
        state.SkipWithError("the skater is not riding");
        return;
    }
    for (auto _ : state) engine.Tick(kFrame);
}
BENCHMARK(BM_RidingFrameOnLevel120)->Unit(benchmark::kMicrosecond);

}  // namespace
