// gravelkid in a web page (see README.md): the engine over the page's file system, the shared
// renderer on WebGL 2, one animation frame per engine frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/common/launch_options.h"
#include "app/web/progress_store.h"
#include "app/web/web_app.h"
#include "app/web/web_audio.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr const char* kContent = "/content";

EM_JS(int, BenchmarkFrames, (), { return Number(new URLSearchParams(location.search).get('frames')) | 0; });
EM_JS(void, OpenInNewTab, (const char* url), { Module.gk.openLink(UTF8ToString(url)); });
EM_JS(void, ShowFailure, (const char* text), { Module.gk.fail(UTF8ToString(text)); });

// Pages open http and https links only; the engine hands on market links too, which a browser cannot follow.
void OpenLink(const std::string& url) {
    if (url.starts_with("http://") || url.starts_with("https://"))
        OpenInNewTab(url.c_str());
    else
        engine::Log::Warning(std::string(engine::kRefusedLinkWarning) + " in a web page");
}

// The page lives until it is closed, and so do these.
std::unique_ptr<engine::Engine> gEngine;
std::unique_ptr<web::WebApp> gApp;

void Frame() { gApp->Frame(); }

}  // namespace

// For tests and the curious, from the page's console: where an interface object (by its path from
// the scene root) is drawn, in CSS pixels from the page's top-left, as JSON; "null" when it is not
// active or has no rectangle. Called as Module.gk.rectOf(path).
extern "C" EMSCRIPTEN_KEEPALIVE const char* gk_rect_of(const char* path) {
    static std::string answer;
    answer = "null";
    engine::GameObject* object = gEngine ? gEngine->FindByPath(path) : nullptr;
    const auto* rect = object && object->activeInHierarchy() ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return answer.c_str();
    const engine::Vector2 screen = gEngine->eventSystem().screenSize();
    const engine::Rect r = rect->ScreenRect(screen);
    const double density = emscripten_get_device_pixel_ratio();
    answer = nlohmann::json{{"x", r.x / density},
                            {"y", (screen.y - r.yMax()) / density},
                            {"width", r.width / density},
                            {"height", r.height / density}}
                 .dump();
    return answer.c_str();
}

int main() {
    app::PrintLogToStandardOutput();
    app::LaunchOptions options;
    options.content = kContent;
    options.prefs = std::string(web::ProgressStore::kFolder) + "/prefs.json";
    std::string error;
    auto config = app::MakeEngineConfig(options, error);
    if (!config) {
        ShowFailure(error.c_str());
        return 1;
    }
    try {
        gEngine = std::make_unique<engine::Engine>(std::move(*config));
        gApp = std::make_unique<web::WebApp>(*gEngine, BenchmarkFrames());
        gEngine->SetAudioBackend(std::make_unique<web::WebAudio>(kContent));
        gEngine->application().urlOpener = OpenLink;
        const std::string scene = gEngine->settings().GetString("startScene", "Loading");
        if (!gEngine->LoadSceneNow(scene)) {
            ShowFailure(("unknown scene \"" + scene + "\"").c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        ShowFailure(e.what());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
