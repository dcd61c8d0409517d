/*
 * Builds one level and then holds the run back until that level stands. Start() launches a
 * coroutine that ends in StartNewLevel(), which checks what it can before placing anything; a
 * fault found after placing takes the new root objects away again. Success sets levelBuilt_,
 * without which StartGame() does nothing. StartGame() in turn launches SetActiveStatus(), which
 * turns isGameOn on after a delay. The focus and pause callbacks and the per-frame touch check end
 * in StopSkater().
 */
#include "game/core/game_controller.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/content/field_codec.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "game/runner/player_controller.h"
#include "game/services/analytic_event_handler.h"
#include "game/world/camera_controller.h"
#include "game/world/path_getter.h"

namespace game {
namespace {

constexpr const char* kBonusMarker = "Bonus";
// Must stay the length of kBonusMarker: BonusNumberText() cuts this many characters off the front
// of the name.
constexpr std::size_t kBonusMarkerLength = 5;
constexpr std::size_t kBonusColorCount = 5;
constexpr int kTargetFrameRate = 60;
constexpr std::size_t kFirstCoinVertex = 9;
constexpr std::size_t kCoinVertexStep = 8;
const engine::Vector3 kCoinLift{0.0f, 0.75f, 0.0f};
const engine::Vector3 kChestLift{0.0f, 0.35f, 0.0f};
constexpr const char* kPlayerTemplate = "Player/Player";
constexpr const char* kChestTemplate = "Chest";

// Finds the marker anywhere in the name, while the number is cut from a fixed place. "Bonus7"
// leaves "7", but "MyBonus7" leaves "us7", which does not parse, so FindProblemBeforeBuild()
// refuses it.
[[nodiscard]] bool IsBonusName(const std::string& name) { return name.find(kBonusMarker) != std::string::npos; }

// The text after "Bonus" as a non-negative decimal int32, or nothing.
[[nodiscard]] std::optional<int32_t> ParseBonusNumber(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "7a" stops before the end, "-3" parses but is negative, and a
    // number beyond int32 sets ec. Leading zeros pass, so "007" gives 7.
    if (text.empty() || ec != std::errc{} || ptr != end || value < 0) return std::nullopt;
    return value;
}

[[nodiscard]] bool HasTemplateFile(const engine::Resources& resources, const std::string& path) {
    std::error_code error;
    // With the error_code overload a file system error counts as a missing file instead of
    // throwing.
    return std::filesystem::is_regular_file(resources.contentDir() / (path + ".json"), error);
}

[[nodiscard]] std::string BonusNumberText(const std::string& name) { return name.substr(kBonusMarkerLength); }

// A refused level takes along what its creation steps put beside it: the path objects of its
// road pieces and of its main path are roots of their own.
void DestroyRootsNotIn(engine::Engine& engine, const std::vector<std::shared_ptr<engine::GameObject>>& before) {
    for (const std::shared_ptr<engine::GameObject>& root : engine.roots())
        if (std::find(before.begin(), before.end(), root) == before.end()) engine.Destroy(*root);
}

}  // namespace

engine::Ref<GameController> GameController::instance;

GK_REGISTER_COMPONENT(GameController);

void GameController::Describe(engine::TypeBuilder<GameController>& type) {
    type.Field("mainPanel", &GameController::mainPanel)
        .Field("colorConfigurator", &GameController::colorConfigurator)
        .Field("wayMaterials", &GameController::wayMaterials)
        .Field("currentLevel", &GameController::currentLevel)
        .Method("StartNewLevel", &GameController::StartNewLevel)
        .Method("StartGame", &GameController::StartGame);
}

void GameController::Awake() {
    instance = engine::RefTo(this);
    engine().application().targetFrameRate = kTargetFrameRate;
}

void GameController::Start() { StartCoroutine(WaitForDataManager()); }

// Looks once per frame, so the DataManager may be created before or after this component. The
// LevelManager is not waited for; if it is absent by then, StartNewLevel() logs an error and gives
// up.
engine::Routine GameController::WaitForDataManager() {
    while (!DataManager::instance) co_await engine::NextFrame{};
    StartNewLevel();
}

void GameController::StartNewLevel() {
    if (!DataManager::instance || !LevelManager::instance) {
        engine::Log::Error("GameController: cannot build a level without a DataManager and a LevelManager");
        return;
    }
    // On a phone the stored level always wins; elsewhere a preset from the scene becomes it.
    const bool fromStore = currentLevel == -1 || engine().application().isMobilePlatform();
    const int32_t index = fromStore ? DataManager::instance->level : currentLevel;
    const std::string name = LevelManager::instance->LevelName(index);
    // LevelName() gives an empty name for a negative index, and also for an entry that is itself
    // empty.
    if (name.empty()) {
        engine::Log::Error("Level index " + std::to_string(index) + " has no entry in the level catalogue");
        return;
    }
    // SetUpLevel() dereferences the configuration, the materials and the bonus number without
    // testing them, so this check has to pass first.
    if (const std::string problem = FindProblemBeforeBuild(name); !problem.empty()) {
        ReportBrokenLevel(name, index, problem);
        return;
    }
    const std::string path = "Levels/" + name;
    // Asked first so that a missing level is one line naming the level, not a loader error.
    if (!HasTemplateFile(engine().resources(), path)) {
        ReportBrokenLevel(name, index, "its template \"" + path + "\" is missing");
        return;
    }
    const std::shared_ptr<const engine::Prefab> prefab = engine().resources().LoadPrefab(path);
    if (!prefab) {
        ReportBrokenLevel(name, index, "its template \"" + path + "\" does not load");
        return;
    }
    // The same for the templates the level spawns.
    for (const char* spawned : {kPlayerTemplate, kChestTemplate}) {
        if (HasTemplateFile(engine().resources(), spawned)) continue;
        ReportBrokenLevel(name, index, std::string("the template \"") + spawned + "\" is missing");
        return;
    }
    // Both are loaded before the level is placed, so a failure here leaves nothing to clean up.
    const std::shared_ptr<const engine::Prefab> player = engine().resources().LoadPrefab(kPlayerTemplate);
    const std::shared_ptr<const engine::Prefab> chest = engine().resources().LoadPrefab(kChestTemplate);
    if (!player || !chest) {
        ReportBrokenLevel(
            name, index,
            std::string("the template \"") + (player ? kChestTemplate : kPlayerTemplate) + "\" does not load");
        return;
    }
    // Has to be taken before Instantiate(): DestroyRootsNotIn() treats each root absent from this
    // list as part of the refused level.
    const std::vector<std::shared_ptr<engine::GameObject>> rootsBefore = engine().roots();
    engine().Instantiate(*prefab, engine::Vector3{0.0f}, engine::Identity());
    // Runs after the level is placed, because the start point is looked up among the placed
    // objects.
    const std::string problem = AssembleMainPath();
    engine::GameObject* chestPoint = engine().Find("ChestPoint");
    if (!problem.empty() || !chestPoint) {
        DestroyRootsNotIn(engine(), rootsBefore);
        ReportBrokenLevel(name, index, problem.empty() ? "it has no \"ChestPoint\" object" : problem);
        return;
    }
    // The stored level changes only for a level that can be played.
    if (!fromStore) DataManager::instance->SetLevelForDebug(index);
    // SetUpLevel() looks the name up again through currentLevel, so the index must be stored
    // before that call.
    currentLevel = index;
    SetUpLevel();
    // PathGetter::instance needs no test here, since AssembleMainPath() reports a problem when it
    // cannot provide one.
    engine().Instantiate(*player, PathGetter::instance->transform().position(), engine::Identity());
    engine().Instantiate(*chest, chestPoint->transform().position() + kChestLift, chestPoint->transform().rotation());
    if (CameraController::instance) CameraController::instance->SetCameraPosition();
    // Set last, so that a first build that returns early leaves StartGame() locked.
    levelBuilt_ = true;
}

// Uses a PathGetter that already exists, or else adds one to the start point. Its instance and
// mainPath are read straight after AddComponent(), so PathGetter has to fill both while it is
// being created.
std::string GameController::AssembleMainPath() {
    if (!PathGetter::instance) {
        engine::GameObject* start = engine().Find("StartPoint");
        // The trailing space belongs to the name: trimming it would refuse a level whose start
        // object is spelled that way.
        if (!start) start = engine().Find("StartPoint ");
        if (!start) return "it has no \"StartPoint\" object and no PathGetter";
        start->AddComponent<PathGetter>();
    }
    // A path must lead somewhere: the vertices of a road that all coincide give one of no
    // length, on which the skater never reaches the finish.
    const std::shared_ptr<const platform::bezier::VertexPath>& path = PathGetter::instance->mainPath;
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!path || path->NumPoints() < 2 || !(path->length() > 0.0f)) return "its road pieces give no main path";
    return {};
}

std::string GameController::FindProblemBeforeBuild(const std::string& name) const {
    if (!colorConfigurator) return "the GameController has no colour configuration";
    if (wayMaterials.size() < 2 || !wayMaterials[0] || !wayMaterials[1])
        return "the GameController needs its two road materials";
    if (!IsBonusName(name)) return {};
    if (!ParseBonusNumber(BonusNumberText(name)))
        return "its bonus name has no decimal number after \"" + std::string(kBonusMarker) + "\"";
    // Only bonus levels get this far; an ordinary level is not refused for a short list of bonus
    // colours.
    const std::size_t around = colorConfigurator->bonusWayAroundColors.size();
    const std::size_t middle = colorConfigurator->bonusWayMiddleColors.size();
    if (around < kBonusColorCount || middle < kBonusColorCount)
        return "the colour configuration has " + std::to_string(around) + " bonus around and " +
               std::to_string(middle) + " bonus middle colours, " + std::to_string(kBonusColorCount) +
               " of each are needed";
    return {};
}

void GameController::ReportBrokenLevel(const std::string& name, int32_t index, const std::string& problem) const {
    engine::Log::Error("Level \"" + name + "\" (catalogue index " + std::to_string(index) +
                       ") cannot be built: " + problem);
}

// The materials are shared, so a colour written here stays until it is overwritten. Both branches
// therefore set both colours, and an ordinary level does not keep those of a bonus level.
void GameController::SetUpLevel() {
    const std::string name = LevelManager::instance->LevelName(currentLevel);
    isBonusLevel = IsBonusName(name);
    engine::Material& around = *wayMaterials[0];
    engine::Material& middle = *wayMaterials[1];
    if (!isBonusLevel) {
        around.color = colorConfigurator->defaultWayAroundColor;
        middle.color = colorConfigurator->defaultWayMiddleColor;
        return;
    }
    const std::string number = BonusNumberText(name);
    engine::Log::Info(number);
    // "Bonus7" gives 7 % 5 = 2, the third colour of each list, and "Bonus5" gives 0, the first.
    // The result is at most 4, which the earlier check for five colours covers; entries after the
    // fifth are not used.
    const auto c = static_cast<std::size_t>(*ParseBonusNumber(number)) % kBonusColorCount;
    around.color = colorConfigurator->bonusWayAroundColors[c];
    middle.color = colorConfigurator->bonusWayMiddleColors[c];
    SetupBonusLevel(*PathGetter::instance->mainPath);
}

void GameController::SetupBonusLevel(const platform::bezier::VertexPath& mainPath) {
    const std::shared_ptr<const engine::Prefab> coin = engine().resources().LoadPrefab("Coin");
    engine::GameObject& coins = engine().CreateGameObject("Coins");
    // A coin template that does not load leaves "Coins" empty but does not refuse the level,
    // unlike the player and chest templates.
    if (!coin) return;
    for (std::size_t i = 0; i < mainPath.NumPoints(); ++i) {
        // Vertex 8 is a multiple of the step but lies below the first allowed one, so the first
        // coin is at 16. A path of 30 vertices gets two coins, at 16 and 24.
        if (i < kFirstCoinVertex || i % kCoinVertexStep != 0) continue;
        engine().Instantiate(*coin, mainPath.GetPoint(i) + kCoinLift, engine::Identity(), &coins.transform());
    }
}

void GameController::StartGame() {
    // isStartAnimated is set at once, while isGameOn follows only after the delay, so further
    // touches in between cannot start a second coroutine.
    if (isStartAnimated || !levelBuilt_) return;
    isStartAnimated = true;
    if (AnalyticEventHandler* analytics = AnalyticEventHandler::instance.get()) {
        analytics->levelTime = 0.0f;
        analytics->startLevelCounter = true;
    }
    if (mainPanel)
        if (auto* animator = mainPanel->GetComponent<engine::Animator>()) animator->SetTrigger("isRun");
    // Started even without a panel, because the coroutine is also what turns isGameOn on.
    StartCoroutine(SetActiveStatus(mainPanel, kStartDelay, false));
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle by the time the wait ends. The player and the panel are tested only
// after the wait, and isGameOn becomes true whatever status says.
engine::Routine GameController::SetActiveStatus(engine::Ref<engine::GameObject> go, float time, bool status) {
    co_await engine::WaitForSeconds{time};
    isGameOn = true;
    if (PlayerController::instance) PlayerController::instance->SetTrailPosition();
    if (go) go->SetActive(status);
}

// The argument is ignored, so gaining focus stops the skater just as losing it does; the pause
// callback treats resuming the same way.
void GameController::OnApplicationFocus(bool) { StopSkater(); }

void GameController::OnApplicationPause(bool) { StopSkater(); }

// The release check: on a phone, a frame with no finger on the screen stops the skater.
void GameController::Update() {
    if (engine().application().isMobilePlatform() && engine().eventSystem().touchCount() == 0) StopSkater();
}

// Only the movement ends here: isGameOn is left as it is, so the run itself is not over.
void GameController::StopSkater() {
    if (PlayerController::instance) PlayerController::instance->SetMoveStatus(false);
}

}  // namespace game
