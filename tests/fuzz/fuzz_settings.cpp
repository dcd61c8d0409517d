// Settings reader: bytes as the player's own settings file over the shipped one (or, when the
// first byte is '!', as the shipped file itself), then read through every kind of getter.
#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/content/settings.h"
#include "engine/core/log.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool asContentFile = bytes.starts_with('!');
    if (asContentFile) bytes.remove_prefix(1);
    const std::filesystem::path file = fuzz::ScratchFolder() / "settings.json";
    fuzz::WriteFile(file, bytes);

    engine::LogCapture quiet;
    const std::filesystem::path shipped = GK_SOURCE_DIR "/content/settings.json";
    std::string error;
    const std::optional<engine::Settings> settings =
        asContentFile ? engine::Settings::Load(file, {}, &error) : engine::Settings::Load(shipped, file, &error);
    if (!settings) {
        if (error.empty()) fuzz::Fail("a refused settings file gave no reason");
        return 0;
    }
    for (const char* key : {"mainScene", "ads.loadDelay", "ads.interstitialDelay", "mail.smtpHost", "secrets", ""}) {
        (void)settings->GetString(key);
        (void)settings->GetNumber(key, 0.0);
        (void)settings->GetBool(key, false);
        const double seconds = settings->GetSeconds(key, 1.0);
        if (!std::isfinite(seconds) || seconds < 0.0) fuzz::Fail("GetSeconds gave no duration");
    }
    (void)settings->Secret("smtp_password");
    return 0;
}
