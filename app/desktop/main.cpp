// gravelkid: the game in a window (see README.md).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/command_line.h"
#include "app/common/launch_options.h"
#include "app/common/unsaved_progress.h"
#include "app/desktop/app.h"
#include "app/desktop/mixer_audio.h"
#include "app/desktop/options.h"
#include "app/desktop/url_opener.h"
#include "engine/content/user_folder.h"
#include "engine/core/engine.h"
#include "platform/ads/ad_network.h"

namespace {

// One line on standard error, exit code 2.
int Refuse(const std::string& message) { return app::Refuse(desktop::kProgram, message); }

// The player's progress lives with the user's data, apart from the game's files; with no home
// folder at all, in the folder the game was started from rather than nowhere.
std::filesystem::path DefaultPrefsFile() {
    const std::filesystem::path folder = engine::UserFolderPath(engine::UserFolder::Data);
    return (folder.empty() ? std::filesystem::current_path() : folder) / "prefs.json";
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = desktop::ParseOptions(app::Arguments(argc, argv), error);
    if (!options) return Refuse(error);
    if (options->help) return app::PrintHelp(desktop::HelpText());

    if (options->prefs.empty()) options->prefs = DefaultPrefsFile();
    std::error_code ignored;
    std::filesystem::create_directories(options->prefs.parent_path(), ignored);
    auto config = app::MakeEngineConfig(*options, error);
    if (!config) return Refuse(error);
    app::PrintLogToStandardOutput();
    engine::Engine engine(std::move(*config));

    try {
        desktop::App app(engine, *options);
        if (auto audio = desktop::MixerAudio::Open(options->content)) engine.SetAudioBackend(std::move(audio));
        desktop::SystemUrlOpener opener;
        engine.application().urlOpener = [&opener](const std::string& url) { opener.Open(url); };
        platform::ads::AdNetwork::For(engine).SetAutoMode(options->autoplay);

        const std::string scene = engine.settings().GetString("startScene", "Loading");
        if (!engine.LoadSceneNow(scene)) return Refuse("unknown scene \"" + scene + "\"");
        const int code = app.Run();
        engine.application().urlOpener = nullptr;
        engine.SetAudioBackend(nullptr);
        return app::FinishWithProgressSaved(engine, desktop::kProgram, code);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravelkid: %s\n", e.what());
        return 1;
    }
}
