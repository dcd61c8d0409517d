/*
 * Gates and forwards analytics events. Awake keeps one instance and settles the event name, Start
 * asks the platform whether it can run, and both SendLog overloads check the resulting isAvailable
 * flag before passing anything on. Events sent before the answer are not queued for later.
 */
#include "game/services/analytics_manager.h"

#include <memory>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/analytics/analytics_platform.h"

namespace game {
namespace {

using platform::analytics::AnalyticsPlatform;
using platform::analytics::DependencyStatus;

}  // namespace

engine::Ref<AnalyticsManager> AnalyticsManager::instance;

GK_REGISTER_COMPONENT(AnalyticsManager);

void AnalyticsManager::Describe(engine::TypeBuilder<AnalyticsManager>& type) {
    type.Field("analytic_name", &AnalyticsManager::analytic_name);
}

void AnalyticsManager::Awake() {
    if (instance) {
        // The copy a reloaded scene brings along; the first one keeps its availability.
        engine().Destroy(*this);
        return;
    }
    instance = engine::RefTo(this);
    engine().DontDestroyOnLoad(gameObject());
    // An absent or empty setting leaves analytic_name as the scene or the default gave it.
    const std::string eventName = engine().settings().GetString("analytics.eventName");
    if (!eventName.empty()) analytic_name = eventName;
}

void AnalyticsManager::Start() {
    // The frame waits for the completion, so this component is still there while it runs.
    const std::weak_ptr<engine::Object> self = weak_from_this();
    // Any status but Available leaves the flag false. The weak pointer is tested before the member
    // is touched, because the callback itself does not keep the component alive.
    AnalyticsPlatform::For(engine()).CheckAndFixDependenciesAsync([self, this](DependencyStatus status) {
        if (!self.expired()) isAvailable = status == DependencyStatus::Available;
    });
}

void AnalyticsManager::SendLog(std::string_view parameterName, std::string_view value) {
    if (!isAvailable) return;
    AnalyticsPlatform::For(engine()).LogEvent(analytic_name, parameterName, value);
    // Logged after the hand-over, so a dropped event leaves no line here.
    engine::Log::Info("Analytics event sent: " + analytic_name + " " + std::string(parameterName) + " = " +
                      std::string(value));
}

void AnalyticsManager::SendLog(std::string_view parameterName, int32_t value) {
    if (!isAvailable) return;
    // Widened to 64 bits for the platform's integer parameter, so the number arrives as a number
    // and not as text.
    AnalyticsPlatform::For(engine()).LogEvent(analytic_name, parameterName, int64_t{value});
    engine::Log::Info("Analytics event sent: " + analytic_name + " " + std::string(parameterName) + " = " +
                      std::to_string(value));
}

}  // namespace game
