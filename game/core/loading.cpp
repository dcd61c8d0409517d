/*
 * Picks the first scene to load by whether the consent question has been answered.
 */
#include "game/core/loading.h"

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "game/core/game_settings.h"
#include "game/core/gdpr.h"

namespace game {

GK_REGISTER_COMPONENT(loading);

void loading::Describe(engine::TypeBuilder<loading>&) {}

void loading::Start() {
    // The default 0 makes a store without the key count as unanswered; a yes and a no both store
    // 1.
    if (engine().preferences().GetInt(GDPR::kAnsweredKey, 0) == 0) {
        engine().LoadScene(GDPR::kSceneName);
        return;
    }
    const std::string mainScene = MainSceneName(engine().settings());
    if (!mainScene.empty()) engine().LoadScene(mainScene);
}

}  // namespace game
