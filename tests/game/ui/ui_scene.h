#pragma once
// What the interface tests share: an engine on an empty "Main" scene (so that a reload has
// something to load and ends every object made in code), the progress store and the advertising
// component with the engine's simulated ad network, and small builders for interface objects.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/data_manager.h"
#include "game/services/ad_manager.h"
#include "platform/ads/ad_network.h"
#include "tests/support/main_scene.h"
#include "tests/support/temp_content.h"

namespace game::testing {

inline constexpr float kFrame = 1 / 60.f;

// A template whose objects are built by a function, in one creation batch, as a loaded one is.
class CodePrefab : public engine::Prefab {
public:
    using Build = std::function<engine::GameObject&(engine::Engine&, engine::Transform* parent)>;
    explicit CodePrefab(Build build) : build_(std::move(build)) {}

    engine::Ref<engine::GameObject> Instantiate(engine::Engine& engine, engine::Vector3 position,
                                                engine::Quaternion rotation, engine::Transform* parent) const override {
        engine.BeginCreationBatch();
        engine::GameObject& root = build_(engine, parent);
        root.transform().SetPositionAndRotation(position, rotation);
        engine.EndCreationBatch();
        return engine::RefTo(&root);
    }

private:
    Build build_;
};

class UiSceneTest : public ::testing::Test {
protected:
    UiSceneTest() {
        content.Write("Scenes/Main", support::Scene());
        MakeEngine(engine::RuntimePlatform::Other);
    }

    void MakeEngine(engine::RuntimePlatform platform, engine::Settings settings = {}) {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        config.platform = platform;
        // Videos load at the network's first step after their initialisation.
        settings.Set("ads.loadDelay", 0.0);
        config.settings = std::move(settings);
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        ASSERT_TRUE(engine_->LoadSceneNow("Main"));
    }

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] platform::ads::AdNetwork& network() { return platform::ads::AdNetwork::For(engine()); }

    void Store(const std::string& key, int32_t value) { engine().preferences().SetInt(key, value); }
    [[nodiscard]] int32_t Stored(const std::string& key, int32_t fallback = -999) {
        return engine().preferences().GetInt(key, fallback);
    }

    DataManager& AddDataManager() { return *engine().CreateGameObject("DataManager").AddComponent<DataManager>(); }

    // The advertising component with a key, so that every kind of ad loads; `videos` off keeps
    // rewarded videos from ever loading.
    AdManager& AddAdManager(bool videos = true) {
        network().SetFill(platform::ads::AdKind::RewardedVideo, videos);
        engine::GameObject& object = engine().CreateGameObject("AdManager");
        engine().BeginCreationBatch();
        auto* ads = object.AddComponent<AdManager>();
        ads->app_key = "test-key";
        engine().EndCreationBatch();
        return *ads;
    }

    void Tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine().Tick(dt);
    }
    // Frames of kFrame until at least `seconds` more of game time have passed.
    void RunFor(float seconds) {
        const double until = engine().time().elapsed + seconds - 1e-6;
        while (engine().time().elapsed < until) engine().Tick(kFrame);
    }
    // Ticks until a rewarded video is loaded; false if none loads within five seconds.
    [[nodiscard]] bool WaitForVideo() {
        for (int i = 0; i < 300; ++i) {
            if (network().IsLoaded(platform::ads::AdKind::RewardedVideo)) return true;
            Tick();
        }
        return false;
    }
    // The video on screen runs to its end; its notices reach AdManager in the next frame.
    void FinishVideo() {
        ASSERT_TRUE(network().FinishRewarded()) << "no rewarded video on screen";
        Tick();
    }

    [[nodiscard]] std::size_t CountLog(const std::string& line) const {
        std::size_t count = 0;
        for (const auto& l : log.lines())
            if (l.text == line) ++count;
        return count;
    }

    engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject& object = engine().CreateGameObject(name, parent ? &parent->transform() : nullptr);
        object.SetActive(active);
        return object;
    }
    engine::GameObject& Element(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject& object = Object(name, parent, active);
        object.AddComponent<engine::RectTransform>();
        return object;
    }
    engine::Text& Label(const std::string& name, engine::GameObject* parent, std::string text = "") {
        auto* label = Element(name, parent).AddComponent<engine::Text>();
        label->text = std::move(text);
        return *label;
    }

    engine::LogCapture log;
    support::TempContent content;
    std::unique_ptr<engine::Engine> engine_;
};

inline constexpr const char* kInterstitialAsked = "#ADS interstitial availability checking..";
inline constexpr const char* kRewardedShown = "#ADS rewarded video shown";

}  // namespace game::testing
