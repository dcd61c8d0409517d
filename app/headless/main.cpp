// gravelkid-headless: the game with no window, driven by a timed script or the bot (see README.md).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/bot/autoplay.h"
#include "app/common/command_line.h"
#include "app/common/unsaved_progress.h"
#include "app/headless/opened_links.h"
#include "app/headless/options.h"
#include "app/headless/player.h"
#include "app/headless/script.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "platform/ads/ad_network.h"

namespace {

// One line on standard error, exit code 2.
int Refuse(const std::string& message) { return app::Refuse(headless::kProgram, message); }

// An empty source means no script and succeeds with events untouched. On failure error holds one
// line, ready for Refuse.
bool ReadScript(const std::string& source, std::vector<headless::ScriptEvent>& events, std::string& error) {
    if (source.empty()) return true;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (source != "-") {
        file.open(source);
        if (!file) {
            error = "cannot read script " + source;
            return false;
        }
        in = &file;
    }
    std::optional<headless::ScriptError> problem;
    events = headless::ParseScript(*in, problem);
    if (problem)
        error = (problem->line > 0 ? "script line " + std::to_string(problem->line) : "script " + source) + ": " +
                problem->message;
    return !problem;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = headless::ParseOptions(app::Arguments(argc, argv), error);
    if (!options) return Refuse(error);
    if (options->help) return app::PrintHelp(headless::HelpText());

    std::vector<headless::ScriptEvent> events;
    if (!ReadScript(options->script, events, error)) return Refuse(error);

    auto config = app::MakeEngineConfig(*options, error);
    if (!config) return Refuse(error);
    // Set only when given, so that the file named in the settings stands otherwise.
    if (!options->events.empty()) config->settings.Set("analytics.eventsFile", options->events);
    app::PrintLogToStandardOutput();
    engine::Engine engine(std::move(*config));

    // The bot implies automatic ads, even with --ads manual.
    platform::ads::AdNetwork::For(engine).SetAutoMode(options->adsAuto || options->autoplay);

    std::string scene = options->scene.empty() ? engine.settings().GetString("startScene", "Loading") : options->scene;
    if (!engine.LoadSceneNow(scene)) return Refuse("unknown scene \"" + scene + "\"");

    headless::ScriptPlayer player(engine, std::move(events));
    std::ofstream record;
    if (!options->record.empty()) {
        record.open(options->record);
        if (!record) return Refuse("cannot write " + options->record);
    }
    std::optional<bot::Autoplay> bot;
    // record is declared before the bot, so the stream the bot points at outlives it. Without
    // --record the pointer is null.
    if (options->autoplay) bot.emplace(engine, record.is_open() ? &record : nullptr);
    int levelsFinished = 0;
    if (bot && options->levels > 0)
        bot->OnLevelFinished([&](const bot::LevelFinish& finish) {
            std::printf("Level %d finished: %.1f s, %d coins\n", finish.level, finish.seconds, finish.coins);
            // Flushed at once so that a program reading through a pipe sees each level as it ends.
            std::fflush(stdout);
            ++levelsFinished;
        });
    const auto dt = static_cast<float>(options->dt);
    const auto start = std::chrono::steady_clock::now();
    headless::OpenedLinks links(engine.application());
    // Within a frame the script acts first, then the bot, then the engine ticks. Opened links are
    // printed after each of these, so they appear close to what caused them.
    while (!engine.quitRequested() && !engine::IsDue(engine.time().elapsed, options->until)) {
        const bool applied = player.ApplyDue();
        links.PrintNew();
        // The player has already printed the reason, and links opened by events before the failing
        // one are out too.
        if (!applied) return 2;
        if (bot) bot->Step();
        links.PrintNew();
        // Checked again before the tick, so that a quit or the last wanted level does not run one
        // more frame.
        if (engine.quitRequested() || (options->levels > 0 && levelsFinished >= options->levels)) break;
        engine.Tick(dt);
        links.PrintNew();
        // Sleeping until start plus game time, not for dt, keeps small delays from adding up: at
        // 1.5 s of game time the wait ends 1.5 s after start, and a frame that is already late
        // does not wait.
        if (options->realtime)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(engine.time().elapsed));
    }
    return app::FinishWithProgressSaved(engine, headless::kProgram, 0);
}
