// The main scene on a level: building it, and riding it. Every case names the level it built and
// fails rather than give the figure of something else: a level other than the one asked for, or a
// timed frame in which the skater was not riding.
//
// Levels: the biggest shipped one, and one four times its length and obstacles made here with the
// level generator's pieces, to show how the cost grows with the level.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/autoplay.h"
#include "app/headless/player.h"
#include "app/headless/script.h"
#include "engine/content/preferences.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"
#include "game/runner/player_controller.h"
#include "game/world/path_getter.h"
#include "platform/ads/ad_network.h"
#include "tools/level_gen/json_out.h"
#include "tools/level_gen/level_builder.h"
#include "tools/level_gen/level_plan.h"
#include "tools/level_gen/mesh_out.h"

namespace {

// Every allocation of this thread, so that those of a frame can be counted (the stand-in SDKs'
// worker threads allocate on their own time).
thread_local uint64_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments.
    if (void* p = std::aligned_alloc(align, (size + align) / align * align)) return p;
    throw std::bad_alloc();
}

// The forms that give null rather than throw (a stable sort's scratch buffer) count too, and take
// from malloc as well.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(align, (size + align) / align * align);
}

// These are the replacements: they free what the ones above took from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
// The catalogue entry every level here is played in.
constexpr const char* kSlot = "Level120";
// A bot that has not finished the ride by then never will.
constexpr int64_t kMaxRideFrames = 60 * 60 * 10;
constexpr int kLengthFactor = 4;
constexpr uint64_t kLongLevelSeed = 20261223;
// A fresh engine's start-up work runs in a ride's first seconds: the SDK stand-ins load the first
// ads, hand out the push token and send the first analytics.
constexpr int64_t kStartUpFrames = 60 * 10;

struct BenchLevel {
    std::string name;  // the template under Levels/
    fs::path content;
};

const BenchLevel& Level120() {
    static const BenchLevel level{"Level120", GK_SOURCE_DIR "/content"};
    return level;
}

// A copy of the content with one more level: Level120's plan drawn four times as long, with four
// times as many obstacles. Removed when the program ends.
class LongLevelContent {
public:
    LongLevelContent() {
        dir_ = fs::temp_directory_path() / ("gravelkid-bench-" + std::to_string(::getpid()));
        try {
            fs::remove_all(dir_);
            fs::copy(Level120().content, dir_, fs::copy_options::recursive);
            tools::level_gen::LevelPlan plan = tools::level_gen::PlanLevel(120, 120, kLongLevelSeed);
            plan.name = "LevelLong";
            plan.length *= kLengthFactor;
            plan.obstacleCount *= kLengthFactor;
            const tools::level_gen::BuiltLevel built = tools::level_gen::BuildLevel(plan, kLongLevelSeed);
            tools::level_gen::WriteJsonFile(dir_ / "Levels" / (plan.name + ".json"), built.level);
            for (const auto& [path, mesh] : built.meshes) tools::level_gen::WriteMeshFile(dir_, path, mesh);
            level_ = BenchLevel{plan.name, dir_};
        } catch (const std::exception& e) {
            problem_ = std::string("the long level cannot be made: ") + e.what();
        }
    }
    ~LongLevelContent() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    LongLevelContent(const LongLevelContent&) = delete;
    LongLevelContent& operator=(const LongLevelContent&) = delete;

    [[nodiscard]] const BenchLevel& level() const { return level_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    fs::path dir_;
    BenchLevel level_;
    std::string problem_;
};

const LongLevelContent& LongLevel() {
    static const LongLevelContent content;
    return content;
}

engine::EngineConfig ConfigFor(const BenchLevel& level) {
    engine::EngineConfig config;
    config.contentDir = level.content;
    config.settings.Set("mainScene", "Main");
    return config;
}

// Puts the level's template in the catalogue slot, after every load of the main scene (the
// catalogue is part of it). The slot's index, or nothing when the catalogue has no such slot.
std::optional<int32_t> PutInSlot(const BenchLevel& level) {
    game::LevelManager* catalogue = game::LevelManager::instance.get();
    if (!catalogue) return std::nullopt;
    for (std::size_t i = 0; i < catalogue->levels.size(); ++i)
        if (catalogue->levels[i] == kSlot || catalogue->levels[i] == level.name) {
            catalogue->levels[i] = level.name;
            return static_cast<int32_t>(i);
        }
    return std::nullopt;
}

// Empty when the scene has built the level asked for; otherwise what it did instead.
std::string CheckBuilt(const BenchLevel& level) {
    const game::GameController* game = game::GameController::instance.get();
    const game::LevelManager* catalogue = game::LevelManager::instance.get();
    if (!game || !catalogue || !game->levelBuilt()) return "no level was built (asked for " + level.name + ")";
    const std::string built = catalogue->LevelName(game->currentLevel);
    if (built != level.name) return "built " + built + " instead of " + level.name;
    return {};
}

// A fresh engine on the main scene with the level built, as a new player who has given consent
// meets it: a new preference store, content read afresh, the first frame played. Null, with the
// reason, on failure.
std::unique_ptr<engine::Engine> OpenLevel(const BenchLevel& level, std::string& problem) {
    auto engine = std::make_unique<engine::Engine>(ConfigFor(level));
    engine->preferences().SetInt("result_gdpr", 1);
    platform::ads::AdNetwork::For(*engine).SetAutoMode(true);
    if (!engine->LoadSceneNow("Main")) {
        problem = "the main scene does not load";
        return nullptr;
    }
    const std::optional<int32_t> slot = PutInSlot(level);
    if (!slot || !game::DataManager::instance) {
        problem = std::string("the main scene has no catalogue entry ") + kSlot + " or no DataManager";
        return nullptr;
    }
    game::DataManager::instance->SetLevelForDebug(*slot);
    engine->Tick(kFrame);  // the level flow builds the level in its start step
    problem = CheckBuilt(level);
    if (!problem.empty()) return nullptr;
    return engine;
}

// A ride of the level as the autoplay bot rides it, written down once per level: its input as a
// script, and which frames the skater rides through from start to end.
struct Recording {
    std::vector<headless::ScriptEvent> input;
    std::vector<bool> riding;  // by frame number
    int64_t lastRidingFrame = 0;
    std::string problem;
};

bool Riding(const game::PlayerController* player) { return player && player->isMoving; }

Recording RecordRide(const BenchLevel& level) {
    Recording recording;
    std::unique_ptr<engine::Engine> engine = OpenLevel(level, recording.problem);
    if (!engine) return recording;
    std::stringstream script;
    bot::Autoplay bot(*engine, &script);
    bot.SetRestartOnCrash(false);
    const game::PlayerController* player = game::PlayerController::instance.get();
    recording.riding.assign(static_cast<std::size_t>(engine->time().frameCount) + 1, false);
    while (engine->time().frameCount < kMaxRideFrames && !player->isMoveToTarget && !player->isCollided) {
        bot.Step();
        const bool before = Riding(player);
        engine->Tick(kFrame);
        const bool through = before && Riding(player);
        recording.riding.push_back(through);
        if (through) recording.lastRidingFrame = engine->time().frameCount;
    }
    if (!player->isMoveToTarget) recording.problem = "the bot did not reach the finish line of " + level.name;
    if (recording.lastRidingFrame == 0) recording.problem = "the bot never rode " + level.name;
    std::optional<headless::ScriptError> error;
    recording.input = headless::ParseScript(script, error);
    if (error) recording.problem = "the recorded input does not parse: " + error->message;
    return recording;
}

const Recording& RecordingOf(const BenchLevel& level) {
    static std::map<std::string, Recording> recordings;
    auto found = recordings.find(level.name);
    if (found == recordings.end()) found = recordings.emplace(level.name, RecordRide(level)).first;
    return found->second;
}

// The recorded ride played again on a fresh engine: the same input gives the same ride.
class Ride {
public:
    Ride(const BenchLevel& level, const Recording& recording) : recording_(recording) {
        engine_ = OpenLevel(level, problem_);
        if (!engine_) return;
        script_.emplace(*engine_, recording.input);
        player_ = game::PlayerController::instance.get();
    }

    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] bool skaterRiding() const { return Riding(player_); }
    [[nodiscard]] bool pastStartUp() const { return engine_->time().frameCount > kStartUpFrames; }

    // Plays the frames up to the next one the skater rides through; false when none is left.
    bool ToNextRidingFrame() {
        while (engine_ && NextFrame() <= recording_.lastRidingFrame) {
            if (recording_.riding[static_cast<std::size_t>(NextFrame())] && skaterRiding()) return true;
            Frame();
        }
        return false;
    }
    [[nodiscard]] bool AtRidingFrame() const {
        return NextFrame() <= recording_.lastRidingFrame && recording_.riding[static_cast<std::size_t>(NextFrame())] &&
               skaterRiding();
    }
    // One frame: the input due, then the tick.
    void Frame() {
        script_->ApplyDue();
        engine_->Tick(kFrame);
    }

private:
    [[nodiscard]] int64_t NextFrame() const { return engine_->time().frameCount + 1; }

    const Recording& recording_;
    std::string problem_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<headless::ScriptPlayer> script_;
    const game::PlayerController* player_ = nullptr;
};

int CountColliders(engine::Engine& engine) {
    return static_cast<int>(engine.FindObjectsOfType<engine::Collider>().size());
}

int CountPathVertices() {
    const game::PathGetter* getter = game::PathGetter::instance.get();
    return getter && getter->mainPath ? static_cast<int>(getter->mainPath->NumPoints()) : 0;
}

const BenchLevel* LevelOrSkip(benchmark::State& state, bool longLevel) {
    if (!longLevel) return &Level120();
    if (!LongLevel().problem().empty()) {
        state.SkipWithError(LongLevel().problem().c_str());
        return nullptr;
    }
    return &LongLevel().level();
}

// One frame of the main scene with the skater riding, the finger held: the bot's recorded ride
// is replayed, and only the frames he rides through are timed. A ride that is over starts
// again on a fresh engine, outside the timing.
//
// Allocations are counted over every timed frame, and apart over the steady ones: those past the
// engine's start-up in which the hierarchy stayed as it was. The others are the start-up frames
// and those in which the game makes or destroys objects, such as the effect spawned on a contact
// with a trigger; a steady frame should allocate nothing.
void BM_RidingFrame(benchmark::State& state, bool longLevel) {
    engine::LogCapture quiet;
    const BenchLevel* level = LevelOrSkip(state, longLevel);
    if (!level) return;
    state.SetLabel(level->name);
    const Recording& recording = RecordingOf(*level);
    if (!recording.problem.empty()) {
        state.SkipWithError(recording.problem.c_str());
        return;
    }
    std::unique_ptr<Ride> ride;
    uint64_t frameAllocations = 0;
    uint64_t steadyAllocations = 0;
    uint64_t steadyFrames = 0;
    uint64_t timedFrames = 0;
    int colliders = 0;
    int vertices = 0;
    for (auto _ : state) {
        if (!ride || !ride->AtRidingFrame()) {
            state.PauseTiming();
            while (!ride || !ride->ToNextRidingFrame()) {
                ride.reset();  // one engine at a time, as the game's singletons want
                ride = std::make_unique<Ride>(*level, recording);
                if (!ride->problem().empty()) break;
                colliders = CountColliders(ride->engine());
                vertices = CountPathVertices();
            }
            state.ResumeTiming();
            if (!ride->problem().empty()) {
                state.SkipWithError(ride->problem().c_str());
                break;
            }
        }
        const uint64_t before = allocations;
        const uint64_t hierarchy = ride->engine().hierarchyVersion();
        ride->Frame();
        frameAllocations += allocations - before;
        ++timedFrames;
        if (ride->pastStartUp() && ride->engine().hierarchyVersion() == hierarchy) {
            steadyAllocations += allocations - before;
            ++steadyFrames;
        }
        if (!ride->skaterRiding()) {
            state.SkipWithError("the skater stopped riding in a timed frame: the replayed ride went another way");
            break;
        }
    }
    state.counters["colliders"] = colliders;
    state.counters["path_vertices"] = vertices;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["steady_frames_share"] =
        timedFrames > 0 ? static_cast<double>(steadyFrames) / static_cast<double>(timedFrames) : 0.0;
}
BENCHMARK_CAPTURE(BM_RidingFrame, Level120, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RidingFrame, LevelLong, true)->Unit(benchmark::kMicrosecond);

// Building the level again on the same engine, as the next attempt does: the scene reloads and
// the level flow builds the level from templates already read.
void BM_BuildLevelWarm(benchmark::State& state, bool longLevel) {
    engine::LogCapture quiet;
    const BenchLevel* level = LevelOrSkip(state, longLevel);
    if (!level) return;
    state.SetLabel(level->name);
    std::string problem;
    std::unique_ptr<engine::Engine> engine = OpenLevel(*level, problem);
    for (auto _ : state) {
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
        engine->ReloadScene();
        engine->Tick(kFrame);  // the reload happens at the end of this frame
        state.PauseTiming();
        PutInSlot(*level);
        state.ResumeTiming();
        engine->Tick(kFrame);  // the level flow builds the level in its start step
        state.PauseTiming();
        problem = CheckBuilt(*level);
        state.ResumeTiming();
    }
    if (!problem.empty()) state.SkipWithError(problem.c_str());
}
BENCHMARK_CAPTURE(BM_BuildLevelWarm, Level120, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevelWarm, LevelLong, true)->Unit(benchmark::kMillisecond);

// Building the level on a fresh engine, as at start-up: every file the scene and the level need
// is read and checked.
void BM_BuildLevelFresh(benchmark::State& state, bool longLevel) {
    engine::LogCapture quiet;
    const BenchLevel* level = LevelOrSkip(state, longLevel);
    if (!level) return;
    state.SetLabel(level->name);
    std::string problem;
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> engine = OpenLevel(*level, problem);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_BuildLevelFresh, Level120, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevelFresh, LevelLong, true)->Unit(benchmark::kMillisecond);

}  // namespace
