/*
 * Fetches the game's text settings through one helper, so that an unset key is handled alike for
 * each.
 */
#include "game/core/game_settings.h"

#include "engine/core/log.h"

namespace game {
namespace {

// Has() separates an unset key from one set to an empty text: callers get an empty string for
// both, but only the first is logged.
std::string Required(const engine::Settings& settings, const char* key) {
    if (!settings.Has(key)) {
        engine::Log::Error(std::string("Settings: \"") + key + "\" is not set");
        return {};
    }
    return settings.GetString(key);
}

}  // namespace

std::string MainSceneName(const engine::Settings& settings) { return Required(settings, "mainScene"); }

std::string ApplicationTitle(const engine::Settings& settings) { return Required(settings, "applicationTitle"); }

std::string ConsentMessage(const engine::Settings& settings) { return Required(settings, "consentMessage"); }

std::string PrivacyPolicyUrl(const engine::Settings& settings) { return Required(settings, "privacyPolicyUrl"); }

}  // namespace game
