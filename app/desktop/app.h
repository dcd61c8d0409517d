#pragma once
// The desktop game's main loop over a ready engine: each frame it takes the window's events,
// ticks the engine with the real frame time (the engine's fixed step stays its own), draws the
// world, the interface and any ad, and keeps the application's target frame rate. It also takes
// the screenshots and runs the frame-time benchmark the options ask for.

#include <memory>
#include <optional>

#include "app/bot/autoplay.h"
#include "app/common/frame_times.h"
#include "app/desktop/input_router.h"
#include "app/desktop/options.h"
#include "app/desktop/window.h"
#include "app/render/ad_overlay.h"
#include "app/render/renderer.h"

namespace engine {
class Engine;
}

namespace desktop {

class App {
public:
    // Opens the window; throws when there is no display or no OpenGL 3.3.
    App(engine::Engine& engine, const Options& options);

    // Plays until the window closes, the game quits or the options' work is done; the exit code.
    int Run();

private:
    void Frame(float dt);
    // False after an error; true also when nothing was due.
    bool TakeDueShots(engine::Vector2 size);
    [[nodiscard]] bool Done() const;

    engine::Engine& engine_;
    const Options& options_;
    Window window_;
    render::Renderer renderer_;
    render::AdOverlay overlay_;
    InputRouter input_;
    std::optional<bot::Autoplay> bot_;
    app::FrameTimes frameTimes_;
    size_t shotsTaken_ = 0;
    bool failed_ = false;
};

}  // namespace desktop
