#pragma once
// The main scene's screen interface: menu texts, the settings panel, the level bar, the game-over
// and success screens with their video offers, the rating prompt, and the scene reload that
// starts every new level attempt. It keeps nothing of its own between attempts.

#include <cstdint>
#include <memory>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Prefab;
}

namespace game {

class UIController : public engine::Component {
public:
    // What WaitForRewarded grants once a video has been watched to its end.
    static constexpr int32_t kRewardContinue = 1;
    static constexpr int32_t kRewardNewDance = 2;
    static constexpr int32_t kRewardMultipliedClaim = 3;

    engine::Ref<engine::Text> menuMoneyText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> successPanelRewardText;
    // Toggles: objects whose Image shows the on or off sprite.
    engine::Ref<engine::GameObject> soundFXButton;
    engine::Ref<engine::GameObject> soundMusicButton;
    engine::Ref<engine::GameObject> vibrationButton;
    // Opened and closed by its own Animator on the trigger "isRun".
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> gameOverPanel;
    std::shared_ptr<const engine::Prefab> rateUsPanel;
    engine::Ref<engine::GameObject> getDancePanel;
    engine::Ref<engine::GameObject> getDanceButton;
    // Its parent is the group hidden once the multiplied claim is granted.
    engine::Ref<engine::GameObject> fiveXClaimButton;
    std::shared_ptr<const engine::Prefab> rewardBoxPanel;
    engine::Ref<engine::GameObject> continuePanel;
    engine::Ref<engine::Image> levelBar;
    std::shared_ptr<engine::Sprite> soundFX_on;
    std::shared_ptr<engine::Sprite> soundFX_off;
    std::shared_ptr<engine::Sprite> soundMusic_on;
    std::shared_ptr<engine::Sprite> soundMusic_off;
    std::shared_ptr<engine::Sprite> vibration_on;
    std::shared_ptr<engine::Sprite> vibration_off;
    int32_t rewardMoney = 0;
    int32_t moneyAmount = 0;
    int32_t levelIndex = 0;  // the stored (0-based) level last shown

    static engine::Ref<UIController> instance;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Progress of the run, clamped to 0..1, as the level bar's fill.
    void SetLevelBar(float percent);
    void GameOver();
    void Success();
    void SetMoney();
    void ContinueGame();
    // Reloads the active scene: every new level attempt goes through here.
    void Restart();
    void RateUs();

    // Bound to buttons.
    void Settings();
    void SetSoundFX();
    void SetSoundMusic();
    void SetVibration();
    void ClaimMoney();
    void ClaimFiveTime();
    void OnPressGetNewDance();

    void SetUITexts();
    void SetSettings();
    void SetReward();
    void GetNewDance();

    engine::Routine WaitForDance();
    engine::Routine SetActiveStatus(engine::Ref<engine::GameObject> go, float time, bool status);
    engine::Routine WaitForRewarded(int32_t rewardType);

    static void Describe(engine::TypeBuilder<UIController>& type);
};

}  // namespace game
