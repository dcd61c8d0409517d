#pragma once
// The store panel's coin balance and its coins-for-a-video offer. The balance belongs to the
// DataManager; this only shows it, counting the label smoothly to each new balance.

#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace game {

class StoreManager : public engine::Component {
public:
    static constexpr int32_t kVideoReward = 1000;
    // The counter covers this fraction of the remaining difference per second of frame time.
    static constexpr float kCountingSpeed = 10.0f;

    static engine::Ref<StoreManager> instance;

    engine::Ref<engine::Text> userMoneyText;
    // Hidden in the scene; shown and pulsing once a rewarded video is loaded.
    engine::Ref<engine::RectTransform> watchAdsButton;

    void Awake() override;
    void Start() override;

    // After the balance changed: counts the label to the stored balance.
    void UpdateMoneyText();
    // Writes the stored balance at once.
    void UpdateText();

    // Bound to buttons.
    void OnPressWatchAdsButton();
    void OnPressBackButton();
    void OnPressOpenPanel();

    engine::Routine WaitForRewardedVideo();
    engine::Routine WaitForReward();
    engine::Routine SetTextAsCounter(int32_t newValue);

    static void Describe(engine::TypeBuilder<StoreManager>& type);
};

}  // namespace game
