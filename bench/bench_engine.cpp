// The engine's per-frame cost for a full scene, and the end-of-frame preference commit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"

namespace {

constexpr int kComponents = 10'000;
constexpr float kFrame = 1.0f / 60.0f;

class Spinner : public engine::Component {
public:
    void Update() override { ++updates; }
    int64_t updates = 0;
};

// A frame of kComponents trivial updates spread over objects of range(0) components each; the
// frame also runs the start phase, the fixed steps and LateUpdate of every component.
void BM_FrameOfTrivialUpdates(benchmark::State& state) {
    const int perObject = static_cast<int>(state.range(0));
    engine::Engine engine;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kComponents / perObject; ++i) {
        engine::GameObject& object = engine.CreateGameObject("Spinner" + std::to_string(i));
        for (int k = 0; k < perObject; ++k) spinners.push_back(object.AddComponent<Spinner>());
    }
    engine.Tick(kFrame);  // start steps
    for (auto _ : state) engine.Tick(kFrame);

    for (const Spinner* s : spinners)
        if (s->updates != static_cast<int64_t>(state.iterations()) + 1) state.SkipWithError("an update was missed");
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfTrivialUpdates)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// What a frame that changes about twenty keys (a finished level) costs at its end: an atomic
// replace of the file with its fsyncs.
void BM_PreferenceCommitOfTwentyKeys(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gk_bench_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::Preferences prefs(folder / "prefs.json");
        int32_t value = 0;
        for (auto _ : state) {
            ++value;
            for (int k = 0; k < 20; ++k) prefs.SetInt("Key" + std::to_string(k), value + k);
            if (!prefs.Commit()) state.SkipWithError("commit failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferenceCommitOfTwentyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
