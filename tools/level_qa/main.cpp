// level_qa: plays every distinct level template with the autoplay bot at 1/60 s and reports, per
// level, the road, its obstacles and how the bot did (see README.md, "Level QA").
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/bot/autoplay.h"
#include "app/common/command_line.h"
#include "engine/content/preferences.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"
#include "game/runner/player_controller.h"
#include "game/world/obs_controller.h"
#include "game/world/path_getter.h"
#include "platform/ads/ad_network.h"
#include "tools/level_qa/level_report.h"
#include "tools/level_qa/options.h"
#include "tools/level_qa/worker_pool.h"

namespace {

// The step handed to every Tick, however long the tick takes in real time.
constexpr double kDt = 1.0 / 60.0;
// Measured on the engine's own clock, so a slow machine does not shorten a level's chance.
constexpr double kGiveUpAfter = 240.0;  // game seconds; a patient player, not an endless one
constexpr int kShippedLevels = 120;
constexpr int kBonusLevels = 5;
// In the catalogue, index 4 holds "Bonus0" and "Level1" comes at index 5.
constexpr int kBonusIndex = 4;
// Level1 sits at 5, so Level120 sits at 5 + 120 - 1 = 124.
constexpr int kFirstGeneratedIndex = 5;

using level_qa::Options;

// The index is where the game looks the level up, and the name is what gets put there. The bonus
// levels share one index, so only the name tells them apart.
struct Level {
    std::string name;
    int catalogueIndex;
};

// The order here sets the order of the report: the numbered levels first, then the bonus ones, 125
// in all.
std::vector<Level> ShippedLevels() {
    std::vector<Level> levels;
    for (int n = 1; n <= kShippedLevels; ++n)
        levels.push_back({"Level" + std::to_string(n), kFirstGeneratedIndex + n - 1});
    for (int n = 0; n < kBonusLevels; ++n) levels.push_back({"Bonus" + std::to_string(n), kBonusIndex});
    return levels;
}

// Redraws one line in place: the carriage return goes back to its start, and the newline comes
// only when done equals total. It uses stderr, so the summary on stdout stays apart. total must
// not be zero, nor done exceed it.
void ShowProgress(std::size_t done, std::size_t total, const std::string& name) {
    constexpr int kBarWidth = 40;
    // Multiplied before dividing, as integer division would otherwise give 0 until the end: 50 of
    // 125 fills 40 * 50 / 125 = 16 cells.
    const int filled = static_cast<int>(kBarWidth * done / total);
    std::fprintf(stderr, "\r[%s%s] %3zu/%zu %-10s", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '.').c_str(), done, total, name.c_str());
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// Adds to the result, so it must run once per level. The set drops repeated kinds and sorts them,
// which makes the joined text independent of the order in which the obstacles are found.
void CountObstacles(engine::Engine& engine, level_qa::LevelResult& result) {
    std::set<std::string> kinds;
    for (const game::ObsController* o : engine.FindObjectsOfType<game::ObsController>()) {
        ++result.obstacleCount;
        kinds.insert(game::ToString(o->type));
    }
    for (const auto& kind : kinds) result.obstacleKinds += (result.obstacleKinds.empty() ? "" : "+") + kind;
}

// One level from a fresh start, as a new player who has given consent would meet it.
level_qa::LevelResult PlayLevel(const engine::Settings& settings, const Options& options, const Level& level) {
    level_qa::LevelResult result;
    result.name = level.name;
    std::string lastError;
    // Keeps the latest error line, to serve as the reason if the level ends with neither a win nor
    // a crash.
    engine::Log::SetSink([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) lastError = line.text;
    });
    engine::EngineConfig config;
    config.contentDir = options.content;
    config.settings = settings;
    engine::Engine engine(std::move(config));
    // The preferences are set before the scene loads, so that they are in place for whatever reads
    // them during loading.
    engine.preferences().SetInt("result_gdpr", 1);
    engine.preferences().SetInt("CurrentLevel", level.catalogueIndex);
    platform::ads::AdNetwork::For(engine).SetAutoMode(true);
    if (!engine.LoadSceneNow("Main")) {
        result.problem = "the scene \"Main\" does not load";
        return result;
    }
    // The catalogue reaches only Bonus0; the other bonus templates are played in its place.
    if (game::LevelManager* catalogue = game::LevelManager::instance.get())
        catalogue->levels.at(static_cast<std::size_t>(level.catalogueIndex)) = level.name;

    bot::Autoplay bot(engine);
    // One crash settles the level: the loop below stops at the first one.
    bot.SetRestartOnCrash(false);
    // A negative start means the run has not begun.
    double runStart = -1.0;
    bool counted = false;
    while (engine.time().elapsed < kGiveUpAfter) {
        bot.Step();
        // Fetched anew on each pass and tested before use, since either may be null.
        const auto* game = game::GameController::instance.get();
        const auto* player = game::PlayerController::instance.get();
        if (game && game->levelBuilt() && !counted) {
            counted = true;
            CountObstacles(engine, result);
            if (game::PathGetter::instance && game::PathGetter::instance->mainPath)
                result.pathLength = game::PathGetter::instance->mainPath->length();
        }
        // Only the first pass with the game on sets the start, so the time before it is left out
        // of the race time.
        if (game && game->isGameOn && runStart < 0.0) runStart = engine.time().elapsed;
        // The first pass that sees this flag fixes the time: a start at 3.0 and a finish at 12.5
        // give 9.5. The loop then goes on, so gameTime also takes in what follows the finish line.
        if (player && player->isMoveToTarget && !result.won) {
            result.won = true;
            result.time = engine.time().elapsed - runStart;
        }
        if (bot.stats().levelsWon > 0 || bot.stats().crashes > 0) break;
        engine.Tick(static_cast<float>(kDt));
    }
    result.gameTime = engine.time().elapsed;
    // Won means the success screen's claim was reached, not only the finish line.
    result.won = result.won && bot.stats().levelsWon > 0;
    result.stops = bot.stats().stops;
    result.crash = bot.stats().lastCrashType;
    // A crash explains itself and leaves `problem` empty. Otherwise the last logged error is
    // given, and the time limit only when there was none.
    if (!result.won && result.crash.empty())
        result.problem = !lastError.empty() ? lastError : "no win within " + std::to_string(int(kGiveUpAfter)) + " s";
    engine::Log::SetSink(nullptr);
    return result;
}

}  // namespace

// Exits with 0 when every level was won, 1 when some were not, and 2 when the settings cannot be
// loaded or the report cannot be written.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> parsed = level_qa::ParseOptions(app::Arguments(argc, argv), error);
    if (!parsed) return app::Refuse(level_qa::kProgram, error);
    if (parsed->help) return app::PrintHelp(level_qa::HelpText());
    const Options& options = *parsed;
    auto settings = engine::Settings::Load(options.content / "settings.json", {}, &error);
    if (!settings) {
        std::fprintf(stderr, "level_qa: %s\n", error.c_str());
        return 2;
    }

    const std::vector<Level> levels = ShippedLevels();
    const auto start = std::chrono::steady_clock::now();
    const int workers = options.jobs > 0 ? options.jobs : level_qa::AvailableCores();
    // The first callback runs in a worker process, so nothing it changes in memory is seen here;
    // only the result it returns comes back. The second runs in this process, in the order the
    // levels finish.
    const auto played = level_qa::PlayInWorkers(
        levels.size(), workers,
        [&](std::size_t i) {
            level_qa::LevelResult result = PlayLevel(*settings, options, levels[i]);
            result.number = static_cast<int>(i + 1);
            return result;
        },
        [&](std::size_t finished, const level_qa::LevelResult& last) {
            // The last level is left to the call below, so the full bar and its newline are
            // printed once, even if a worker died and the count fell short.
            if (!options.quiet && finished < levels.size()) ShowProgress(finished, levels.size(), last.name);
        });
    if (!options.quiet) ShowProgress(levels.size(), levels.size(), "done");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<level_qa::LevelResult> results;
    double raceSeconds = 0.0;
    double gameSeconds = 0.0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A level without a result still gets a row, with its name, number and reason, so the
        // report keeps one entry per level.
        level_qa::LevelResult result = played[i].value_or(level_qa::LevelResult{});
        if (!played[i]) {
            result.name = levels[i].name;
            result.number = static_cast<int>(i + 1);
            result.problem = "its worker process ended before it was played";
        }
        raceSeconds += result.time;
        gameSeconds += result.gameTime;
        results.push_back(std::move(result));
    }

    // The report is written before the losses are listed, so a run with lost levels has one too.
    if (!level_qa::WriteReport(results, options.out, error)) {
        std::fprintf(stderr, "level_qa: %s\n", error.c_str());
        return 2;
    }
    int lost = 0;
    for (const auto& r : results) {
        if (r.won) continue;
        ++lost;
        std::printf("NOT WON %s: %s\n", r.name.c_str(),
                    r.problem.empty() ? ("crashed into " + r.crash).c_str() : r.problem.c_str());
    }
    // The factors divide game time by wall time: 1200 s of races in 10 s is 120x. The worker count
    // is capped at the number of levels, as the pool caps it.
    std::printf(
        "%zu levels, %d won, %d not won; in %.2f s on %d workers: %.0f s of races (%.0fx real time), "
        "%.0f s of game in all with menus and chests (%.0fx); report in %s\n",
        results.size(), static_cast<int>(results.size()) - lost, lost, wall,
        std::min<int>(workers, static_cast<int>(levels.size())), raceSeconds, raceSeconds / wall, gameSeconds,
        gameSeconds / wall, options.out.string().c_str());
    return lost == 0 ? 0 : 1;
}
