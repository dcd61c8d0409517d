#include "game/ui/get_dance_panel_handler.h"

#include <string>

#include "engine/content/field_codec.h"
#include "game/core/data_manager.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.75f;
// Out, back, out, back: the button ends at its starting scale.
constexpr int kPulseLegs = 4;

}  // namespace

GK_REGISTER_COMPONENT(GetDancePanelHandler);

void GetDancePanelHandler::Describe(engine::TypeBuilder<GetDancePanelHandler>& type) {
    type.Field("dancer", &GetDancePanelHandler::dancer)
        .Field("platform", &GetDancePanelHandler::platform)
        .Field("button", &GetDancePanelHandler::button)
        .Method("StartDance", &GetDancePanelHandler::StartDance);
}

void GetDancePanelHandler::Start() {
    if (platform) platform->SetActive(true);
    // The offer unlocks dance danceMaxIndex, so that is the one to preview.
    if (DataManager::instance) StartDance(DataManager::instance->danceMaxIndex);
}

void GetDancePanelHandler::StartDance(int32_t index) {
    if (dancer) dancer->SetTrigger("isDance" + std::to_string(index));
    if (button)
        platform::tween::ScaleTo(engine(), button->transform(), kPulseScale, kPulseSeconds)
            .SetLoops(kPulseLegs, platform::tween::LoopType::Yoyo);
}

}  // namespace game
