// The interface as content wires it: every field by its content name, every button by the name
// of the method it calls, the reward box from its template, the reload that rebuilds the scene.

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/services/store_manager.h"
#include "game/ui/continue_panel.h"
#include "game/ui/get_dance_panel_handler.h"
#include "game/ui/reward_box.h"
#include "game/ui/ui_controller.h"
#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

using nlohmann::json;
using platform::ads::AdKind;

json Rect() { return {{"type", "RectTransform"}}; }
json TextOf(const std::string& text) { return {{"type", "Text"}, {"text", text}}; }
// The extra pair of braces makes onClick an array with one call in it. The target is an object
// path, and component and method are looked up by name, so a misspelt string shows up when the
// scene loads or the button is clicked, not when the test is compiled.
json ClickCalls(const std::string& target, const std::string& component, const std::string& method) {
    return {{"type", "Button"}, {"onClick", {{{"target", target}, {"component", component}, {"method", method}}}}};
}
// Puts the RectTransform in front of the given components. Components must be a JSON array,
// because insert throws on a null value; this is why the defaults are json::array() and not an
// empty brace pair.
json Node(const std::string& name, json components = json::array(), json children = json::array(), bool active = true) {
    components.insert(components.begin(), Rect());
    return {{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

// Builds the scene as nested JSON whose parts refer to each other by full path from the root.
// Renaming or moving a node therefore means changing the matching onClick targets and component
// fields, as well as the paths used in the tests.
json MainScene() {
    const json menu = Node("Menu", json::array(), {Node("Money", {TextOf("0")}), Node("Level", {TextOf("")})});
    // Each toggle carries an Image beside its Button, and its onClick targets the controller on
    // the separate UI object, not the toggle itself.
    const json toggles =
        json::array({Node("SoundFX", {{{"type", "Image"}}, ClickCalls("UI", "UIController", "SetSoundFX")}),
                     Node("SoundMusic", {{{"type", "Image"}}, ClickCalls("UI", "UIController", "SetSoundMusic")}),
                     Node("Vibration", {{{"type", "Image"}}, ClickCalls("UI", "UIController", "SetVibration")})});
    const json settings = Node("Settings", {{{"type", "Animator"}}}, toggles);
    // Two levels start inactive: the screen and, within it, the continue panel. Restart is a
    // sibling of Continue and not its child, so it remains when the continue panel removes itself.
    const json gameOver =
        Node("GameOver", json::array(),
             {Node("Restart", {ClickCalls("UI", "UIController", "Restart")}),
              Node("Continue",
                   {{{"type", "ContinuePanel"},
                     {"fill", "Canvas/GameOver/Continue/Fill"},
                     {"noButton", "Canvas/GameOver/Continue/No"},
                     {"restartButton", "Canvas/GameOver/Restart"}}},
                   {Node("Fill", {{{"type", "Image"}}}),
                    Node("No", {ClickCalls("Canvas/GameOver/Continue", "ContinuePanel", "ClosePanel")}),
                    Node("Watch", {ClickCalls("Canvas/GameOver/Continue", "ContinuePanel", "OnPressWatchAdButton")})},
                   false)},
             false);
    // The screen, the multiplied claim and the dance offer all start inactive, so a test that
    // finds one of them active knows that the controller showed it. Claim and FiveX share one
    // parent, which lets both be hidden together.
    const json success =
        Node("Success", json::array(),
             {Node("Reward", {TextOf("0")}),
              Node("Claims", json::array(),
                   {Node("Claim", {ClickCalls("UI", "UIController", "ClaimMoney")}),
                    Node("FiveX", {ClickCalls("UI", "UIController", "ClaimFiveTime")}, json::array(), false)}),
              Node("GetDance",
                   {{{"type", "GetDancePanelHandler"},
                     {"dancer", "Canvas/Success/GetDance/Dancer"},
                     {"platform", "Canvas/Success/GetDance/Platform"},
                     {"button", "Canvas/Success/GetDance/Watch"}}},
                   {Node("Dancer", {{{"type", "Animator"}}}), Node("Platform", json::array(), json::array(), false),
                    Node("Watch", {ClickCalls("UI", "UIController", "OnPressGetNewDance")})},
                   false)},
             false);
    // Watch starts inactive, and clicking it succeeds only after something has activated it; the
    // store test loads a video and runs a frame first.
    const json store = Node(
        "Store",
        {{{"type", "StoreManager"}, {"userMoneyText", "Canvas/Store/Money"}, {"watchAdsButton", "Canvas/Store/Watch"}}},
        {Node("Money", {TextOf("")}),
         Node("Watch", {ClickCalls("Canvas/Store", "StoreManager", "OnPressWatchAdsButton")}, json::array(), false),
         Node("Back", {ClickCalls("Canvas/Store", "StoreManager", "OnPressBackButton")})});
    // Written out by hand because Node would add a RectTransform, while the root carries a Canvas
    // component alone.
    const json canvas = {{"name", "Canvas"},
                         {"components", {{{"type", "Canvas"}}}},
                         {"children",
                          {menu, Node("SettingsButton", {ClickCalls("UI", "UIController", "Settings")}), settings,
                           Node("LevelBar", {{{"type", "Image"}}}), gameOver, success, store}}};
    // Most values are scene paths, but rateUsPanel and rewardBoxPanel name templates that SetUp
    // writes to the content under the same names. The six sprites are explicitly null, which must
    // load without an error.
    const json ui = {{"name", "UI"},
                     {"components",
                      {{{"type", "UIController"},
                        {"menuMoneyText", "Canvas/Menu/Money"},
                        {"levelText", "Canvas/Menu/Level"},
                        {"successPanelRewardText", "Canvas/Success/Reward"},
                        {"soundFXButton", "Canvas/Settings/SoundFX"},
                        {"soundMusicButton", "Canvas/Settings/SoundMusic"},
                        {"vibrationButton", "Canvas/Settings/Vibration"},
                        {"settingsPanel", "Canvas/Settings"},
                        {"successPanel", "Canvas/Success"},
                        {"gameOverPanel", "Canvas/GameOver"},
                        {"rateUsPanel", "UI/RateUs"},
                        {"getDancePanel", "Canvas/Success/GetDance"},
                        {"getDanceButton", "Canvas/Success/GetDance/Watch"},
                        {"fiveXClaimButton", "Canvas/Success/Claims/FiveX"},
                        {"rewardBoxPanel", "UI/RewardBox"},
                        {"continuePanel", "Canvas/GameOver/Continue"},
                        {"levelBar", "Canvas/LevelBar"},
                        {"soundFX_on", nullptr},
                        {"soundFX_off", nullptr},
                        {"soundMusic_on", nullptr},
                        {"soundMusic_off", nullptr},
                        {"vibration_on", nullptr},
                        {"vibration_off", nullptr}}}}};
    // The stores and the ads sit on an object of their own, apart from the canvas and the
    // controller.
    const json services = {
        {"name", "Services"},
        {"components", {{{"type", "DataManager"}}, {{"type", "AdManager"}, {"app_key", "test-key"}}}}};
    return {{"objects", {services, canvas, ui}}};
}

// Paths here are relative to the template: "." is its own root and "MoneyText" a child. A full
// scene path would not do, since the box gets its place under the canvas only when it is created.
json RewardBoxTemplate() {
    return Node("RewardBox", {{{"type", "RewardBox"}, {"moneyText", "MoneyText"}}},
                {Node("MoneyText", {TextOf("0")}), Node("Close", {ClickCalls(".", "RewardBox", "Disappear")})});
}

class UiContentTest : public testing::UiSceneTest {
protected:
    // The order matters: the content has to exist before the engine is made, because the scene
    // loads from it, and the log is cleared in between so that the error count covers that load
    // alone. The final Tick runs the start steps, so each test begins with the texts already
    // filled in.
    void SetUp() override {
        content.Write("Scenes/Main", MainScene());
        content.Write("UI/RewardBox", RewardBoxTemplate());
        content.Write("UI/RateUs", Node("RateUsPanel"));
        log.Clear();
        MakeEngine(engine::RuntimePlatform::Other);
        // A field or method name that content and code disagree on is expected to surface here as
        // an error, before any test body runs.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
        Tick();
    }

    // Presses a button the way a player could: it has to exist, carry a Button and be visible with
    // all its parents. A failed ASSERT leaves only this helper, and the calling test then
    // continues with its next line.
    void Click(const std::string& path) {
        engine::GameObject* object = engine().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->isActiveAndEnabled()) << path << " is not shown";
        button->Click();
    }
};

TEST_F(UiContentTest, EveryFieldLoadsByItsContentName) {
    ASSERT_TRUE(UIController::instance);
    const UIController& ui = *UIController::instance;
    // Nothing is stored, so the level index is 0 and the text shows index plus one.
    EXPECT_EQ(ui.levelText->text, "LEVEL 1");
    // The sprites are left out of this check because the scene sets them to null.
    EXPECT_TRUE(ui.menuMoneyText && ui.successPanelRewardText && ui.soundFXButton && ui.soundMusicButton &&
                ui.vibrationButton && ui.settingsPanel && ui.successPanel && ui.gameOverPanel && ui.rateUsPanel &&
                ui.getDancePanel && ui.getDanceButton && ui.fiveXClaimButton && ui.rewardBoxPanel && ui.continuePanel &&
                ui.levelBar);
    ASSERT_TRUE(StoreManager::instance);
    EXPECT_TRUE(StoreManager::instance->userMoneyText && StoreManager::instance->watchAdsButton);
    EXPECT_EQ(StoreManager::instance->userMoneyText->text, "0");
}

TEST_F(UiContentTest, SettingsButtonsCallTheirMethodsByName) {
    Click("Canvas/SettingsButton");
    EXPECT_EQ(engine().FindByPath("Canvas/Settings")->GetComponent<engine::Animator>()->TriggerCount("isRun"), 1);
    Click("Canvas/Settings/SoundFX");
    Click("Canvas/Settings/SoundMusic");
    Click("Canvas/Settings/Vibration");
    // With no key stored a toggle counts as on, so the first press writes 0 for each of the three.
    EXPECT_EQ(Stored("SoundFX"), 0);
    EXPECT_EQ(Stored("SoundMusic"), 0);
    EXPECT_EQ(Stored("Vibration"), 0);
}

TEST_F(UiContentTest, AMultipliedClaimRunsFromItsButtonToTheReloadOnTheNextLevel) {
    // The video has to be loaded before Success, which decides at that moment whether the
    // multiplied claim is offered.
    ASSERT_TRUE(WaitForVideo());
    UIController::instance->Success();
    // The success screen opens two seconds and one frame after the call; before that, Click would
    // fail because the button is not shown.
    RunFor(2.1f);
    Click("Canvas/Success/Claims/FiveX");
    FinishVideo();
    // Gives the new reward box its first frame, in which its text is filled in.
    Tick();
    engine::GameObject* box = engine().FindByPath("Canvas/RewardBox");
    ASSERT_NE(box, nullptr);
    // Level index 0 earns 0 * 15 + 50 = 50, and the granted claim triples it to 150.
    EXPECT_EQ(box->GetComponent<RewardBox>()->moneyText->text, "150");
    EXPECT_EQ(Stored("CurrentMoney"), 150);
    EXPECT_EQ(Stored("CurrentLevel"), 1);

    RunFor(0.5f);
    Click("Canvas/RewardBox/Close");
    // Closing the box takes a moment before the scene reloads, so the new interface is looked for
    // after half a second.
    RunFor(0.5f);
    ASSERT_TRUE(UIController::instance) << "the reloaded scene brings a new interface";
    // The stored index is now 1, shown as 2. The box is gone because it belonged to the old scene,
    // while the balance comes back from the store.
    EXPECT_EQ(UIController::instance->levelText->text, "LEVEL 2");
    EXPECT_EQ(UIController::instance->menuMoneyText->text, "150");
    EXPECT_EQ(engine().FindByPath("Canvas/RewardBox"), nullptr);
}

TEST_F(UiContentTest, TheContinueOfferIsWatchedFromItsButtonAndTheRestartButtonReloads) {
    ASSERT_TRUE(WaitForVideo());
    UIController::instance->GameOver();
    // Lets the continue panel run its start step before its button is used.
    Tick();
    Click("Canvas/GameOver/Continue/Watch");
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
    FinishVideo();
    EXPECT_FALSE(engine().FindByPath("Canvas/GameOver")->activeSelf()) << "the continue was granted";

    // The continue panel removed itself after the first offer, so this second game over leaves
    // Restart visible and clickable.
    UIController::instance->GameOver();
    // Kept as an address to compare with, not to use: the reload destroys the object behind it.
    const UIController* first = UIController::instance.get();
    Click("Canvas/GameOver/Restart");
    Tick();
    EXPECT_NE(UIController::instance.get(), first);
}

TEST_F(UiContentTest, TheStorePanelsButtonsWatchAVideoAndGoBack) {
    ASSERT_TRUE(WaitForVideo());
    // One frame after the video is ready, the store has shown its Watch button.
    Tick();
    Click("Canvas/Store/Watch");
    FinishVideo();
    // The label counts up from 0 to the 1000 coins of the video, so it needs time to arrive.
    RunFor(1.0f);
    EXPECT_EQ(StoreManager::instance->userMoneyText->text, "1000");
    Click("Canvas/Store/Back");
    EXPECT_FALSE(engine().FindByPath("Canvas/Store")->activeSelf());
}

}  // namespace
}  // namespace game
