#pragma once
// The level flow of one attempt: waits for the progress store, builds the level from its
// template, colours the road, and starts the run on the first touch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/core/color_configrator.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class GameController : public engine::Component {
public:
    static constexpr float kStartDelay = 0.4f;

    static engine::Ref<GameController> instance;

    // Carries the animator with the "isRun" trigger; hidden once the run is on.
    engine::Ref<engine::GameObject> mainPanel;
    std::shared_ptr<const ColorConfigrator> colorConfigurator;
    // The road's shared materials: 0 the outer ("around") one, 1 the middle one.
    std::vector<std::shared_ptr<engine::Material>> wayMaterials;
    bool isBonusLevel = false;
    // Before the level is built: a preset from the scene, -1 for none. After: the catalogue
    // index of the level being played.
    int32_t currentLevel = -1;
    bool isGameOn = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void StartNewLevel();
    // Coins above every eighth vertex of the main path from vertex 16 on, under "Coins".
    void SetupBonusLevel(const platform::bezier::VertexPath& mainPath);
    // Only the first call of an attempt on a built level acts.
    void StartGame();
    engine::Routine SetActiveStatus(engine::Ref<engine::GameObject> go, float time, bool status);

    // Whether StartNewLevel() built the level; a broken level never starts a run.
    [[nodiscard]] bool levelBuilt() const noexcept { return levelBuilt_; }

    static void Describe(engine::TypeBuilder<GameController>& type);

private:
    engine::Routine WaitForDataManager();
    // Colours the road of the level at currentLevel, which StartNewLevel() has checked.
    void SetUpLevel();
    // Why the level cannot be built from what is known before its template is placed; empty
    // when nothing is wrong.
    [[nodiscard]] std::string FindProblemBeforeBuild(const std::string& name) const;
    void ReportBrokenLevel(const std::string& name, int32_t index, const std::string& problem) const;
    void StopSkater();
    // Gives the level its main path; the problem that stops it, or nothing.
    [[nodiscard]] std::string AssembleMainPath();

    bool isStartAnimated = false;
    bool levelBuilt_ = false;
};

}  // namespace game
