/*
 * Runs the continue offer by counting a timer down in Update, which also drains the fill image.
 * Time running out, the decline button and the video button all end in ClosePanel, which shows the
 * restart button that Start hid and destroys the panel's object.
 */
#include "game/ui/continue_panel.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_controller.h"

namespace game {

GK_REGISTER_COMPONENT(ContinuePanel);

void ContinuePanel::Describe(engine::TypeBuilder<ContinuePanel>& type) {
    type.Field("fill", &ContinuePanel::fill)
        .Field("noButton", &ContinuePanel::noButton)
        .Field("restartButton", &ContinuePanel::restartButton)
        .Method("ClosePanel", &ContinuePanel::ClosePanel)
        .Method("OnPressWatchAdButton", &ContinuePanel::OnPressWatchAdButton);
}

void ContinuePanel::Start() {
    if (fill) fill->SetFillAmount(1.0f);
    if (noButton) noButton->SetActive(false);
    if (restartButton) restartButton->SetActive(false);
}

void ContinuePanel::Update() {
    // Reached the frame after the timer runs out: 0.01 left minus a 0.02 s frame gives -0.01, and
    // the next Update closes.
    if (timer <= 0.0f) {
        ClosePanel();
    } else if (timer <= kDeclineShownAt && !buttonEnabled) {
        // The frame that reveals the decline button does not count down.
        buttonEnabled = true;
        if (noButton) noButton->SetActive(true);
    } else {
        timer -= engine().time().deltaTime;
        if (fill) fill->SetFillAmount(timer / kOfferSeconds);
    }
}

void ContinuePanel::ClosePanel() {
    if (AdManager::instance) AdManager::instance->ShowInterstitial();
    if (restartButton) restartButton->SetActive(true);
    engine().Destroy(gameObject());
}

void ContinuePanel::OnPressWatchAdButton() {
    // Comes before ClosePanel, which destroys the object this runs on.
    if (UIController::instance) UIController::instance->ContinueGame();
    ClosePanel();
}

}  // namespace game
