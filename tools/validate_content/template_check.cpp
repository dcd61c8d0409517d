/*
 * Builds the templates shared by the levels in a throwaway engine and gathers what is wrong with
 * them as readable problem lines. CheckTemplates starts the engine and runs one TemplateChecker
 * over it, which instantiates the player, the chest and the coin in turn and inspects their
 * components. Findings go into one shared TemplateReport, which also receives the rider's
 * measurements along the way. Warnings and errors logged meanwhile are captured and put ahead of
 * the checker's own findings once the engine is gone.
 */
#include "tools/validate_content/template_check.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/player_controller.h"
#include "game/world/chest_controller.h"
#include "game/world/skate_object.h"
#include "game/world/user_configration.h"

namespace tools::validate {
namespace {

constexpr int kRagdollDances = 4;  // dances 1 to 4 on the first dancer, the rest on the second
constexpr int kDances = 8;

// Compares the whole trigger name, so "isDance1" does not match "isDance10"; an animator without
// transitions gives false.
bool HasTransitionOn(const engine::Animator& animator, const std::string& trigger) {
    return std::any_of(animator.transitions.begin(), animator.transitions.end(),
                       [&](const engine::AnimatorTransition& t) { return t.trigger == trigger; });
}

// Holds references only, so the engine and the report must both outlive it.
class TemplateChecker {
public:
    TemplateChecker(engine::Engine& engine, TemplateReport& report) : engine_(engine), report_(report) {}

    void Run() {
        CheckPlayer();
        CheckChest();
        // The coin has no component checks of its own: building it reports a failed load, and
        // whatever its components log is picked up by CheckTemplates.
        Build("Coin");
    }

private:
    void Problem(const std::string& path, const std::string& text) {
        report_.problems.push_back("template \"" + path + "\": " + text);
    }

    // Returns null after reporting a failed load, so callers just return on null without adding a
    // second problem.
    engine::GameObject* Build(const std::string& path) {
        const std::shared_ptr<const engine::Prefab> prefab = engine_.resources().LoadPrefab(path);
        if (!prefab) {
            Problem(path, "does not load");
            return nullptr;
        }
        // The raw pointer outlives the handle Instantiate returned, so callers rely on the engine
        // keeping the instance alive.
        return engine_.Instantiate(*prefab, engine::Vector3{0.0f}, engine::Identity()).get();
    }

    void Require(const std::string& path, bool present, const std::string& field) {
        if (!present) Problem(path, "its " + field + " is not set");
    }

    // Stops early only where later checks would need the missing object or component; other
    // findings accumulate, so one run can report several.
    void CheckPlayer() {
        const std::string path = "Player/Player";
        engine::GameObject* root = Build(path);
        if (!root) return;
        auto* player = root->GetComponent<game::PlayerController>();
        if (!player) {
            Problem(path, "its root has no PlayerController");
            return;
        }
        if (!root->CompareTag("Player"))
            Problem(path, "its root is not tagged \"Player\" (confetti waits for that tag)");
        Require(path, player->characterAC != nullptr, "PlayerController.characterAC");
        // Pairs each reference with its field name so that one loop can test it and name it in the
        // message.
        for (const auto& [body, field] : {std::pair{&player->animatedBody, "animatedBody"},
                                          {&player->ragdollBody, "ragdollBody"},
                                          {&player->ragdollBody2, "ragdollBody2"},
                                          {&player->dancerBody, "dancerBody"},
                                          {&player->danceBody2, "danceBody2"}})
            Require(path, static_cast<bool>(*body), std::string("PlayerController.") + field);
        if (player->dollRB.empty()) Problem(path, "PlayerController.dollRB is empty: a crash knocks nothing over");
        // The second list may be longer but not shorter: 10 bodies against 11 is a problem, 12
        // against 11 is not.
        if (player->dollRB2.size() < player->dollRB.size())
            Problem(path, "PlayerController.dollRB2 has fewer bodies than dollRB");
        for (const auto* list : {&player->dollRB, &player->dollRB2})
            for (const auto& body : *list)
                if (!body) Problem(path, "a ragdoll body of PlayerController is missing");
        // The first dancer must answer isDance1 to isDance4, the second isDance5 to isDance8.
        CheckDancer(path, player->dancerBody, 1, kRagdollDances);
        CheckDancer(path, player->danceBody2, kRagdollDances + 1, kDances);

        const std::vector<engine::Collider*> colliders = root->GetComponents<engine::Collider>();
        // Takes the first trigger in component order; its box is the one measured for the rider
        // below.
        const auto trigger =
            std::find_if(colliders.begin(), colliders.end(), [](const engine::Collider* c) { return c->isTrigger; });
        const auto* body = root->GetComponent<engine::Rigidbody>();
        if (trigger == colliders.end()) Problem(path, "its root has no trigger collider, so it touches nothing");
        if (!body || !body->isKinematic) Problem(path, "its root needs a kinematic Rigidbody for its contacts");
        // Lift and speed are copied even when the collider or body was faulted above. Centre and
        // size are filled only from a box trigger; with another shape they keep the values
        // RiderShape started with.
        report_.rider.lift = player->yOffset;
        report_.rider.speed = player->speed;
        if (trigger != colliders.end())
            if (auto* box = dynamic_cast<engine::BoxCollider*>(*trigger)) {
                report_.rider.center = box->center;
                report_.rider.size = box->size;
            }

        // Comes after the rider is filled in, so a missing UserConfigration does not cost the
        // report its measurements.
        auto* looks = root->GetComponent<game::UserConfigration>();
        if (!looks) {
            Problem(path, "its root has no UserConfigration");
            return;
        }
        Require(path, looks->heatMaterial != nullptr, "UserConfigration.heatMaterial");
        Require(path, looks->bodyMaterial != nullptr, "UserConfigration.bodyMaterial");
        Require(path, static_cast<bool>(looks->skateTransform), "UserConfigration.skateTransform");
        if (looks->heats.empty() || looks->skins.empty() || looks->skates.empty())
            Problem(path, "UserConfigration needs at least one hat, skin and board");
        // Empty entries are passed over, since CheckSkate needs a prefab to instantiate.
        for (const auto& skate : looks->skates)
            if (skate) CheckSkate(*skate);
    }

    void CheckDancer(const std::string& path, const engine::Ref<engine::GameObject>& dancer, int from, int to) {
        // An unset dancer was already reported by Require in CheckPlayer.
        if (!dancer) return;
        const auto* animator = dancer->GetComponent<engine::Animator>();
        if (!animator) {
            Problem(path, "the dancer \"" + dancer->name() + "\" has no Animator");
            return;
        }
        // Both ends are included, and each missing trigger gets its own problem.
        for (int n = from; n <= to; ++n)
            if (!HasTransitionOn(*animator, "isDance" + std::to_string(n)))
                Problem(path,
                        "the dancer \"" + dancer->name() + "\" does not dance on \"isDance" + std::to_string(n) + "\"");
    }

    void CheckSkate(const engine::Prefab& skate) {
        // Problems are filed under the board's own path, not the player's.
        const std::string path = skate.path();
        engine::GameObject* root = engine_.Instantiate(skate, engine::Vector3{0.0f}, engine::Identity()).get();
        // A board that did not instantiate ends up in the same report as one without the
        // component.
        const auto* board = root ? root->GetComponent<game::SkateObject>() : nullptr;
        if (!board) {
            Problem(path, "its root has no SkateObject");
            return;
        }
        Require(path, static_cast<bool>(board->particle), "SkateObject.particle");
        Require(path, static_cast<bool>(board->trail), "SkateObject.trail");
        // The runner frees the trail's object from the board for the run.
        if (board->trail && &board->trail->gameObject() == root)
            Problem(path, "its trail sits on the board's root, which the runner would carry off the board");
    }

    void CheckChest() {
        const std::string path = "Chest";
        engine::GameObject* root = Build(path);
        if (!root) return;
        auto* chest = root->GetComponent<game::ChestController>();
        if (!chest) {
            Problem(path, "its root has no ChestController");
            return;
        }
        // The null test must come first, because the other branch dereferences the animator.
        if (!chest->chestAC)
            Require(path, false, "ChestController.chestAC");
        else if (!HasTransitionOn(*chest->chestAC, "isRun"))
            Problem(path, "its Animator does not open on \"isRun\"");
        // Only the number of children is tested, not what the first one is.
        if (root->transform().childCount() == 0) Problem(path, "it has no closed lid as its first child");
        if (chest->chestCoinsRB.empty())
            Problem(path, "ChestController.chestCoinsRB is empty: the chest throws nothing");
        // A coin passes with gravity off, so it stays put until the chest opens; empty entries are
        // skipped.
        for (const auto& coin : chest->chestCoinsRB)
            if (coin && coin->useGravity)
                Problem(path, "the coin \"" + coin->gameObject().name() + "\" falls before the chest opens");
    }

    engine::Engine& engine_;
    TemplateReport& report_;
};

}  // namespace

TemplateReport CheckTemplates(const std::filesystem::path& contentDir) {
    TemplateReport report;
    engine::LogCapture log;
    {
        // The inner block destroys the engine before the log is read, so lines logged during its
        // shutdown count too.
        engine::EngineConfig config;
        config.contentDir = contentDir;
        engine::Engine engine(std::move(config));
        TemplateChecker(engine, report).Run();
    }
    // What the loader and the components said comes first: it names the file and the field.
    std::vector<std::string> said;
    // Every level other than Info becomes a problem, warnings included.
    for (const engine::LogLine& line : log.lines())
        if (line.level != engine::LogLevel::Info) said.push_back(line.text);
    // Inserting at the front keeps the logged lines in their own order, ahead of the checker's.
    report.problems.insert(report.problems.begin(), said.begin(), said.end());
    return report;
}

}  // namespace tools::validate
