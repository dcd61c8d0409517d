#pragma once
// What the analytics tests share: an engine whose analytics platform writes its JSON lines into
// a folder of the test's own, with an empty "Main" scene to reload, the progress store and the
// analytics components made as a scene makes them, and the events read back from the file.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/services/analytic_event_handler.h"
#include "game/services/analytics_manager.h"
#include "tests/support/main_scene.h"
#include "tests/support/temp_content.h"

namespace game::testing {

class AnalyticsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;  // exact in binary, so game time adds up without rounding
    static constexpr double kCheckDelay = 1.0;

    AnalyticsTest() {
        content.Write("Scenes/Main", support::Scene());
        MakeEngine();
    }

    // A new engine on the empty main scene, with `overrides` ({"dotted.key": value}) over the test's
    // settings and, when given, a user settings file of this content (where secrets come from).
    void MakeEngine(const nlohmann::json& overrides = nlohmann::json::object(),
                    const nlohmann::json& userSettings = nullptr) {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        if (!userSettings.is_null()) {
            const std::filesystem::path shipped = content.dir() / "settings.json";
            const std::filesystem::path user = content.root() / "user-settings.json";
            std::ofstream(shipped, std::ios::binary) << "{}";
            std::ofstream(user, std::ios::binary) << userSettings.dump();
            std::string error;
            auto loaded = engine::Settings::Load(shipped, user, &error);
            ASSERT_TRUE(loaded) << error;
            config.settings = std::move(*loaded);
        }
        config.settings.Set("analytics.checkDelay", kCheckDelay);
        config.settings.Set("analytics.eventsFile", eventsFile().string());
        config.settings.Set("push.tokenDelay", 1.0);
        for (const auto& [key, value] : overrides.items()) config.settings.Set(key, value);
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        ASSERT_TRUE(engine_->LoadSceneNow("Main"));
    }

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] std::filesystem::path eventsFile() const { return content.root() / "events.jsonl"; }

    DataManager& AddDataManager(int32_t storedLevel = 0) {
        engine().preferences().SetInt("CurrentLevel", storedLevel);
        return *engine().CreateGameObject("DataManager").AddComponent<DataManager>();
    }
    // Both analytics components on one object, as the main scene has them.
    AnalyticsManager& AddAnalytics(const std::string& eventName = "") {
        engine::GameObject& object = engine().CreateGameObject("Analytics");
        engine().BeginCreationBatch();
        auto* manager = object.AddComponent<AnalyticsManager>();
        if (!eventName.empty()) manager->analytic_name = eventName;
        object.AddComponent<AnalyticEventHandler>();
        engine().EndCreationBatch();
        return *manager;
    }
    [[nodiscard]] AnalyticEventHandler& handler() { return *AnalyticEventHandler::instance; }
    // The progress store and the analytics, ticked until the dependency check has passed.
    AnalyticEventHandler& AddAvailableAnalytics(int32_t storedLevel = 0) {
        AddDataManager(storedLevel);
        AddAnalytics();
        RunFor(kCheckDelay + kFrame);
        EXPECT_TRUE(AnalyticsManager::instance->isAvailable);
        return handler();
    }

    void Tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine().Tick(dt);
    }
    // Frames of `dt` until at least `seconds` more of game time have passed.
    void RunFor(double seconds, float dt = kFrame) {
        const double until = engine().time().elapsed + seconds - 1e-6;
        while (engine().time().elapsed < until) engine().Tick(dt);
    }

    // The events file as "event parameter=value" lines, text values in quotes.
    [[nodiscard]] std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        std::ifstream in(eventsFile(), std::ios::binary);
        for (std::string text; std::getline(in, text);) {
            const nlohmann::json line = nlohmann::json::parse(text);
            sent.push_back(line.at("event").get<std::string>() + " " + line.at("parameter").get<std::string>() + "=" +
                           line.at("value").dump());
        }
        return sent;
    }

    engine::LogCapture log;
    support::TempContent content;

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game::testing
