/*
 * Turns the launch options and the settings files into an engine configuration.
 * DeclareLaunchOptions binds the options to the caller's struct, and MakeEngineConfig then loads
 * the settings and settles the platform. It has to run after the parse, because the content folder
 * and whether a platform was given are known only then.
 */
#include "app/common/launch_options.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/common/command_line.h"
#include "engine/content/settings.h"
#include "engine/core/log.h"

namespace app {
namespace {

using PlatformNames = std::vector<std::pair<std::string, engine::RuntimePlatform>>;

// One table serves both the command line and the "platform" setting, so a name added here is
// accepted in both.
const PlatformNames& Platforms() {
    static const PlatformNames names = {{"android", engine::RuntimePlatform::Android},
                                        {"iphone", engine::RuntimePlatform::IPhonePlayer},
                                        {"other", engine::RuntimePlatform::Other}};
    return names;
}

}  // namespace

void DeclareLaunchOptions(CommandLine& line, LaunchOptions& options, const std::string& prefsDefault) {
    line.Path("--content", options.content, "DIR",
              "the content folder (default: the installed content, else the repository's)");
    line.Path("--prefs", options.prefs, "FILE",
              "the preference file, a JSON object of integers (default: " + prefsDefault + ")");
    // The platform value alone cannot tell a default from the same choice made by the user, so a
    // separate mark records that the option was given.
    line.Choice("--platform", options.platform, Platforms(),
                "the platform the game plays as (default: the \"platform\" setting)")
        .each([&options](const std::string&) { options.platformGiven = true; });
    line.Number("--seed", options.seed, "a whole number", "N", "the seed of the game's random numbers (default 1)");
}

std::optional<engine::RuntimePlatform> ParsePlatform(const std::string& name) {
    for (const auto& [known, platform] : Platforms())
        if (known == name) return platform;
    return std::nullopt;
}

std::optional<engine::EngineConfig> MakeEngineConfig(const LaunchOptions& options, std::string& error) {
    auto settings =
        engine::Settings::Load(options.content / "settings.json", engine::DefaultUserSettingsFile(), &error);
    if (!settings) return std::nullopt;
    engine::EngineConfig config{.contentDir = options.content,
                                .prefsFile = options.prefs,
                                .seed = options.seed,
                                .platform = options.platform,
                                .settings = std::move(*settings)};
    // The command line wins over the setting. A missing setting reads as "other", while a name not
    // in the table leaves options.platform in force.
    if (!options.platformGiven)
        if (auto named = ParsePlatform(config.settings.GetString("platform", "other"))) config.platform = *named;
    return config;
}

void PrintLogToStandardOutput() {
    engine::Log::SetSink([](const engine::LogLine& line) {
        std::printf("%s\n", line.text.c_str());
        // Standard output is usually block buffered when it goes to a pipe or file; flushing lets
        // a reader see each line at once.
        std::fflush(stdout);
    });
}

}  // namespace app
