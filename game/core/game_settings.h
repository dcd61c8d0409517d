#pragma once
// The settings the game core reads (content/settings.json, handed to the engine by the app).
// A missing one gives an empty text and an error line naming its key.

#include <string>

#include "engine/content/settings.h"

namespace game {

[[nodiscard]] std::string MainSceneName(const engine::Settings& settings);
[[nodiscard]] std::string ApplicationTitle(const engine::Settings& settings);
[[nodiscard]] std::string ConsentMessage(const engine::Settings& settings);
[[nodiscard]] std::string PrivacyPolicyUrl(const engine::Settings& settings);

}  // namespace game
