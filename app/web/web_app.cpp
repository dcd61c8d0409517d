#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <variant>

#include "app/render/stb_rasteriser.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "platform/analytics/analytics_platform.h"

namespace web {
namespace {

constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";
// A frame longer than this (a stall, a tab in the background) is ticked as this long.
constexpr double kLongestTick = 0.1;

EM_JS(void, ReportFirstFrame, (), { Module.gk.firstFrame(); });
EM_JS(void, PublishStatus, (const char* json), { Module.gk.status = JSON.parse(UTF8ToString(json)); });
EM_JS(void, ConsoleLog, (const char* line), { console.log(UTF8ToString(line)); });

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE MakeCurrentContext(const char* canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;  // as on the desktop; and a phone's pixels are small
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        throw std::runtime_error("this browser gives the page no WebGL 2");
    return context;
}

}  // namespace

WebApp::WebApp(engine::Engine& engine, int benchmarkFrames)
    : engine_(engine),
      context_(MakeCurrentContext(kCanvas)),
      renderer_(engine.resources().contentDir(), std::make_unique<render::StbRasteriser>(kFont)),
      overlay_(engine),
      textBox_(engine),
      finger_(engine, overlay_, textBox_, kCanvas),
      progress_(engine.preferences()),
      life_(engine, progress_),
      benchmarkFrames_(benchmarkFrames),
      lastFrame_(emscripten_get_now()) {}

void WebApp::Frame() {
    const double start = emscripten_get_now();
    const double dt = std::min((start - lastFrame_) / 1000.0, kLongestTick);
    lastFrame_ = start;
    if (life_.paused() || engine_.quitRequested()) {
        ReportStatus();
        return;
    }

    const engine::Vector2 size = FitCanvas();
    engine_.eventSystem().SetScreenSize(size);
    overlay_.Update();
    textBox_.Update();
    engine_.Tick(static_cast<float>(dt));
    // Right after a scene load nothing is drawn: the canvas keeps the last picture.
    static_cast<void>(renderer_.Draw(engine_, overlay_, size));
    progress_.Update();
    ShowAnalytics();
    TimeFrame(start);
    ReportStatus();
}

engine::Vector2 WebApp::FitCanvas() const {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double density = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * density)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * density)));
    int current[2] = {0, 0};
    emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
    if (current[0] != width || current[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// One console line per event, the same JSON line the headless player writes to its events file.
void WebApp::ShowAnalytics() {
    const auto& events = platform::analytics::AnalyticsPlatform::For(engine_).events();
    for (; eventsShown_ < events.size(); ++eventsShown_) {
        const auto& event = events[eventsShown_];
        nlohmann::json line{{"event", event.name}, {"parameter", event.parameterName}};
        std::visit([&line](const auto& value) { line["value"] = value; }, event.value);
        ConsoleLog(("Analytics " + line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)).c_str());
    }
}

// The page learns of the first drawn frame; a benchmark times the frames of the main scene.
void WebApp::TimeFrame(double frameStart) {
    if (!drawn_) ReportFirstFrame();
    drawn_ = true;
    const std::string mainScene = engine_.settings().GetString("mainScene", "Main");
    if (benchmarkFrames_ > 0 && engine_.activeSceneName() == mainScene) {
        frameTimes_.Add((emscripten_get_now() - frameStart) / 1000.0);
        if (frameTimes_.count() == static_cast<std::size_t>(benchmarkFrames_)) engine::Log::Info(frameTimes_.Summary());
    }
}

// What a test reads of the game: its clock, its scene, whether it is paused, where the main camera stands.
void WebApp::ReportStatus() const {
    nlohmann::json status{{"time", engine_.time().elapsed},
                          {"frame", engine_.time().frameCount},
                          {"scene", engine_.activeSceneName()},
                          {"paused", life_.paused()}};
    if (const engine::Camera* camera = engine::MainCamera(engine_)) {
        const engine::Vector3 eye = camera->transform().position();
        status["camera"] = {eye.x, eye.y, eye.z};
    }
    PublishStatus(status.dump().c_str());
}

}  // namespace web
