/*
 * Run paces the loop and Frame does one frame's work in a fixed order: events, screen size,
 * overlay, bot, tick, draw, screenshots, swap. Done is asked before each frame and reads what
 * earlier ones left behind: the engine's quit flag, failed_, the shots taken and the frames timed.
 * Run returns 1 only when a screenshot could not be written.
 */
#include "app/desktop/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/desktop/screenshot.h"
#include "app/desktop/ttf_rasteriser.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kDefaultFrameRate = 60;
// A frame longer than this (a stall, a debugger) is ticked as this long, so nothing jumps through walls.
constexpr float kLongestTick = 0.1f;

}  // namespace

// The engine and the options are held by reference and must outlive the App. input_ keeps
// references to window_ and overlay_, so both are declared ahead of it.
App::App(engine::Engine& engine, const Options& options)
    : engine_(engine),
      options_(options),
      window_(engine.settings().GetString("applicationTitle", "gravelkid"), options.windowWidth, options.windowHeight),
      renderer_(engine.resources().contentDir(), std::make_unique<TtfRasteriser>(kFont)),
      overlay_(engine),
      input_(engine, window_, overlay_) {
    if (options.autoplay) bot_.emplace(engine);
}

int App::Run() {
    const std::string mainScene = engine_.settings().GetString("mainScene", "Main");
    auto last = Clock::now();
    float dt = 1.0f / kDefaultFrameRate;
    while (!Done()) {
        const auto start = Clock::now();
        Frame(dt);
        // Times a frame's work without the sleep below, and only in the main scene, so loading
        // frames do not count towards --frames.
        if (options_.frames > 0 && engine_.activeSceneName() == mainScene)
            frameTimes_.Add(std::chrono::duration<double>(Clock::now() - start).count());

        const int rate =
            engine_.application().targetFrameRate > 0 ? engine_.application().targetFrameRate : kDefaultFrameRate;
        // A frame that overran its slot, say 25 ms at 60 a second, finds this moment past and the
        // next one starts at once.
        std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / rate));
        const auto now = Clock::now();
        dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestTick);
        last = now;
    }
    if (options_.frames > 0) std::printf("%s\n", frameTimes_.Summary().c_str());
    if (!engine_.quitRequested()) engine_.Quit();
    return failed_ ? 1 : 0;
}

bool App::Done() const {
    if (engine_.quitRequested() || failed_) return true;
    if (!options_.shots.empty() && shotsTaken_ == options_.shots.size()) return true;
    return options_.frames > 0 && frameTimes_.count() >= static_cast<size_t>(options_.frames);
}

void App::Frame(float dt) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_.Handle(event);
    // A quit among the events ends the frame here, so the engine is not ticked after it.
    if (engine_.quitRequested()) return;
    const engine::Vector2 size = window_.drawableSize();
    engine_.eventSystem().SetScreenSize(size);
    overlay_.Update();
    if (bot_) bot_->Step();
    engine_.Tick(dt);
    if (!renderer_.Draw(engine_, overlay_, size)) return;  // the window keeps the last picture
    // Must come before the swap, which leaves the back buffer's contents undefined.
    if (!TakeDueShots(size)) failed_ = true;
    window_.Swap();
}

bool App::TakeDueShots(engine::Vector2 size) {
    // Shots are taken in list order: with times 5 and 2, the second waits for the first and both
    // save the same frame.
    while (shotsTaken_ < options_.shots.size() &&
           engine::IsDue(engine_.time().elapsed, options_.shots[shotsTaken_].at)) {
        const Shot& shot = options_.shots[shotsTaken_++];
        std::string error;
        if (!SaveScreenshot(shot.file, static_cast<int>(size.x), static_cast<int>(size.y), error)) {
            engine::Log::Error("Screenshot: " + error);
            return false;
        }
        engine::Log::Info("Screenshot " + shot.file.string() + " at " + std::to_string(engine_.time().elapsed) + " s");
    }
    return true;
}

}  // namespace desktop
