// The tween phase's cost per frame, and the cost of starting and finishing a tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "platform/tween/tweener.h"
#include "platform/tween/tweens.h"

namespace {

using platform::tween::LoopType;

constexpr float kFrame = 1.0f / 60.0f;

std::vector<engine::GameObject*> Objects(engine::Engine& engine, int count) {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(&engine.CreateGameObject("Item"));
    return objects;
}

// A frame of endless pulses: the frame's other phases have nothing to run.
void BM_FrameOfRunningTweens(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (engine::GameObject* object : Objects(engine, count))
        platform::tween::ScaleTo(engine, object->transform(), 1.2f, 1.5f)
            .SetLoops(platform::tween::kInfiniteLoops, LoopType::Yoyo);
    for (auto _ : state) engine.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfRunningTweens)->Arg(10)->Arg(100)->Arg(1000);

// Tweens that start, run their one frame, call back and are dropped.
void BM_StartAndFinishTweens(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    const auto objects = Objects(engine, count);
    int completions = 0;
    for (auto _ : state) {
        for (engine::GameObject* object : objects)
            platform::tween::ScaleTo(engine, object->transform(), 2.0f, kFrame).OnComplete([&] { ++completions; });
        engine.Tick(kFrame);
    }
    benchmark::DoNotOptimize(completions);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StartAndFinishTweens)->Arg(100);

}  // namespace
