// gravelkid in a web page (see README.md): the engine over the page's file system, the shared
// renderer on WebGL 2, one animation frame per engine frame.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/common/launch_options.h"
#include "app/web/progress_store.h"
#include "app/web/web_app.h"
#include "app/web/web_audio.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

constexpr const char* kContent = "/content";

EM_JS(int, BenchmarkFrames, (), { return Number(new URLSearchParams(location.search).get('frames')) | 0; });
EM_JS(void, OpenInNewTab, (const char* url), { Module.gk.openLink(UTF8ToString(url)); });
EM_JS(void, ShowFailure, (const char* text), { Module.gk.fail(UTF8ToString(text)); });

// Pages open http and https links only; the engine hands on market links too, which a browser cannot follow.
void OpenLink(const std::string& url) {
    if (url.starts_with("http://") || url.starts_with("https://")) OpenInNewTab(url.c_str());
    else engine::Log::Warning(std::string(engine::kRefusedLinkWarning) + " in a web page");
}

// The page lives until it is closed, and so do these.
std::unique_ptr<engine::Engine> gEngine;
std::unique_ptr<web::WebApp> gApp;

void Frame() { gApp->Frame(); }

}  // namespace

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
