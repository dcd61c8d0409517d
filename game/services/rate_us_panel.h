#pragma once
// The rating prompt, created by the interface at the start of a rating level. It pops in and
// animates the stars full; the rate button sends a good rating to the store page and turns a
// low one into a feedback form, whose text the button then mails to the feedback mailbox. Every
// press of the rate button credits coins and remembers the level; remind me later just closes.
// After the form, the closing panel leaves the info panel behind.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/services/slider_listener.h"
#include "platform/mail/smtp_client.h"

namespace engine {
class Prefab;
}

namespace game {

class RateUsPanel : public engine::Component {
public:
    static constexpr int32_t kRatingReward = 2500;
    // The share of the star row from which a rating goes to the store.
    static constexpr float kStoreRating = 0.6f;
    static constexpr const char* kSendCaption = "Send Us";
    static constexpr const char* kFeedbackSubject = "User Feedback";
    static constexpr const char* kMailToken = "Request Email";
    // Sender, recipient and login of the feedback mail; the server's settings are
    // platform::mail::SmtpSettings::FromSettings's.
    static constexpr const char* kFeedbackAddressSetting = "mail.feedbackAddress";

    engine::Ref<engine::RectTransform> rect;
    std::shared_ptr<const engine::Prefab> infoPanelTemplate;
    engine::Ref<engine::GameObject> stars;
    engine::Ref<engine::GameObject> inputArea;
    engine::Ref<engine::InputField> inputField;
    // The rate button's caption, and the record of which step the panel is in.
    engine::Ref<engine::Text> rateText;
    // The form's text, mirrored every frame while the form is open: the body of the mail.
    engine::Ref<engine::Text> inputText;
    engine::Ref<SliderListener> slider;
    bool isOpenReasonPanel = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to the buttons.
    void OnClickRateButton();
    void OnClickRemindMeLaterButton();

    void Appear();
    void Disappear();
    void RedirectStore();
    void AskForWhy();
    void PostEmail();
    // The mail's completion; it may come after the panel is gone, so it only logs.
    static void CompletedMailSend(const platform::mail::SmtpClient& sender, const platform::mail::SendCompleted& e);

    static void Describe(engine::TypeBuilder<RateUsPanel>& type);

private:
    [[nodiscard]] bool IsFormOpen() const;
};

}  // namespace game
