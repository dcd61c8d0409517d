#pragma once
// The consent screen: asks once whether the player agrees to the use of his data, keeps the
// answer for the advertising SDK and then goes on to the main scene.

#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace game {

class GDPR : public engine::Component {
public:
    static constexpr const char* kSceneName = "GDPR";
    // 1 once either answer was given; read by the start-up scene.
    static constexpr const char* kAnsweredKey = "result_gdpr";
    // 1 yes, 0 no.
    static constexpr const char* kConsentKey = "result_gdpr_sdk";

    engine::Ref<engine::GameObject> mainPanel;  // the question
    engine::Ref<engine::GameObject> yesPanel;   // the thanks after yes
    engine::Ref<engine::GameObject> noPanel;    // the notice after no
    engine::Ref<engine::Text> mainText;
    // Follows the application's title in the question; the "consentMessage" setting when the
    // scene leaves it empty.
    std::string mainString;

    void Start() override;

    // Bound to the screen's yes, no, privacy policy and close buttons.
    void onYesClick();
    void onNoClick();
    void onPLClick();
    void onCloseClick();

    static void Describe(engine::TypeBuilder<GDPR>& type);

private:
    void Answer(int consent);
};

}  // namespace game
