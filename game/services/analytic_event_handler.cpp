/*
 * Turns game happenings into named analytics reports and hands each to AnalyticsManager through
 * Send. The level number and the item and dance counts are read from DataManager when a report is
 * made; the ad counts and level time live in the component itself. Awake keeps one instance,
 * Update runs the timer, and quitting triggers the last reports.
 */
#include "game/services/analytic_event_handler.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/data_manager.h"
#include "game/services/analytics_manager.h"

namespace game {
namespace {

// Value is deduced per call, so the compiler picks SendLog's text or integer overload. Without an
// AnalyticsManager the report is silently dropped.
template <class Value>
void Send(std::string_view parameterName, Value value) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->SendLog(parameterName, value);
}

}  // namespace

engine::Ref<AnalyticEventHandler> AnalyticEventHandler::instance;

GK_REGISTER_COMPONENT(AnalyticEventHandler);

void AnalyticEventHandler::Describe(engine::TypeBuilder<AnalyticEventHandler>& type) {
    // Only reports that take no argument are registered by name; the three that need one are left
    // out.
    type.Method("SendLevelTime", &AnalyticEventHandler::SendLevelTime)
        .Method("SendGetDanceCount", &AnalyticEventHandler::SendGetDanceCount)
        .Method("SendAdCounts", &AnalyticEventHandler::SendAdCounts)
        .Method("SendQuitingLevel", &AnalyticEventHandler::SendQuitingLevel);
}

void AnalyticEventHandler::Awake() {
    if (instance) {
        // The copy a reloaded scene brings along; the first one keeps its counters and timer.
        engine().Destroy(*this);
        // Returning here keeps instance on the first component; falling through would hand it to
        // the copy being destroyed.
        return;
    }
    instance = engine::RefTo(this);
    engine().DontDestroyOnLoad(gameObject());
}

void AnalyticEventHandler::Update() {
    // Clearing startLevelCounter pauses the timer and keeps the seconds gathered so far.
    if (startLevelCounter) levelTime += engine().time().deltaTime;
}

void AnalyticEventHandler::OnApplicationQuit() {
    SendAdCounts();
    SendQuitingLevel();
}

void AnalyticEventHandler::SendFailingObstacleToServer(std::string_view obstacleName) {
    Send("FailingObstacle", obstacleName);
}

// At level 7 with levelTime 83.9 this sends "7_LevelTime" = 83.
void AnalyticEventHandler::SendLevelTime() {
    if (!DataManager::instance) return;
    // Whole seconds, the fraction dropped.
    Send(std::to_string(DataManager::instance->level) + "_LevelTime", static_cast<int32_t>(levelTime));
}

void AnalyticEventHandler::SendGetItemCount(std::string_view itemType, int32_t itemIndex) {
    if (!DataManager::instance) return;
    Send("GettingItem", DataManager::instance->getItemCount);
    // The type becomes part of the parameter name: "Hat" with index 3 gives "ShopItemHatBought" =
    // 3.
    Send("ShopItem" + std::string(itemType) + "Bought", itemIndex);
}

void AnalyticEventHandler::SendGetDanceCount() {
    if (DataManager::instance) Send("GettingDance", DataManager::instance->getDanceCount);
}

void AnalyticEventHandler::SendAdCounts() {
    Send("ShownInterstitial", adCountInterstitial);
    Send("ShownRewarded", adCountRewarded);
}

void AnalyticEventHandler::SendQuitingLevel() {
    if (DataManager::instance) Send("QuitingLevel", DataManager::instance->level);
}

// Only reports; closing the game is not done here.
void AnalyticEventHandler::CloseGameOnAd(std::string_view adType) { Send("CloseGameOnAd", adType); }

}  // namespace game
