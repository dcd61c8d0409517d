/*
 * Drives the scene's panels and labels from DataManager's values and turns finished videos into
 * rewards. Start fills the labels and toggles, and FixedUpdate redraws the labels when money or
 * level differ from the values last shown. A run ends in GameOver or Success, which choose the
 * offers to show. An offer's button starts a video and a WaitForRewarded routine, which polls
 * AdManager's deservedReward flag, grants the reward and clears the flag. Level progress is stored
 * before Restart reloads the scene, since the reloaded scene reads it again from DataManager.
 */
#include "game/ui/ui_controller.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/analytic_event_handler.h"
#include "game/services/analytics_manager.h"
#include "game/ui/reward_box.h"
#include "platform/haptics/haptics.h"

namespace game {
namespace {

// Stored levels that ask for a rating (shown levels 7, 16, 50, 75 and 100).
constexpr std::array<int32_t, 5> kRatingLevels{6, 15, 49, 74, 99};
constexpr int32_t kRewardPerLevel = 15;
constexpr int32_t kBaseReward = 50;
constexpr int32_t kClaimMultiplier = 3;
// The dance offer replaces the multiplied claim every fifth shown level while dances remain.
constexpr int32_t kDanceOfferEvery = 5;
constexpr int32_t kLastOfferedDanceLimit = 7;
constexpr float kSuccessPanelDelay = 2.0f;
constexpr const char* kAndroidStorePage = "market://details?id=com.quillfen.gravelkid";
constexpr const char* kIosStorePageSetting = "iosStoreUrl";
constexpr const char* kNewDanceShownKey = "new_dance_shown";

// On a rating level the player has not rated from, nor pressed the rate button on.
[[nodiscard]] bool IsRatingDue(const DataManager& data) {
    // The list holds stored, 0-based levels, so a stored level of 6 matches while the player sees
    // level 7.
    const bool ratingLevel = std::find(kRatingLevels.begin(), kRatingLevels.end(), data.level) != kRatingLevels.end();
    return ratingLevel && !data.ratedGame && data.level != data.tempRatedLevel;
}

void ShowSprite(const engine::Ref<engine::GameObject>& button, bool on, const std::shared_ptr<engine::Sprite>& onSprite,
                const std::shared_ptr<engine::Sprite>& offSprite) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = on ? onSprite : offSprite;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

[[nodiscard]] bool IsAvailableRewarded() { return AdManager::instance && AdManager::instance->IsAvailableRewarded(); }

void ShowRewarded() {
    if (AdManager::instance) AdManager::instance->ShowRewarded();
}

void ShowInterstitial() {
    if (AdManager::instance) AdManager::instance->ShowInterstitial();
}

}  // namespace

engine::Ref<UIController> UIController::instance;

GK_REGISTER_COMPONENT(UIController);

void UIController::Describe(engine::TypeBuilder<UIController>& type) {
    type.Field("menuMoneyText", &UIController::menuMoneyText)
        .Field("levelText", &UIController::levelText)
        .Field("successPanelRewardText", &UIController::successPanelRewardText)
        .Field("soundFXButton", &UIController::soundFXButton)
        .Field("soundMusicButton", &UIController::soundMusicButton)
        .Field("vibrationButton", &UIController::vibrationButton)
        .Field("settingsPanel", &UIController::settingsPanel)
        .Field("successPanel", &UIController::successPanel)
        .Field("gameOverPanel", &UIController::gameOverPanel)
        .Field("rateUsPanel", &UIController::rateUsPanel)
        .Field("getDancePanel", &UIController::getDancePanel)
        .Field("getDanceButton", &UIController::getDanceButton)
        .Field("fiveXClaimButton", &UIController::fiveXClaimButton)
        .Field("rewardBoxPanel", &UIController::rewardBoxPanel)
        .Field("continuePanel", &UIController::continuePanel)
        .Field("levelBar", &UIController::levelBar)
        .Field("soundFX_on", &UIController::soundFX_on)
        .Field("soundFX_off", &UIController::soundFX_off)
        .Field("soundMusic_on", &UIController::soundMusic_on)
        .Field("soundMusic_off", &UIController::soundMusic_off)
        .Field("vibration_on", &UIController::vibration_on)
        .Field("vibration_off", &UIController::vibration_off)
        .Method("SetMoney", &UIController::SetMoney)
        .Method("ContinueGame", &UIController::ContinueGame)
        .Method("Restart", &UIController::Restart)
        .Method("RateUs", &UIController::RateUs)
        .Method("Settings", &UIController::Settings)
        .Method("SetSoundFX", &UIController::SetSoundFX)
        .Method("SetSoundMusic", &UIController::SetSoundMusic)
        .Method("SetVibration", &UIController::SetVibration)
        .Method("ClaimMoney", &UIController::ClaimMoney)
        .Method("ClaimFiveTime", &UIController::ClaimFiveTime)
        .Method("OnPressGetNewDance", &UIController::OnPressGetNewDance);
}

void UIController::Awake() { instance = engine::RefTo(this); }

void UIController::Start() {
    if (const DataManager* data = DataManager::instance.get()) {
        moneyAmount = data->money;
        levelIndex = data->level;
        // The prompt is placed under the main menu panel, so it is skipped when there is no
        // GameController or no panel to hold it.
        if (IsRatingDue(*data) && rateUsPanel && GameController::instance && GameController::instance->mainPanel) {
            engine::Transform& menu = GameController::instance->mainPanel->transform();
            engine().Instantiate(*rateUsPanel, menu.position(), menu.rotation(), &menu);
        }
    }
    SetUITexts();
    SetSettings();
    if (AdManager::instance) AdManager::instance->ShowBannerBottom();
}

// Compares the cached values with DataManager's, so a change made elsewhere shows up without a
// call to this class. SetUITexts updates the cache, which keeps the labels and the level log from
// being repeated on each step.
void UIController::FixedUpdate() {
    const DataManager* data = DataManager::instance.get();
    if (data && (levelIndex != data->level || moneyAmount != data->money)) SetUITexts();
}

void UIController::SetLevelBar(float percent) {
    if (levelBar) levelBar->SetFillAmount(std::clamp(percent, 0.0f, 1.0f));
}

void UIController::SetUITexts() {
    const DataManager* data = DataManager::instance.get();
    if (!data) return;
    levelIndex = data->level;
    moneyAmount = data->money;
    // The level is stored from 0 and shown from 1, so 6 reads "LEVEL 7". Widening to 64 bits first
    // keeps the addition from overflowing at the largest int32_t.
    if (levelText) levelText->text = "LEVEL " + std::to_string(int64_t{levelIndex} + 1);
    if (menuMoneyText) menuMoneyText->text = std::to_string(moneyAmount);
    if (AnalyticsManager::instance) AnalyticsManager::instance->SendLog("currentLevel", levelIndex + 1);
}

// Updates only the label and leaves moneyAmount alone, so FixedUpdate still sees the difference
// and runs the full refresh later.
void UIController::SetMoney() {
    if (DataManager::instance && menuMoneyText) menuMoneyText->text = std::to_string(DataManager::instance->money);
}

void UIController::SetSettings() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    // The settings are fetched again before drawing, so the sprites follow what DataManager holds
    // after a toggle.
    data->GetSettings();
    ShowSprite(soundFXButton, data->soundFX, soundFX_on, soundFX_off);
    ShowSprite(soundMusicButton, data->soundMusic, soundMusic_on, soundMusic_off);
    ShowSprite(vibrationButton, data->vibration, vibration_on, vibration_off);
}

// Flips the setting through DataManager and redraws all three toggles; the other two setters work
// the same way. A nonzero value counts as on and becomes 0.
void UIController::SetSoundFX() {
    if (DataManager* data = DataManager::instance.get()) data->SetSoundFX(data->soundFX ? 0 : 1);
    SetSettings();
}

void UIController::SetSoundMusic() {
    if (DataManager* data = DataManager::instance.get()) data->SetSoundMusic(data->soundMusic ? 0 : 1);
    SetSettings();
}

void UIController::SetVibration() {
    if (DataManager* data = DataManager::instance.get()) data->SetVibration(data->vibration ? 0 : 1);
    SetSettings();
}

void UIController::Settings() {
    // A pending success-panel delay or reward wait ends here without effect.
    StopAllCoroutines();
    if (!settingsPanel) return;
    if (auto* animator = settingsPanel->GetComponent<engine::Animator>()) animator->SetTrigger("isRun");
}

void UIController::GameOver() {
    // The haptic signal follows the player's vibration setting, and without DataManager there is
    // none.
    if (DataManager::instance && DataManager::instance->vibration) {
        engine::Log::Info("#vibration error");
        platform::haptics::Haptics::Device().NotificationError();
    }
    SetActive(gameOverPanel, true);
    // The continue panel removes itself when it closes, so a second crash after a continue finds
    // it gone: no second offer, the restart button and an interstitial instead.
    if (continuePanel && IsAvailableRewarded()) {
        continuePanel->SetActive(true);
        return;
    }
    ShowInterstitial();
}

// Picks one video offer, works out the level's reward and lets the success panel follow after a
// delay. Without an available rewarded video neither offer is shown. The reward is only computed
// here; it is paid by ClaimMoney or by the multiplied claim.
void UIController::Success() {
    if (AnalyticEventHandler::instance) AnalyticEventHandler::instance->startLevelCounter = false;
    const DataManager* data = DataManager::instance.get();
    const bool dancesRemain = data && data->danceMaxIndex <= kLastOfferedDanceLimit;
    // Stored level 4 is shown as 5, and 5 % 5 is 0, so the dance offer is due; stored level 5
    // gives 6 % 5 = 1 and falls through to the multiplied claim.
    const bool danceLevel = (int64_t{levelIndex} + 1) % kDanceOfferEvery == 0;
    if (IsAvailableRewarded() && dancesRemain && danceLevel)
        SetActive(getDancePanel, true);
    else if (IsAvailableRewarded())
        SetActive(fiveXClaimButton, true);

    // The panel waits two seconds inside the routine, so the reward text set below is in place
    // before the panel opens.
    StartCoroutine(WaitForDance());

    if (!data) return;
    // Stored level 0 pays 50 and stored level 4 pays 4 * 15 + 50 = 110. It uses the level just
    // finished, because the level is advanced only when the reward is claimed.
    rewardMoney = data->level * kRewardPerLevel + kBaseReward;
    if (successPanelRewardText) successPanelRewardText->text = std::to_string(rewardMoney);
}

// Holds the success panel back for the delay, then asks for an interstitial and opens the panel
// through a second routine with a wait of zero seconds.
engine::Routine UIController::WaitForDance() {
    co_await engine::WaitForSeconds{kSuccessPanelDelay};
    ShowInterstitial();
    StartCoroutine(SetActiveStatus(successPanel, 0.0f, true));
}

// The Ref is taken by value, so the routine keeps its own copy across the wait. SetActive tests it
// afterwards, in case the object is gone by then.
engine::Routine UIController::SetActiveStatus(engine::Ref<engine::GameObject> go, float time, bool status) {
    co_await engine::WaitForSeconds{time};
    SetActive(go, status);
}

// Pays the plain reward and advances the level before the reload. This is a separate path from the
// multiplied claim, which pays and advances by itself; running both for one level would do each
// twice.
void UIController::ClaimMoney() {
    if (DataManager* data = DataManager::instance.get()) {
        data->IncreaseMoney(rewardMoney);
        data->IncreaseLevel();
    }
    Restart();
}

// Hiding the button keeps a second press from starting another wait for the same claim. The factor
// applied is kClaimMultiplier, which is 3, whatever the method's name suggests.
void UIController::ClaimFiveTime() {
    ShowRewarded();
    SetActive(fiveXClaimButton, false);
    StartCoroutine(WaitForRewarded(kRewardMultipliedClaim));
}

void UIController::OnPressGetNewDance() {
    ShowRewarded();
    SetActive(getDanceButton, false);
    StartCoroutine(WaitForRewarded(kRewardNewDance));
}

// Checks for a video first, so without one no wait is started and the game-over panel stays as it
// is.
void UIController::ContinueGame() {
    if (!IsAvailableRewarded()) return;
    ShowRewarded();
    StartCoroutine(WaitForRewarded(kRewardContinue));
}

// Checks once per frame until AdManager reports a deserved reward, then grants the one named by
// rewardType. A missing AdManager counts as not yet deserved, so the routine goes on waiting.
// StopAllCoroutines in Settings ends it before a grant.
engine::Routine UIController::WaitForRewarded(int32_t rewardType) {
    while (!AdManager::instance || !AdManager::instance->deservedReward) co_await engine::NextFrame{};

    switch (rewardType) {
        case kRewardMultipliedClaim: {
            // The tripled amount replaces rewardMoney, so the label, the payment and the box
            // agree: 110 becomes 330.
            rewardMoney *= kClaimMultiplier;
            // The success screen behind the reward box tells the same amount as the box.
            if (successPanelRewardText) successPanelRewardText->text = std::to_string(rewardMoney);
            // The money and level are stored before the box is created, so the grant does not
            // depend on the box. Closing the box then only has to restart the scene.
            if (DataManager* data = DataManager::instance.get()) {
                data->IncreaseMoney(rewardMoney);
                data->IncreaseLevel();
            }
            engine::Canvas* canvas = engine().FindObjectOfType<engine::Canvas>();
            // Without a prefab or a canvas there is no box, but the reward has already been paid.
            if (rewardBoxPanel && canvas) {
                engine::Transform& parent = canvas->transform();
                engine::Ref<engine::GameObject> box =
                    engine().Instantiate(*rewardBoxPanel, parent.position(), parent.rotation(), &parent);
                // RewardBox writes its label when it starts, so the amount is handed over straight
                // after creation.
                if (box)
                    if (auto* rewardBox = box->GetComponent<RewardBox>()) rewardBox->money = rewardMoney;
            }
            if (fiveXClaimButton)
                if (engine::GameObject* group = fiveXClaimButton->parentObject()) group->SetActive(false);
            break;
        }
        case kRewardNewDance:
            GetNewDance();
            if (AnalyticEventHandler::instance) AnalyticEventHandler::instance->SendGetDanceCount();
            break;
        case kRewardContinue: SetReward(); break;
        default: break;
    }
    // The flag is shared by the three rewards and cleared once one is granted. Left set, it would
    // let the next WaitForRewarded grant its reward at once, without a new video.
    if (AdManager::instance) AdManager::instance->deservedReward = false;
}

// Puts the run back in play after a continue: the game-over panel closes and the player is sent
// back before isGameOn is set.
void UIController::SetReward() {
    SetActive(gameOverPanel, false);
    if (PlayerController::instance) PlayerController::instance->ContinueFromLastPoint();
    if (GameController::instance) GameController::instance->isGameOn = true;
}

// Raises the dance index and resets the stored "new_dance_shown" value to 0.
void UIController::GetNewDance() {
    if (DataManager::instance) DataManager::instance->IncreaseDanceIndex();
    engine().preferences().SetInt(kNewDanceShownKey, 0);
}

// Opens the store page for the running platform. The Android address is fixed in the code, while
// the iOS one comes from the settings; if that is empty, a warning is logged and nothing opens.
// Other platforms do nothing.
void UIController::RateUs() {
    switch (engine().application().platform) {
        case engine::RuntimePlatform::Android: engine().application().OpenURL(kAndroidStorePage); break;
        case engine::RuntimePlatform::IPhonePlayer: {
            const std::string link = engine().settings().GetString(kIosStorePageSetting);
            if (link.empty())
                engine::Log::Warning(std::string("UIController: no iOS store page link in the settings (\"") +
                                     kIosStorePageSetting + "\")");
            else
                engine().application().OpenURL(link);
            break;
        }
        case engine::RuntimePlatform::Other: break;
    }
}

void UIController::Restart() { engine().ReloadScene(); }

}  // namespace game
