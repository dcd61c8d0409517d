#pragma once
// The rating panel as the game shows it: the shipped template instantiated under the main menu
// panel of a canvas, with the progress store at stored level 6 holding 100 coins, the interface
// controller (for the store page) and a small info panel template beside it. The SMTP password
// variable is cleared for the test so that no password of the machine's comes in.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "game/services/rate_us_panel.h"
#include "game/ui/info_panel.h"
#include "game/ui/ui_controller.h"
#include "tests/game/ui/ui_scene.h"
#include "tests/support/file_text.h"

namespace game::testing {

inline constexpr int32_t kStartLevel = 6;
inline constexpr int32_t kStartMoney = 100;
inline constexpr const char* kPasswordVariable = "GRAVELKID_SMTP_PASSWORD";

class RateUsSceneTest : public UiSceneTest {
protected:
    RateUsSceneTest() {
        if (const char* value = std::getenv(kPasswordVariable)) savedPassword_ = value;
        unsetenv(kPasswordVariable);
        std::ifstream shipped(std::string(GK_SOURCE_DIR) + "/content/UI/RateUsPanel.json");
        content.Write("UI/RateUsPanel", nlohmann::json::parse(shipped));
        for (const char* stars : {"Sprites/UI/StarsEmpty.png", "Sprites/UI/StarsFull.png"})
            content.WriteFile(stars, support::ReadFileText(std::filesystem::path(GK_SOURCE_DIR) / "content" / stars));
        content.Write("UI/InfoPanel",
                      {{"name", "InfoPanel"}, {"components", {{{"type", "RectTransform"}}, {{"type", "InfoPanel"}}}}});
    }
    ~RateUsSceneTest() override {
        if (savedPassword_)
            setenv(kPasswordVariable, savedPassword_->c_str(), 1);
        else
            unsetenv(kPasswordVariable);
    }

    // A new engine on `platform` with `settings`, the scene around the panel, and the panel
    // itself; its pop-in starts with the next frame.
    void Open(engine::RuntimePlatform platform = engine::RuntimePlatform::Android, engine::Settings settings = {}) {
        MakeEngine(platform, std::move(settings));
        Store("CurrentLevel", kStartLevel);
        Store("CurrentMoney", kStartMoney);
        AddDataManager();
        engine().CreateGameObject("UI").AddComponent<UIController>();
        engine::GameObject& canvas = Object("Canvas");
        canvas.AddComponent<engine::Canvas>();
        mainPanel = &Element("MainPanel", &canvas);
        log.Clear();
        const auto prefab = engine().resources().LoadPrefab("UI/RateUsPanel");
        ASSERT_TRUE(prefab) << ::testing::PrintToString(log.Texts());
        root = prefab->Instantiate(engine(), mainPanel->transform().position(), mainPanel->transform().rotation(),
                                   &mainPanel->transform());
        ASSERT_TRUE(root);
        panel = root->GetComponent<RateUsPanel>();
        ASSERT_NE(panel, nullptr);
    }

    // Until the pop-in and the stars' animation are over.
    void OpenAndSettle(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
                       engine::Settings settings = {}) {
        Open(platform, std::move(settings));
        RunFor(1.4f);
    }

    [[nodiscard]] engine::GameObject& Part(const std::string& path) const {
        engine::Transform* found = root->transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->gameObject();
    }
    [[nodiscard]] engine::Image& Fill() const { return *Part("Stars/Fill").GetComponent<engine::Image>(); }
    [[nodiscard]] engine::Text& Caption() const { return *Part("RateButton/Caption").GetComponent<engine::Text>(); }
    [[nodiscard]] engine::InputField& Field() const {
        return *Part("InputArea/InputField").GetComponent<engine::InputField>();
    }
    [[nodiscard]] engine::Text& Mirror() const { return *Part("InputArea/MirrorText").GetComponent<engine::Text>(); }

    void PressRate() { Part("RateButton").GetComponent<engine::Button>()->Click(); }
    void PressRemindMeLater() { Part("RemindMeLaterButton").GetComponent<engine::Button>()->Click(); }
    // Focuses the feedback field and types into it, as the keyboard does.
    void Type(const std::string& text) {
        Field().ActivateInputField();
        Field().AppendText(text);
        Tick();
    }

    [[nodiscard]] std::size_t InfoPanels() const {
        std::size_t count = 0;
        for (const auto& child : mainPanel->transform().children())
            if (child->GetComponent<InfoPanel>() && !child->destroyPending()) ++count;
        return count;
    }
    [[nodiscard]] std::size_t LinesStartingWith(const std::string& start) const {
        std::size_t count = 0;
        for (const auto& line : log.lines())
            if (line.text.rfind(start, 0) == 0) ++count;
        return count;
    }

    engine::GameObject* mainPanel = nullptr;
    engine::Ref<engine::GameObject> root;
    RateUsPanel* panel = nullptr;

private:
    std::optional<std::string> savedPassword_;
};

}  // namespace game::testing
