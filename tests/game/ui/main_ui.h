/*
 * Creates an interface tree in code and keeps plain pointers to its pieces in one struct, so tests
 * can drive the controllers and read the results without searching the scene. BuildUi makes the
 * objects, adds the components and fills in the UIController's references inside a single creation
 * batch. StartMainScene puts the progress store and the advertising component in place first, then
 * builds, then runs one frame so that the start steps are done when it returns. Fixtures derived
 * from the class reach the same struct through ui_.
 */
#pragma once
// The main scene's interface built in code, wired by hand as the scene wires it: the menu with its
// labels, settings panel and toggles, the level bar, the game-over screen with the continue panel
// and restart button, the success screen with the claim group and the new-dance offer, and the
// two templates (rating panel, reward box).

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "game/ui/continue_panel.h"
#include "game/ui/reward_box.h"
#include "game/ui/ui_controller.h"
#include "tests/game/ui/ui_scene.h"

namespace game::testing {

// The pointers own nothing: the objects live in the engine's scene, so an entry must not be used
// once its object has been destroyed. Only the sprites are kept alive from here.
struct MainUi {
    UIController* ui = nullptr;
    GameController* game = nullptr;
    PlayerController* player = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* mainPanel = nullptr;
    engine::Text* menuMoneyText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::GameObject* soundFXButton = nullptr;
    engine::GameObject* soundMusicButton = nullptr;
    engine::GameObject* vibrationButton = nullptr;
    engine::Animator* settingsAnimator = nullptr;
    engine::Image* levelBar = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
    engine::GameObject* continuePanel = nullptr;
    engine::GameObject* restartButton = nullptr;
    engine::GameObject* successPanel = nullptr;
    engine::GameObject* claimGroup = nullptr;
    engine::GameObject* claimButton = nullptr;
    engine::GameObject* fiveXClaimButton = nullptr;
    engine::GameObject* getDancePanel = nullptr;
    engine::GameObject* getDanceButton = nullptr;
    // Index 0 is the sound effects toggle, 1 the music toggle and 2 the vibration toggle, the
    // order BuildUi uses for its names and for the UIController's sprite fields.
    std::shared_ptr<engine::Sprite> on[3];
    std::shared_ptr<engine::Sprite> off[3];

    // Looks at the direct children of the main panel by object name. A child marked for
    // destruction can still be in the list, so it is left out: one old panel on its way out and
    // one new panel count as 1.
    [[nodiscard]] std::size_t RatingPanels() const {
        std::size_t count = 0;
        for (const auto& child : mainPanel->transform().children())
            if (child->name() == "RateUsPanel" && !child->destroyPending()) ++count;
        return count;
    }
    // The reward box under the canvas, or null.
    [[nodiscard]] RewardBox* rewardBox() const { return canvas->GetComponentInChildren<RewardBox>(); }
    // Returns the shared pointer itself, so a test can compare it by identity with an entry of on
    // or off. The object must carry an Image, as the three toggles do.
    [[nodiscard]] std::shared_ptr<engine::Sprite> SpriteOf(const engine::GameObject* toggle) const {
        return toggle->GetComponent<engine::Image>()->sprite;
    }
};

class MainUiTest : public UiSceneTest {
protected:
    // Builds the interface in one creation batch, as a scene load does; its start steps run in
    // the next frame.
    MainUi& BuildUi() {
        MainUi& m = ui_;
        // Many references below are assigned after their component is added, so the batch stays
        // open until the last one is set.
        engine().BeginCreationBatch();
        m.canvas = &Object("Canvas");
        m.canvas->AddComponent<engine::Canvas>();

        m.mainPanel = &Element("MainPanel", m.canvas);
        m.menuMoneyText = &Label("MoneyText", m.mainPanel);
        m.levelText = &Label("LevelText", m.mainPanel);

        engine::GameObject& settings = Element("SettingsPanel", m.canvas);
        m.settingsAnimator = settings.AddComponent<engine::Animator>();
        const char* toggleNames[3] = {"SoundFX", "SoundMusic", "Vibration"};
        engine::GameObject* toggles[3];
        for (int i = 0; i < 3; ++i) {
            toggles[i] = &Element(toggleNames[i], &settings);
            toggles[i]->AddComponent<engine::Image>();
            // Each sprite is an object of its own with a name such as "SoundFX_on" and no texture,
            // so a toggle's state can be told from the pointer alone.
            m.on[i] = std::make_shared<engine::Sprite>(engine::Sprite{std::string(toggleNames[i]) + "_on", nullptr});
            m.off[i] = std::make_shared<engine::Sprite>(engine::Sprite{std::string(toggleNames[i]) + "_off", nullptr});
        }
        m.soundFXButton = toggles[0];
        m.soundMusicButton = toggles[1];
        m.vibrationButton = toggles[2];

        m.levelBar = Element("LevelBar", m.canvas).AddComponent<engine::Image>();
        // Filled is the image type that can show just part of itself, which a progress bar needs.
        m.levelBar->type = engine::Image::Type::Filled;

        // The last argument creates the screen hidden. Its restart button is active but stays out
        // of sight until the screen is shown, while the continue panel is hidden in its own right
        // and does not come up with the screen.
        m.gameOverPanel = &Element("GameOverPanel", m.canvas, false);
        m.restartButton = &Element("RestartButton", m.gameOverPanel);
        m.continuePanel = &Element("ContinuePanel", m.gameOverPanel, false);
        auto* offer = m.continuePanel->AddComponent<ContinuePanel>();
        offer->fill = engine::RefTo(Element("Fill", m.continuePanel).AddComponent<engine::Image>());
        offer->noButton = engine::RefTo(&Element("NoButton", m.continuePanel));
        // The restart button is a sibling of the continue panel, not a child, so hiding the offer
        // leaves the button's own active flag alone.
        offer->restartButton = engine::RefTo(m.restartButton);

        m.successPanel = &Element("SuccessPanel", m.canvas, false);
        m.rewardText = &Label("RewardText", m.successPanel, "0");
        m.claimGroup = &Element("ClaimGroup", m.successPanel);
        m.claimButton = &Element("ClaimButton", m.claimGroup);
        m.fiveXClaimButton = &Element("FiveXClaimButton", m.claimGroup, false);
        m.getDancePanel = &Element("GetDancePanel", m.successPanel, false);
        m.getDanceButton = &Element("GetDanceButton", m.getDancePanel);

        // The level flow only lends its menu panel and run flag here; its start step stays off.
        m.game = Object("GameController").AddComponent<GameController>();
        m.game->enabled = false;
        m.game->mainPanel = engine::RefTo(m.mainPanel);
        m.player = Object("Player").AddComponent<PlayerController>();
        // Disabled before the batch closes, like the level flow above. Tests reach this component
        // through the returned struct.
        m.player->enabled = false;

        m.ui = Object("UI").AddComponent<UIController>();
        m.ui->menuMoneyText = engine::RefTo(m.menuMoneyText);
        m.ui->levelText = engine::RefTo(m.levelText);
        m.ui->successPanelRewardText = engine::RefTo(m.rewardText);
        m.ui->soundFXButton = engine::RefTo(m.soundFXButton);
        m.ui->soundMusicButton = engine::RefTo(m.soundMusicButton);
        m.ui->vibrationButton = engine::RefTo(m.vibrationButton);
        m.ui->settingsPanel = engine::RefTo(&settings);
        m.ui->successPanel = engine::RefTo(m.successPanel);
        m.ui->gameOverPanel = engine::RefTo(m.gameOverPanel);
        // The template is a callback, so each instantiation makes a fresh panel, as a root when no
        // parent is given. RatingPanels counts by the name used here, so the two must change
        // together. The callback holds this fixture's pointer and must not run after the fixture
        // is gone.
        m.ui->rateUsPanel =
            std::make_shared<CodePrefab>([this](engine::Engine&, engine::Transform* parent) -> engine::GameObject& {
                return Element("RateUsPanel", parent ? &parent->gameObject() : nullptr);
            });
        m.ui->getDancePanel = engine::RefTo(m.getDancePanel);
        m.ui->getDanceButton = engine::RefTo(m.getDanceButton);
        m.ui->fiveXClaimButton = engine::RefTo(m.fiveXClaimButton);
        m.ui->rewardBoxPanel =
            std::make_shared<CodePrefab>([this](engine::Engine&, engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& box = Element("RewardBox", parent ? &parent->gameObject() : nullptr);
                auto* reward = box.AddComponent<RewardBox>();
                // The label is wired before the box is returned, so whoever instantiates the
                // template only has to set the amount.
                reward->moneyText = engine::RefTo(&Label("MoneyText", &box, "0"));
                return box;
            });
        m.ui->continuePanel = engine::RefTo(m.continuePanel);
        m.ui->levelBar = engine::RefTo(m.levelBar);
        m.ui->soundFX_on = m.on[0];
        m.ui->soundFX_off = m.off[0];
        m.ui->soundMusic_on = m.on[1];
        m.ui->soundMusic_off = m.off[1];
        m.ui->vibration_on = m.on[2];
        m.ui->vibration_off = m.off[2];
        engine().EndCreationBatch();
        return m;
    }

    // The progress store, the advertising component and the interface, through their start steps.
    MainUi& StartMainScene(bool videos = true) {
        // Both components exist before the interface's start steps run in Tick. Stored values that
        // those steps should find have to be written before this call.
        AddDataManager();
        AddAdManager(videos);
        MainUi& m = BuildUi();
        Tick();
        return m;
    }

    // A member, so that the reference BuildUi returns lasts as long as the fixture. A second
    // BuildUi in one test would add a second tree and overwrite these pointers.
    MainUi ui_;
};

}  // namespace game::testing
