#pragma once
// The main scene as the level-flow tests write it: the progress store, the level catalogue, the
// level flow with its colours and road materials, and the menu panel that "isRun" sends away.

#include <nlohmann/json.hpp>

#include "tests/support/temp_content.h"

namespace support {

struct MainSceneParts {
    bool deleteData = false;    // the store wipes itself on every load of the scene
    bool analytics = false;     // AnalyticsManager and AnalyticEventHandler on "Analytics"
    bool uiController = false;  // the UIController on "UIController"
};

// A scene of these root objects.
[[nodiscard]] nlohmann::json Scene(nlohmann::json objects = nlohmann::json::array());
[[nodiscard]] nlohmann::json MainScene(const MainSceneParts& parts = {});
// Writes "Scenes/Main" with the colours ("Config/Colors": way around #336699, way middle
// (0.5, 0.25, 0.125)) and the two road materials it names.
void WriteMainScene(const TempContent& content, const MainSceneParts& parts = {});

}  // namespace support
