// Preference store: bytes as the preference file are loaded (or kept aside), changed, committed
// and read back, which must give exactly what the store held.
#include <filesystem>
#include <string_view>

#include "engine/content/preferences.h"
#include "engine/core/log.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = fuzz::ScratchFolder() / "preferences";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.json";
    fuzz::WriteFile(file, bytes);

    engine::LogCapture quiet;
    engine::Preferences prefs(file);
    // Changes that depend on the input: the first key goes, a key named after the input's
    // start gets its length, and the count of keys is stored.
    if (!prefs.values().empty()) prefs.DeleteKey(prefs.values().begin()->first);
    prefs.SetInt(std::string(bytes.substr(0, 16)), static_cast<int32_t>(size));
    prefs.SetInt("count", static_cast<int32_t>(prefs.values().size()));
    if (!prefs.Commit()) {
        // Only a key that cannot be written as JSON (not UTF-8) may fail a commit here.
        if (prefs.failure().find("UTF-8") == std::string::npos) fuzz::Fail("commit failed: " + prefs.failure());
        return 0;
    }
    const engine::Preferences reread(file);
    if (reread.values() != prefs.values()) fuzz::Fail("the committed file reads back different values");
    return 0;
}
