/*
 * Runs the rating prompt from pop-in to removal. A press of the rate button either opens the
 * store, turns the panel into a feedback form or mails that form, depending on the button's
 * caption and the star fill. Store and mail both end in Disappear, which removes the object once
 * its closing animation is done. Animation callbacks hold a Ref to the panel and test it, since
 * the panel may be gone by then.
 */
#include "game/services/rate_us_panel.h"

#include "engine/content/field_codec.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/ui/pop_animation.h"
#include "game/ui/ui_controller.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

constexpr float kStarsFillDuration = 0.3f;
constexpr int kStarsFillLegs = 3;  // full, back, full

// An unset reference is skipped, so a scene may leave the object out.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

GK_REGISTER_COMPONENT(RateUsPanel);

void RateUsPanel::Describe(engine::TypeBuilder<RateUsPanel>& type) {
    type.Field("infoPanelTemplate", &RateUsPanel::infoPanelTemplate)
        .Field("stars", &RateUsPanel::stars)
        .Field("inputArea", &RateUsPanel::inputArea)
        .Field("inputField", &RateUsPanel::inputField)
        .Field("rateText", &RateUsPanel::rateText)
        .Field("inputText", &RateUsPanel::inputText)
        .Field("slider", &RateUsPanel::slider)
        .Field("isOpenReasonPanel", &RateUsPanel::isOpenReasonPanel)
        .Method("OnClickRateButton", &RateUsPanel::OnClickRateButton)
        .Method("OnClickRemindMeLaterButton", &RateUsPanel::OnClickRemindMeLaterButton)
        .Method("Appear", &RateUsPanel::Appear)
        .Method("Disappear", &RateUsPanel::Disappear);
}

void RateUsPanel::Awake() {
    rect = engine::RefTo(GetComponent<engine::RectTransform>());
    // Zero scale keeps the panel unseen until Appear pops it in.
    transform().SetLocalScale(engine::Vector3{0.0f});
}

void RateUsPanel::Start() { Appear(); }

void RateUsPanel::Update() {
    if (isOpenReasonPanel && inputField && inputText) inputText->text = inputField->text();
}

// The caption doubles as state, so changing or translating the button's text elsewhere would break
// the step from form to mail. Without rateText the form never counts as open.
bool RateUsPanel::IsFormOpen() const { return rateText && rateText->text == kSendCaption; }

void RateUsPanel::OnClickRateButton() {
    // This test comes first because the low fill remains after the form opens: at 0.4 a second
    // press would otherwise ask again and never mail. On the first press 0.6 or more goes to the
    // store; a missing slider or fill leads to the form.
    if (IsFormOpen()) {
        PostEmail();
    } else if (slider && slider->fill && slider->fill->fillAmount() >= kStoreRating) {
        RedirectStore();
    } else {
        isOpenReasonPanel = true;
        AskForWhy();
    }
    if (DataManager* data = DataManager::instance.get()) {
        // Runs after whichever branch was taken, so opening the form and then sending it credits
        // 2500 each time.
        data->IncreaseMoney(kRatingReward);
        data->SetRatedLevel();
    }
}

void RateUsPanel::OnClickRemindMeLaterButton() { Disappear(); }

void RateUsPanel::Appear() {
    if (!rect) return;
    // When the animation ends the stars are left full, so a rating the player never touches counts
    // as 1.0.
    PopIn(rect->transform(), [self = engine::RefTo(this)] {
        if (!self || !self->slider || !self->slider->fill) return;
        platform::tween::FillAmountTo(self->engine(), *self->slider->fill, 1.0f, kStarsFillDuration)
            .SetLoops(kStarsFillLegs, platform::tween::LoopType::Yoyo);
    });
}

void RateUsPanel::Disappear() {
    if (!rect) return;
    PopOut(rect->transform(), [self = engine::RefTo(this)] {
        if (!self) return;
        engine::Transform* parent = self->transform().parent();
        // The info panel becomes a sibling, not a child, so it outlives the Destroy below. It
        // takes the parent's position and rotation, or the panel's own when there is no parent.
        if (self->IsFormOpen() && self->infoPanelTemplate) {
            const engine::Transform& at = parent ? *parent : self->transform();
            self->engine().Instantiate(*self->infoPanelTemplate, at.position(), at.rotation(), parent);
        }
        self->engine().Destroy(self->gameObject());
    });
}

void RateUsPanel::RedirectStore() {
    if (DataManager::instance) DataManager::instance->SetRatedGame();
    if (UIController::instance) UIController::instance->RateUs();
    Disappear();
}

void RateUsPanel::AskForWhy() {
    SetActive(inputArea, true);
    SetActive(stars, false);
    // From here on IsFormOpen is true and the next press mails the text.
    if (rateText) rateText->text = kSendCaption;
}

void RateUsPanel::PostEmail() {
    const engine::Settings& settings = engine().settings();
    const std::string mailbox = settings.GetString(kFeedbackAddressSetting);
    const platform::mail::MailMessage message{mailbox, mailbox, kFeedbackSubject, inputText ? inputText->text : ""};
    platform::mail::SmtpSettings server = platform::mail::SmtpSettings::FromSettings(settings);
    server.userName = mailbox;
    // A failure can surface in two ways: thrown here by the call, or reported later to
    // CompletedMailSend. Neither stops the panel from closing.
    try {
        platform::mail::SmtpClient::For(engine()).SendAsync(server, message, kMailToken,
                                                            &RateUsPanel::CompletedMailSend);
    } catch (const platform::mail::SmtpException& e) {
        engine::Log::Error(std::string("Exception: ") + e.what());
    }
    Disappear();
}

void RateUsPanel::CompletedMailSend(const platform::mail::SmtpClient& /*sender*/,
                                    const platform::mail::SendCompleted& e) {
    if (e.accepted())
        engine::Log::Info("Mail sent");
    else
        engine::Log::Warning("Mail not sent: " + *e.error);
}

}  // namespace game
