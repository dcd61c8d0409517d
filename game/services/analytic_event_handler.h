#pragma once
// The game's analytics vocabulary: one operation per kind of report, the counters of the ads
// shown and the level timer. The counters and the timer are not stored: every launch starts
// from zero. Survives scene loads, so the timer runs on through a reload.

#include <cstdint>
#include <string_view>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AnalyticEventHandler : public engine::Component {
public:
    static engine::Ref<AnalyticEventHandler> instance;

    float levelTime = 0.0f;  // seconds of the current level while startLevelCounter is true
    int32_t adCountInterstitial = 0;
    int32_t adCountRewarded = 0;
    bool startLevelCounter = false;

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

    void SendFailingObstacleToServer(std::string_view obstacleName);
    // Under the stored level, so call it before the level advances.
    void SendLevelTime();
    void SendGetItemCount(std::string_view itemType, int32_t itemIndex);
    void SendGetDanceCount();
    void SendAdCounts();
    void SendQuitingLevel();
    void CloseGameOnAd(std::string_view adType);

    static void Describe(engine::TypeBuilder<AnalyticEventHandler>& type);
};

}  // namespace game
