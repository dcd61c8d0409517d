// The shipped main scene, loaded from the real content folder with the shipped settings: every
// reference the interface and the services need is wired, every button calls its method and can
// be pressed where it stands, and the menu shows the stored progress.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/runner/touch_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/store_manager.h"
#include "game/ui/continue_panel.h"
#include "game/ui/get_dance_panel_handler.h"
#include "game/ui/info_panel.h"
#include "game/ui/reward_box.h"
#include "game/ui/ui_controller.h"
#include "platform/ads/ad_network.h"

namespace game {
namespace {

// Starts the engine on the shipped content and checks the main scene through its objects, texts
// and presses. Start builds an engine, stores progress in its preferences, loads "Main" and runs
// one frame. The tests then find objects by path or through the controllers' static instances, and
// move time on with Tick and RunFor, since nothing happens between frames on its own. Buttons are
// tried in two ways: Click calls the button directly, while ExpectPressReaches asks the event
// system what a finger at that point would hit.
constexpr float kFrame = 1 / 60.f;
const std::filesystem::path kContent = GK_SOURCE_DIR "/content";

class ShippedMainScene : public ::testing::Test {
protected:
    // The engine as the game starts it, with the store holding `level` and `money` already.
    void Start(int32_t level = 0, int32_t money = 0,
               engine::RuntimePlatform platform = engine::RuntimePlatform::Other) {
        // The assertions in here leave only this helper, not the test that called it. That is why
        // tests check the instances they need before following them.
        std::string error;
        std::optional<engine::Settings> settings = engine::Settings::Load(kContent / "settings.json", {}, &error);
        ASSERT_TRUE(settings) << error;
        engine::EngineConfig config;
        config.contentDir = kContent;
        config.platform = platform;
        config.settings = std::move(*settings);
        // On a second Start in one test the new engine is built first, and the old one is
        // destroyed when the pointer is replaced. Object pointers kept from before are then no
        // longer valid.
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        // Zero leaves the key unset, so the default arguments give the state of a first start.
        // Both values must be stored before the scene loads, because it shows them from its first
        // frames on.
        if (level != 0) engine().preferences().SetInt("CurrentLevel", level);
        if (money != 0) engine().preferences().SetInt("CurrentMoney", money);
        ASSERT_TRUE(engine().LoadSceneNow("Main")) << ::testing::PrintToString(log.Texts());
        Tick();
    }

    [[nodiscard]] engine::Engine& engine() { return *engine_; }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().Tick(kFrame);
    }
    // Rounds down and adds a frame, so the time asked for is not cut short. For 0.3 seconds the
    // quotient is 18, giving 19 frames, or 18 if rounding leaves it just below.
    void RunFor(float seconds) { Tick(static_cast<int>(seconds / kFrame) + 1); }

    // Records a failure for a missing object but lets the test go on, so callers still have to
    // handle null. Where absence is a legal result, the tests call FindByPath on the engine
    // instead.
    [[nodiscard]] engine::GameObject* Find(const std::string& path) {
        engine::GameObject* object = engine().FindByPath(path);
        EXPECT_NE(object, nullptr) << "no object at " << path;
        return object;
    }
    [[nodiscard]] std::string TextAt(const std::string& path) {
        engine::GameObject* object = Find(path);
        const auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
        return label ? label->text : "<no text at " + path + ">";
    }
    void Click(const std::string& path) {
        engine::GameObject* object = Find(path);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        // Click() is called on the component and passes by the event system, so whether the button
        // is shown has to be checked here. Whether something covers it is left to
        // ExpectPressReaches.
        ASSERT_TRUE(button->isActiveAndEnabled()) << path << " is not shown";
        button->Click();
    }

    // Every field the type describes holds something: a reference reaches an object, an asset or
    // template is loaded, a value is set.
    static void ExpectEveryFieldSet(const engine::Component& component) {
        // Walks the fields registered for the type, so a field added to the registry is checked
        // without a change here.
        const engine::TypeInfo* type = component.typeInfo();
        ASSERT_NE(type, nullptr);
        for (const engine::FieldInfo& field : type->fields) {
            // A reference is judged by the object it leads to. Any other field is turned into JSON
            // and passes with every value except null.
            if (field.referencedObject)
                EXPECT_NE(field.referencedObject(component), nullptr) << type->name << "." << field.name;
            else
                EXPECT_FALSE(field.write(component).is_null()) << type->name << "." << field.name;
        }
    }

    // A press at the middle of the object's rectangle reaches that object, nothing drawn over it.
    void ExpectPressReaches(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr);
        // Asks for the whole chain of parents to be active, since an object that is on inside a
        // hidden panel cannot be pressed.
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is not shown";
        auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        engine::GameObject* hit = engine().eventSystem().PressTargetAt(rect->ScreenRect().center());
        EXPECT_EQ(hit, object) << path << " is covered by " << (hit ? hit->name() : "nothing");
    }

    [[nodiscard]] engine::GameObject* PressTargetAtScreenMiddle() {
        return engine().eventSystem().PressTargetAt(engine().eventSystem().screenSize() * 0.5f);
    }

    // Looked up anew on each call, because Start may have replaced the engine the network belongs
    // to.
    [[nodiscard]] platform::ads::AdNetwork& network() { return platform::ads::AdNetwork::For(engine()); }
    [[nodiscard]] bool WaitForVideo() {
        // Gives up after 600 frames, which is 10 seconds at 60 frames a second. The second query
        // below tells a loaded video from a wait that ran out.
        for (int i = 0; i < 600 && !network().IsLoaded(platform::ads::AdKind::RewardedVideo); ++i) Tick();
        return network().IsLoaded(platform::ads::AdKind::RewardedVideo);
    }

    // Declared before the engine, so it is built earlier and destroyed later, and is there for the
    // engine's whole life. It also gathers over several Starts in one test.
    engine::LogCapture log;

private:
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ShippedMainScene, LoadsWithoutAnErrorAndWiresEveryFieldOfTheInterface) {
    Start();
    // Ten more frames give errors that show up only after the first frame a chance to be logged.
    Tick(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
    ASSERT_TRUE(GameController::instance);
    EXPECT_TRUE(GameController::instance->levelBuilt());

    ASSERT_TRUE(UIController::instance);
    const UIController& ui = *UIController::instance;
    ExpectEveryFieldSet(ui);
    engine::GameObject* store = Find("StorePanel");
    ASSERT_TRUE(store && store->GetComponent<StoreManager>());
    ExpectEveryFieldSet(*store->GetComponent<StoreManager>());
    ASSERT_TRUE(ui.continuePanel && ui.continuePanel->GetComponent<ContinuePanel>());
    ExpectEveryFieldSet(*ui.continuePanel->GetComponent<ContinuePanel>());
    ASSERT_TRUE(ui.getDancePanel && ui.getDancePanel->GetComponent<GetDancePanelHandler>());
    ExpectEveryFieldSet(*ui.getDancePanel->GetComponent<GetDancePanelHandler>());

    // The checks above mostly record a failure and carry on, and a fatal one inside a helper
    // leaves just the helper. This stops the test before an unset reference is followed below.
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the checks below follow the references";

    EXPECT_NE(ui.settingsPanel->GetComponent<engine::Animator>(), nullptr);
    for (const engine::Ref<engine::GameObject>* toggle : {&ui.soundFXButton, &ui.soundMusicButton, &ui.vibrationButton})
        EXPECT_NE((*toggle)->GetComponent<engine::Image>(), nullptr) << (*toggle)->name();
    EXPECT_EQ(ui.levelBar->type, engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(ui.levelBar->fillAmount(), 0.0f);
    // If on and off shared one sprite, a toggle would look the same in both states.
    for (const auto& [on, off] :
         {std::pair{ui.soundFX_on, ui.soundFX_off}, std::pair{ui.soundMusic_on, ui.soundMusic_off},
          std::pair{ui.vibration_on, ui.vibration_off}})
        EXPECT_NE(on->name, off->name);
    // These paths are resource paths, of the kind LoadPrefab takes, and not places in the scene.
    EXPECT_EQ(ui.rateUsPanel->path(), "UI/RateUsPanel");
    EXPECT_EQ(ui.rewardBoxPanel->path(), "UI/RewardBox");

    // Shown only by the code, never by the scene itself.
    for (const engine::Ref<engine::GameObject>* hidden :
         {&ui.gameOverPanel, &ui.successPanel, &ui.continuePanel, &ui.getDancePanel, &ui.fiveXClaimButton})
        EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->name();
    // activeSelf reads an object's own switch and ignores its parents. So the restart button below
    // can count as on although the game-over panel that holds it is off.
    EXPECT_FALSE(store->GetComponent<StoreManager>()->watchAdsButton->gameObject().activeSelf());
    // The continue panel hides it while the offer runs; without an offer it is the way on.
    EXPECT_TRUE(ui.continuePanel->GetComponent<ContinuePanel>()->restartButton->activeSelf());
}

TEST_F(ShippedMainScene, TheServicesAreEachOnARootOfTheirOwnWithTheirSettings) {
    struct Case {
        engine::RuntimePlatform platform;
        std::string key;
    };
    // The same settings file has to yield a different key for each platform, so the engine is
    // started once per row.
    const Case cases[] = {{engine::RuntimePlatform::Other, "desktop"},
                          {engine::RuntimePlatform::Android, "gk-android-demo"},
                          {engine::RuntimePlatform::IPhonePlayer, "gk-ios-demo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Start(0, 0, c.platform);
        ASSERT_TRUE(AdManager::instance);
        EXPECT_EQ(AdManager::instance->app_key, c.key);
        EXPECT_DOUBLE_EQ(AdManager::instance->adShownFrequency, 60.0);
        // A path without a slash names an object at the top of the scene, which shows that the
        // manager sits on a root of its own.
        EXPECT_EQ(&AdManager::instance->gameObject(), engine().FindByPath("AdManager"));
        ASSERT_TRUE(SoundManager::instance);
        EXPECT_EQ(&SoundManager::instance->gameObject(), engine().FindByPath("SoundManager"));
        ASSERT_FALSE(SoundManager::instance->sounds.empty());
        // The first sound stands for the list: its name, its clip and its source are looked at.
        const Sound& punch = SoundManager::instance->sounds.front();
        EXPECT_EQ(punch.name, "Punch");
        EXPECT_TRUE(punch.clip && punch.source) << "the clip, and the source made for it at start";
        ASSERT_TRUE(DataManager::instance);
        EXPECT_EQ(&DataManager::instance->gameObject(), engine().FindByPath("DataManager"));
    }
}

TEST_F(ShippedMainScene, EveryOperationOfTheInterfaceIsBoundToItsButton) {
    Start();
    ASSERT_TRUE(UIController::instance);
    const UIController& ui = *UIController::instance;
    ASSERT_TRUE(ui.continuePanel && ui.continuePanel->GetComponent<ContinuePanel>());
    const ContinuePanel& offer = *ui.continuePanel->GetComponent<ContinuePanel>();
    struct Case {
        engine::GameObject* button;
        std::string component;
        std::string method;
    };
    // Where a controller holds a reference to the button, the row uses it, which tests the
    // reference along with the binding. The others are found by path.
    const Case cases[] = {
        {Find("Canvas/MainPanel/SettingsButton"), "UIController", "Settings"},
        {ui.soundFXButton.get(), "UIController", "SetSoundFX"},
        {ui.soundMusicButton.get(), "UIController", "SetSoundMusic"},
        {ui.vibrationButton.get(), "UIController", "SetVibration"},
        {ui.fiveXClaimButton.get(), "UIController", "ClaimFiveTime"},
        // The plain claim sits in the multiplied claim's group, so a granted multiplied claim hides it.
        {Find("Canvas/SuccessPanel/Claims/ClaimButton"), "UIController", "ClaimMoney"},
        {ui.getDanceButton.get(), "UIController", "OnPressGetNewDance"},
        {offer.restartButton.get(), "UIController", "Restart"},
        {Find("Canvas/GameOverPanel/ContinuePanel/WatchButton"), "ContinuePanel", "OnPressWatchAdButton"},
        {offer.noButton.get(), "ContinuePanel", "ClosePanel"},
        {Find("Canvas/MainPanel/StoreButton"), "StoreManager", "OnPressOpenPanel"},
        {Find("StorePanel/WatchAdsButton"), "StoreManager", "OnPressWatchAdsButton"},
        {Find("StorePanel/BackButton"), "StoreManager", "OnPressBackButton"},
    };
    for (const Case& c : cases) {
        // Comes before the trace, which reads the button's name.
        ASSERT_NE(c.button, nullptr) << c.method;
        SCOPED_TRACE(c.button->name() + " -> " + c.component + "." + c.method);
        auto* button = c.button->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        // Exactly one binding: with none the button does nothing, and a second would run another
        // method on the same press.
        ASSERT_EQ(button->onClick.size(), 1u);
        const engine::Binding& binding = button->onClick.front();
        EXPECT_EQ(binding.component, c.component);
        EXPECT_EQ(binding.method, c.method);
        ASSERT_TRUE(binding.target);
        const engine::Component* target = nullptr;
        // The binding holds the component's name as text, so the target object is searched for a
        // component whose registered type has that name.
        for (const std::shared_ptr<engine::Component>& component : binding.target->components())
            if (component->typeInfo() && component->typeInfo()->name == c.component) target = component.get();
        EXPECT_NE(target, nullptr) << "the target " << binding.target->name() << " has no " << c.component;
    }
    ASSERT_TRUE(ui.fiveXClaimButton);
    // Index 5 is the row of the plain ClaimButton. A row inserted above it needs this number
    // changed.
    EXPECT_EQ(ui.fiveXClaimButton->parentObject(), cases[5].button->parentObject());
}

TEST_F(ShippedMainScene, TheMenuShowsTheStoredLevelAndBalance) {
    struct Case {
        int32_t level;
        int32_t money;
        std::string levelText;
        std::string moneyText;
        bool ratingPanel;
    };
    // The stored level counts from 0 and the label from 1, so 3 shows as "LEVEL 4". The rating
    // panel is expected at a stored 6 and already gone at 7, which pins it to a single level.
    const Case cases[] = {
        {0, 0, "LEVEL 1", "0", false},
        {3, 275, "LEVEL 4", "275", false},
        {6, 1200, "LEVEL 7", "1200", true},
        {7, 1200, "LEVEL 8", "1200", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        // The capture outlives each engine, so without this an error from one row would be counted
        // again in the next.
        log.Clear();
        Start(c.level, c.money);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(TextAt("Canvas/MainPanel/LevelText"), c.levelText);
        EXPECT_EQ(TextAt("Canvas/MainPanel/CoinBar/MoneyText"), c.moneyText);
        // Uses the engine's own lookup, because Find would record a failure in the rows that
        // expect no panel.
        EXPECT_EQ(engine().FindByPath("Canvas/MainPanel/RateUsPanel") != nullptr, c.ratingPanel);

        // The store has a balance label of its own, read after the panel is opened and a frame has
        // passed.
        Click("Canvas/MainPanel/StoreButton");
        Tick();
        EXPECT_EQ(TextAt("StorePanel/CoinBar/MoneyText"), c.moneyText);
    }
}

TEST_F(ShippedMainScene, EachSettingsToggleSwitchesBetweenItsShippedSprites) {
    struct Case {
        std::string path;
        std::string key;
        std::string on;
        std::string off;
    };
    const Case cases[] = {
        {"Canvas/MainPanel/SettingsPanel/SoundFXButton", "SoundFX", "SoundFXOn", "SoundFXOff"},
        {"Canvas/MainPanel/SettingsPanel/SoundMusicButton", "SoundMusic", "SoundMusicOn", "SoundMusicOff"},
        {"Canvas/MainPanel/SettingsPanel/VibrationButton", "Vibration", "VibrationOn", "VibrationOff"},
    };
    // Nothing is stored for the toggles, so the first sprite checked below is the one shown by
    // default: on.
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::GameObject* toggle = Find(c.path);
        const auto* image = toggle ? toggle->GetComponent<engine::Image>() : nullptr;
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->name, c.on);
        Click(c.path);
        // The image component stays the same while its sprite is exchanged, so the sprite is read
        // again after each click.
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->name, c.off);
        // The fallback of -1 tells a stored 0 from a key that was not written at all.
        EXPECT_EQ(engine().preferences().GetInt(c.key, -1), 0);
        Click(c.path);
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->name, c.on);
        EXPECT_EQ(engine().preferences().GetInt(c.key, -1), 1);
    }
}

TEST_F(ShippedMainScene, PressesReachTheTouchAreaAndEveryShownButton) {
    Start();
    ASSERT_TRUE(GameController::instance && UIController::instance);
    engine::GameObject* touchArea = Find("Canvas/TouchArea");
    ASSERT_TRUE(touchArea && touchArea->GetComponent<TouchController>());
    EXPECT_EQ(PressTargetAtScreenMiddle(), touchArea) << "the first touch starts the run";
    for (const char* path : {"Canvas/MainPanel/SettingsButton", "Canvas/MainPanel/StoreButton"})
        ExpectPressReaches(path);
    const char* settings[] = {"Canvas/MainPanel/SettingsPanel/SoundFXButton",
                              "Canvas/MainPanel/SettingsPanel/SoundMusicButton",
                              "Canvas/MainPanel/SettingsPanel/VibrationButton"};
    for (const char* path : settings) {
        // Takes each button's middle while the panel is closed. The same three buttons must take
        // the press once it is open.
        const engine::Vector2 centre = Find(path)->GetComponent<engine::RectTransform>()->ScreenRect().center();
        EXPECT_NE(engine().eventSystem().PressTargetAt(centre), Find(path)) << path << " while the panel is closed";
    }
    // Each call to Settings() switches the panel over: this one opens it and the one after the
    // checks closes it. The 0.3 seconds let its movement finish before positions are read.
    UIController::instance->Settings();
    RunFor(0.3f);
    for (const char* path : settings) ExpectPressReaches(path);
    UIController::instance->Settings();
    RunFor(0.3f);

    GameController::instance->StartGame();
    // Waits a little past the start delay, so the switch to riding has happened and does not hang
    // on the exact frame.
    RunFor(GameController::kStartDelay + 0.1f);
    ASSERT_TRUE(GameController::instance->isGameOn);
    EXPECT_FALSE(engine().FindByPath("Canvas/MainPanel")->activeSelf());
    EXPECT_EQ(PressTargetAtScreenMiddle(), touchArea) << "riding";

    // A video has to be ready before the game-over screen appears, since the watch button checked
    // next offers one.
    ASSERT_TRUE(WaitForVideo());
    UIController::instance->GameOver();
    Tick();
    ExpectPressReaches("Canvas/GameOverPanel/ContinuePanel/WatchButton");
    EXPECT_NE(PressTargetAtScreenMiddle(), touchArea) << "the game-over screen keeps the finger off the road";
    // The buttons come one after another: the refusal must be reachable after about 3.2 seconds,
    // and the restart button 2 seconds later, at about 5.2 in all.
    RunFor(3.2f);
    ExpectPressReaches("Canvas/GameOverPanel/ContinuePanel/NoButton");
    RunFor(2.0f);
    ExpectPressReaches("Canvas/GameOverPanel/RestartButton");

    // Switched off by hand, so the game-over screen does not lie over the success screen tested in
    // the same run.
    UIController::instance->gameOverPanel->SetActive(false);
    ASSERT_TRUE(WaitForVideo());
    UIController::instance->Success();
    RunFor(2.1f);
    ExpectPressReaches("Canvas/SuccessPanel/Claims/FiveXClaimButton");
    ExpectPressReaches("Canvas/SuccessPanel/Claims/ClaimButton");
}

TEST_F(ShippedMainScene, TheDanceOfferOnAFifthLevelCanBePressedAndPreviewsTheDance) {
    // A stored 4 is the fifth level, as levels are stored counting from 0.
    Start(4);
    ASSERT_TRUE(WaitForVideo());
    ASSERT_TRUE(UIController::instance);
    UIController::instance->Success();
    RunFor(2.1f);
    const UIController& ui = *UIController::instance;
    ASSERT_TRUE(ui.getDancePanel->activeInHierarchy());
    // The dance offer takes the place of the multiplied claim, while the plain claim stays within
    // reach.
    EXPECT_FALSE(ui.fiveXClaimButton->activeSelf());
    ExpectPressReaches("Canvas/SuccessPanel/GetDancePanel/GetDanceButton");
    ExpectPressReaches("Canvas/SuccessPanel/Claims/ClaimButton");
    const GetDancePanelHandler& handler = *ui.getDancePanel->GetComponent<GetDancePanelHandler>();
    EXPECT_TRUE(handler.platform->activeSelf());
    EXPECT_EQ(handler.dancer->currentState(), "Dance5") << "the default dance limit is 5";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(ShippedMainScene, ThePopUpTemplatesLoadAndShowTheirContentOnTheCanvas) {
    Start();
    engine::Resources& resources = engine().resources();
    // The reward box goes under the first canvas found: the interface's, not the store's.
    ASSERT_NE(engine().FindObjectOfType<engine::Canvas>(), nullptr);
    engine::Transform& canvas = engine().FindObjectOfType<engine::Canvas>()->transform();
    ASSERT_EQ(&canvas.gameObject(), engine().FindByPath("Canvas"));

    const std::shared_ptr<const engine::Prefab> rewardBox = resources.LoadPrefab("UI/RewardBox");
    ASSERT_TRUE(rewardBox);
    // Made as a child of the canvas, which is why the close button is found under
    // "Canvas/RewardBox" below.
    engine::Ref<engine::GameObject> box = engine().Instantiate(*rewardBox, {}, engine::Identity(), &canvas);
    ASSERT_TRUE(box);
    // Set before the first frame after creation, so the label checked after that frame already
    // shows the amount.
    box->GetComponent<RewardBox>()->money = 150;
    ExpectEveryFieldSet(*box->GetComponent<RewardBox>());
    Tick();
    EXPECT_EQ(box->GetComponent<RewardBox>()->moneyText->text, "150");
    RunFor(0.5f);
    ExpectPressReaches("Canvas/RewardBox/CloseButton");

    const std::shared_ptr<const engine::Prefab> info = resources.LoadPrefab("UI/InfoPanel");
    ASSERT_TRUE(info);
    engine::Ref<engine::GameObject> notice = engine().Instantiate(*info, {}, engine::Identity(), &canvas);
    ASSERT_TRUE(notice && notice->GetComponent<InfoPanel>());
    EXPECT_NE(notice->GetComponentInChildren<engine::Text>(), nullptr);
    RunFor(3.0f);
    // The reference turns false once its object is destroyed, so the test needs no lookup by path.
    EXPECT_FALSE(notice) << "the notice removes itself";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace game
