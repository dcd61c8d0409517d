#pragma once
// Sends the game's analytics events, each with one parameter, once the analytics platform has
// confirmed that it can run on this device; until then, and for ever if it cannot, events are
// dropped. Survives scene loads.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AnalyticsManager : public engine::Component {
public:
    static engine::Ref<AnalyticsManager> instance;

    // Written by the platform's worker thread when its dependency check completes.
    std::atomic<bool> isAvailable{false};
    // The event name of every event; the setting "analytics.eventName", when given, wins over the scene's.
    std::string analytic_name = "UsersActivities";

    void Awake() override;
    void Start() override;

    void SendLog(std::string_view parameterName, std::string_view value);
    void SendLog(std::string_view parameterName, int32_t value);

    static void Describe(engine::TypeBuilder<AnalyticsManager>& type);
};

}  // namespace game
