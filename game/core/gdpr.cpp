/*
 * Shows the consent question, stores the answer and leads on to the main scene. Start() composes
 * the text; yes and no both pass through Answer(), which writes two preferences and hides the
 * question before the matching panel opens. Closing loads the main scene and stores nothing
 * itself.
 */
#include "game/core/gdpr.h"

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "game/core/game_settings.h"

namespace game {

GK_REGISTER_COMPONENT(GDPR);

void GDPR::Describe(engine::TypeBuilder<GDPR>& type) {
    type.Field("mainPanel", &GDPR::mainPanel)
        .Field("yesPanel", &GDPR::yesPanel)
        .Field("noPanel", &GDPR::noPanel)
        .Field("mainText", &GDPR::mainText)
        .Field("mainString", &GDPR::mainString)
        .Method("onYesClick", &GDPR::onYesClick)
        .Method("onNoClick", &GDPR::onNoClick)
        .Method("onPLClick", &GDPR::onPLClick)
        .Method("onCloseClick", &GDPR::onCloseClick);
}

void GDPR::Start() {
    const engine::Settings& settings = engine().settings();
    const std::string message = mainString.empty() ? ConsentMessage(settings) : mainString;
    if (mainText) mainText->text = ApplicationTitle(settings) + message;
}

void GDPR::onYesClick() {
    Answer(1);
    if (yesPanel) yesPanel->SetActive(true);
}

void GDPR::onNoClick() {
    Answer(0);
    if (noPanel) noPanel->SetActive(true);
}

void GDPR::onPLClick() {
    const std::string link = PrivacyPolicyUrl(engine().settings());
    // With an empty link the click opens nothing.
    if (!link.empty()) engine().application().OpenURL(link);
}

void GDPR::onCloseClick() {
    const std::string mainScene = MainSceneName(engine().settings());
    if (!mainScene.empty()) engine().LoadScene(mainScene);
}

void GDPR::Answer(int consent) {
    engine::Preferences& prefs = engine().preferences();
    // Written for a no as well, so that a refusal also keeps the start-up scene from asking again.
    prefs.SetInt(kAnsweredKey, 1);
    prefs.SetInt(kConsentKey, consent);
    if (mainPanel) mainPanel->SetActive(false);
}

}  // namespace game
