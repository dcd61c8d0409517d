/*
 * Builds the main scene as JSON and writes it together with the assets it names. MainScene only
 * returns the document, with optional objects chosen by MainSceneParts; WriteMainScene adds the
 * colour and material files. Object names, paths and asset names are plain strings repeated on
 * both sides, so a rename has to be made everywhere.
 */
#include "tests/support/main_scene.h"

namespace support {

using nlohmann::json;

json Scene(json objects) { return {{"objects", std::move(objects)}}; }

json MainScene(const MainSceneParts& parts) {
    json objects = json::array();
    // In nlohmann's brace syntax a list made up of pairs led by a string becomes an object and
    // other lists become arrays, hence the extra braces round a single component.
    objects.push_back(
        {{"name", "DataManager"}, {"components", {{{"type", "DataManager"}, {"deleteData", parts.deleteData}}}}});
    if (parts.analytics)
        objects.push_back({{"name", "Analytics"},
                           {"components", {{{"type", "AnalyticsManager"}}, {{"type", "AnalyticEventHandler"}}}}});
    objects.push_back({{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}});
    objects.push_back({{"name", "GameController"},
                       {"components",
                        {{{"type", "GameController"},
                          {"mainPanel", "Canvas/MainPanel"},
                          {"colorConfigurator", "Config/Colors"},
                          {"wayMaterials", {"Materials/WayAround", "Materials/WayMiddle"}}}}}});
    if (parts.uiController) objects.push_back({{"name", "UIController"}, {"components", {{{"type", "UIController"}}}}});
    objects.push_back({{"name", "Canvas"},
                       {"children",
                        {{{"name", "MainPanel"},
                          {"components",
                           {{{"type", "Animator"},
                             {"states", {"Shown", "Away"}},
                             {"transitions", {{{"from", "Shown"}, {"to", "Away"}, {"trigger", "isRun"}}}}}}}}}}});
    return Scene(std::move(objects));
}

void WriteMainScene(const TempContent& content, const MainSceneParts& parts) {
    content.Write("Config/Colors", json{{"defaultWayAroundColor", "#336699"},
                                        {"defaultWayMiddleColor", {0.5, 0.25, 0.125, 1}},
                                        {"bonusWayAroundColors", json::array()},
                                        {"bonusWayMiddleColors", json::array()}});
    content.Write("Materials/WayAround", json{{"color", {1, 1, 1, 1}}});
    content.Write("Materials/WayMiddle", json{{"color", {1, 1, 1, 1}}});
    content.Write("Scenes/Main", MainScene(parts));
}

}  // namespace support
