#pragma once
// The web game's frame loop, one frame per animation frame of the browser: it fits the canvas to
// the page at the screen's pixel density, hands the finger and the typing over, ticks the engine
// with the real frame time, draws through the shared renderer, writes changed progress to the
// browser, and shows each analytics event in the console. While the page is hidden nothing ticks.

#include <emscripten/html5.h>

#include <cstddef>

#include "app/common/frame_times.h"
#include "app/render/ad_overlay.h"
#include "app/render/renderer.h"
#include "app/web/finger.h"
#include "app/web/page_life.h"
#include "app/web/progress_store.h"
#include "app/web/text_box.h"

namespace engine {
class Engine;
}

namespace web {

class WebApp {
public:
    static constexpr const char* kCanvas = "#canvas";

    // `benchmarkFrames` above 0: times that many frames of the main scene and logs the summary.
    // Throws when the page gets no WebGL 2 context.
    WebApp(engine::Engine& engine, int benchmarkFrames);

    void Frame();

private:
    [[nodiscard]] engine::Vector2 FitCanvas() const;
    void ShowAnalytics();
    void TimeFrame(double frameStart);
    void ReportStatus() const;

    engine::Engine& engine_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;  // before the renderer, which needs it current
    render::Renderer renderer_;
    render::AdOverlay overlay_;
    TextBox textBox_;
    Finger finger_;
    ProgressStore progress_;
    PageLife life_;
    app::FrameTimes frameTimes_;
    int benchmarkFrames_;
    std::size_t eventsShown_ = 0;
    double lastFrame_ = 0.0;
    bool drawn_ = false;
};

}  // namespace web
