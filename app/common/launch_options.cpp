#include "app/common/launch_options.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/content/settings.h"

namespace app {

OptionRead ReadLaunchOption(ArgumentCursor& cursor, LaunchOptions& options) {
    const std::string flag = cursor.flag();
    if (flag == "--seed") return cursor.Number(options.seed, "a whole number") ? OptionRead::Taken : OptionRead::Bad;
    if (flag != "--content" && flag != "--prefs" && flag != "--platform") return OptionRead::NotMine;
    const std::string* value = cursor.Value();
    if (!value) return OptionRead::Bad;
    if (flag == "--content") options.content = *value;
    if (flag == "--prefs") options.prefs = *value;
    if (flag == "--platform") {
        const auto platform = ParsePlatform(*value);
        if (!platform) {
            (void)cursor.Bad(*value, "android, iphone or other");
            return OptionRead::Bad;
        }
        options.platform = *platform;
        options.platformGiven = true;
    }
    return OptionRead::Taken;
}

std::optional<engine::RuntimePlatform> ParsePlatform(const std::string& name) {
    if (name == "android") return engine::RuntimePlatform::Android;
    if (name == "iphone") return engine::RuntimePlatform::IPhonePlayer;
    if (name == "other") return engine::RuntimePlatform::Other;
    return std::nullopt;
}

std::optional<engine::EngineConfig> MakeEngineConfig(const LaunchOptions& options, std::string& error) {
    auto settings = engine::Settings::Load(options.content / "settings.json", engine::DefaultUserSettingsFile(), &error);
    if (!settings) return std::nullopt;
    engine::EngineConfig config{.contentDir = options.content,
                                .prefsFile = options.prefs,
                                .seed = options.seed,
                                .platform = options.platform,
                                .settings = std::move(*settings)};
    if (!options.platformGiven)
        if (auto named = ParsePlatform(config.settings.GetString("platform", "other"))) config.platform = *named;
    return config;
}

void PrintLogToStandardOutput() {
    engine::Log::SetSink([](const engine::LogLine& line) {
        std::printf("%s\n", line.text.c_str());
        std::fflush(stdout);
    });
}

}  // namespace app
