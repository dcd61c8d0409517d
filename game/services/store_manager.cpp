/*
 * Keeps a coin label in step with the balance held by DataManager and pays coins for watched
 * videos. Start writes the balance straight to the label and begins polling for a loaded video;
 * later changes go through UpdateMoneyText, whose coroutine counts from the number on the label to
 * the new balance. A press on the video button starts another coroutine, which waits for
 * AdManager's deservedReward flag, pays, and starts the counting.
 */
#include "game/services/store_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "game/core/data_manager.h"
#include "game/services/ad_manager.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 1.5f;

// The whole text has to be a number: "1500" gives 1500, while "1,500" stops at the comma and gives
// none, as do an empty text and a value beyond 32 bits.
[[nodiscard]] std::optional<int32_t> ParseDecimal(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// One counting step: the fraction of the remaining difference, rounded, but at least one coin.
[[nodiscard]] int32_t StepToward(int32_t current, int32_t target, float fraction) {
    // Taken in 64 bits, because the difference of two 32-bit values can overflow 32. The caller
    // must have ruled out an equal pair, since a zero difference would still step by one.
    const int64_t remaining = int64_t{target} - current;
    auto step = static_cast<int64_t>(std::llround(static_cast<double>(remaining) * fraction));
    if (step == 0) step = remaining > 0 ? 1 : -1;
    return static_cast<int32_t>(current + step);
}

}  // namespace

engine::Ref<StoreManager> StoreManager::instance;

GK_REGISTER_COMPONENT(StoreManager);

void StoreManager::Describe(engine::TypeBuilder<StoreManager>& type) {
    type.Field("userMoneyText", &StoreManager::userMoneyText)
        .Field("watchAdsButton", &StoreManager::watchAdsButton)
        .Method("UpdateMoneyText", &StoreManager::UpdateMoneyText)
        .Method("UpdateText", &StoreManager::UpdateText)
        .Method("OnPressWatchAdsButton", &StoreManager::OnPressWatchAdsButton)
        .Method("OnPressBackButton", &StoreManager::OnPressBackButton)
        .Method("OnPressOpenPanel", &StoreManager::OnPressOpenPanel);
}

void StoreManager::Awake() { instance = engine::RefTo(this); }

void StoreManager::Start() {
    UpdateText();
    StartCoroutine(WaitForRewardedVideo());
}

void StoreManager::UpdateText() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    data->GetData();
    if (userMoneyText) userMoneyText->text = std::to_string(data->money);
}

void StoreManager::UpdateMoneyText() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    data->GetData();
    StartCoroutine(SetTextAsCounter(data->money));
}

engine::Routine StoreManager::WaitForRewardedVideo() {
    while (!AdManager::instance || !AdManager::instance->IsAvailableRewarded()) co_await engine::NextFrame{};
    if (!watchAdsButton) co_return;
    watchAdsButton->gameObject().SetActive(true);
    platform::tween::ScaleTo(engine(), watchAdsButton->transform(), kPulseScale, kPulseSeconds)
        .SetLoops(platform::tween::kInfiniteLoops, platform::tween::LoopType::Yoyo);
}

void StoreManager::OnPressWatchAdsButton() {
    if (AdManager::instance) AdManager::instance->ShowRewarded();
    // Every press waits on its own; the next video watched to its end anywhere pays one of them.
    StartCoroutine(WaitForReward());
}

engine::Routine StoreManager::WaitForReward() {
    while (!AdManager::instance || !AdManager::instance->deservedReward) co_await engine::NextFrame{};
    if (DataManager::instance) DataManager::instance->IncreaseMoney(kVideoReward);
    UpdateMoneyText();
    // Paying and lowering the flag happen without a suspension between them, so one video is not
    // paid to two waiting presses.
    AdManager::instance->deservedReward = false;
}

engine::Routine StoreManager::SetTextAsCounter(int32_t newValue) {
    if (!userMoneyText) co_return;
    // Counting starts from what the label shows, so a count begun during another goes on from the
    // number reached. Text that is no number ends it without a change.
    const std::optional<int32_t> shown = ParseDecimal(userMoneyText->text);
    if (!shown) co_return;
    int32_t currentValue = *shown;
    while (true) {
        engine::Text* label = userMoneyText.get();
        if (!label) co_return;
        if (currentValue == newValue) {
            // The balance of this moment: a later change may have moved it past newValue.
            label->text = std::to_string(DataManager::instance ? DataManager::instance->money : newValue);
            co_return;
        }
        // At 0.02 s a frame the fraction is 0.2, so a count from 0 to 1000 shows 200, 360, 488.
        // Frames of 0.1 s or longer are capped at 1 and land on the target at once; without the
        // cap a step would overshoot.
        const float fraction = std::min(kCountingSpeed * engine().time().deltaTime, 1.0f);
        currentValue = StepToward(currentValue, newValue, fraction);
        label->text = std::to_string(currentValue);
        co_await engine::NextFrame{};
    }
}

void StoreManager::OnPressBackButton() { gameObject().SetActive(false); }

void StoreManager::OnPressOpenPanel() { gameObject().SetActive(true); }

}  // namespace game
