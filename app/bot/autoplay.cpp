#include "app/bot/autoplay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "game/ui/ui_controller.h"
#include "game/world/obs_controller.h"

namespace bot {
namespace {

constexpr int kFinger = 0;
// How far ahead in time the bot looks, and how finely: about the time the board needs to pass
// an obstacle, short enough that an obstacle's present motion tells where it will be.
constexpr float kHorizon = 1.1f;
// Room for an obstacle's own motion within the horizon when picking the ones to follow.
constexpr float kReachSlack = 4.0f;
// A little room around the skater, as a careful player keeps.
constexpr float kMargin = 0.15f;

// Longer than the menu's way out, so one tap is not taken for two.
constexpr double kTapAgainAfter = 0.6;

struct ButtonAction {
    const char* type;
    const char* method;
};
// By Autoplay::Action.
const ButtonAction kActions[] = {
    {"UIController", "ClaimMoney"},
    {"UIController", "Restart"},
    // The rating prompt covers the screen at some level starts; a player not rating closes it.
    {"RateUsPanel", "OnClickRemindMeLaterButton"},
    // A new player meets the consent question first; the bot agrees and closes the thanks.
    {"GDPR", "onYesClick"},
    {"GDPR", "onCloseClick"},
};

// What a search of the live objects finds: enabled, on an active object, not destroyed.
bool Live(const engine::Component& c) { return c.enabled && c.gameObject().activeInHierarchy() && !c.destroyPending(); }

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, std::ostream* record)
    // A player looks at the first screen a moment before tapping it.
    : engine_(engine), record_(record), nextTapAt_(engine.time().elapsed + kTapAgainAfter) {
    // The bot lets shown ads close by themselves, so a replay must too.
    if (record_) *record_ << "# input of gravelkid-headless --autoplay; replay it with --ads auto\n";
}

void Autoplay::Record(const std::string& line) {
    if (!record_) return;
    char time[32];
    std::snprintf(time, sizeof time, "%.6f ", engine_.time().elapsed);
    *record_ << time << line << '\n';
}

void Autoplay::Press() {
    engine_.eventSystem().PointerDown(kFinger, engine_.eventSystem().screenSize() * 0.5f);
    fingerDown_ = true;
    Record("press");
}

void Autoplay::Lift() {
    engine_.eventSystem().PointerUp(kFinger, engine_.eventSystem().screenSize() * 0.5f);
    fingerDown_ = false;
    Record("lift");
}

void Autoplay::Resolve() {
    if (resolvedAt_ == engine_.hierarchyVersion()) return;
    resolvedAt_ = engine_.hierarchyVersion();
    for (auto& buttons : buttons_) buttons.clear();
    for (engine::Button* button : engine_.FindObjectsOfType<engine::Button>(true))
        for (int action = 0; action < kActionCount; ++action)
            if (std::any_of(button->onClick.begin(), button->onClick.end(), [&](const auto& binding) {
                    return binding.component == kActions[action].type && binding.method == kActions[action].method;
                }))
                buttons_[action].push_back(button);
    // Those seen before keep what the bot saw of them.
    std::vector<Watched> watched;
    for (engine::Collider* c : engine_.FindObjectsOfType<engine::Collider>(true)) {
        auto before = std::find_if(watched_.begin(), watched_.end(), [c](const Watched& w) { return w.collider == c; });
        watched.push_back(before != watched_.end() ? *before : Watched{c, false, {}});
    }
    watched_ = std::move(watched);
}

bool Autoplay::ClickButton(Action action) {
    const auto& buttons = buttons_[action];
    const auto found = std::find_if(buttons.begin(), buttons.end(), [](const engine::Button* b) { return Live(*b); });
    engine::GameObject* object = found != buttons.end() ? &(*found)->gameObject() : nullptr;
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || lastClicked_.get() == object) return false;
    lastClicked_ = engine::RefTo(object);
    Record(std::string("click @") + kActions[action].type + "." + kActions[action].method);
    button->Click();
    return true;
}

bool Autoplay::AnswerConsent() {
    if (engine_.time().elapsed < nextTapAt_) return false;
    if (!ClickButton(kAgree) && !ClickButton(kCloseThanks)) return false;
    nextTapAt_ = engine_.time().elapsed + kTapAgainAfter;
    return true;
}

LevelFinish Autoplay::FinishOnScreen() const {
    LevelFinish finish;
    if (const game::DataManager* data = game::DataManager::instance.get()) finish.level = data->level + 1;
    if (const game::UIController* ui = game::UIController::instance.get()) finish.coins = ui->rewardMoney;
    if (runStartedAt_ >= 0.0 && finishedAt_ >= 0.0) finish.seconds = finishedAt_ - runStartedAt_;
    return finish;
}

void Autoplay::WatchObstacles() {
    obstacles_.clear();
    for (Watched& w : watched_) {
        engine::Collider* c = w.collider;
        const bool obstacle = Live(*c) && c->isTrigger && c->gameObject().CompareTag("Obstacle");
        const bool seenBefore = w.seen;
        w.seen = obstacle;
        if (!obstacle) continue;
        const Pose now{c->transform().position(), c->transform().rotation(), c->worldShape()};
        Sighting s{now.shape, engine::Identity(), engine::Vector3{0.0f}, engine::Vector3{0.0f}, 0.0f};
        if (seenBefore) {
            const Pose& was = w.last;
            // The frame's rigid motion of the object, pivot and all, and how its size changed.
            s.turn = now.rotation * glm::inverse(was.rotation);
            s.shift = now.position - engine::Rotate(s.turn, was.position);
            s.grow = now.shape.halfExtents - was.shape.halfExtents;
            s.growRadius = now.shape.boundingRadius - was.shape.boundingRadius;
        }
        w.last = now;
        obstacles_.push_back(s);
    }
}

bool Autoplay::Collides(bool riding) {
    const game::PlayerController* player = game::PlayerController::instance.get();
    auto* body = player->gameObject().GetComponent<engine::BoxCollider>();
    const float dt = engine_.time().deltaTime;
    if (!body || !player->path || dt <= 0.0f) return false;
    engine::WorldShape me = body->worldShape();
    me.halfExtents += engine::Vector3{kMargin};
    me.boundingRadius += kMargin;
    const engine::Vector3 here = player->path->GetPointAtDistance(player->distance);
    // Only what the skater can reach within the horizon matters.
    const float reach = player->speed * kHorizon + me.boundingRadius;
    future_.clear();
    near_.clear();
    for (const auto& o : obstacles_)
        if (glm::length(o.shape.center - me.center) <= reach + o.shape.boundingRadius + kReachSlack) {
            future_.push_back(o.shape);
            near_.push_back(&o);
        }
    const int frames = static_cast<int>(kHorizon / dt);
    for (int k = 0; k <= frames; ++k) {
        engine::WorldShape probe = me;
        if (riding) probe.center += player->path->GetPointAtDistance(player->distance + player->speed * dt * k) - here;
        for (std::size_t i = 0; i < future_.size(); ++i) {
            engine::WorldShape& shape = future_[i];
            if (engine::Overlaps(probe, shape)) return true;
            const Sighting& o = *near_[i];
            shape.center = engine::Rotate(o.turn, shape.center) + o.shift;
            shape.rotation = o.turn * shape.rotation;
            shape.halfExtents += o.grow;
            shape.boundingRadius += o.growRadius;
        }
    }
    return false;
}

bool Autoplay::RoadAheadClear() {
    // Riding on is also the better choice when the obstacle would reach a waiting skater anyway.
    return !Collides(true) || Collides(false);
}

void Autoplay::Step() {
    Resolve();
    game::GameController* game = game::GameController::instance.get();
    game::PlayerController* player = game::PlayerController::instance.get();
    if (!game) {
        AnswerConsent();
        return;
    }
    if (!player || !game->levelBuilt()) return;
    if (lastGame_.get() != game) {  // a new attempt: the scene was reloaded
        for (Watched& w : watched_) w.seen = false;
        lastGame_ = engine::RefTo(game);
        nextTapAt_ = 0.0;
        crashSeen_ = false;
        runStartedAt_ = finishedAt_ = -1.0;
    }
    if (game->isGameOn && runStartedAt_ < 0.0) runStartedAt_ = engine_.time().elapsed;
    if (player->isMoveToTarget && finishedAt_ < 0.0) finishedAt_ = engine_.time().elapsed;

    if (ClickButton(kRemindLater)) return;
    const LevelFinish finish = FinishOnScreen();
    if (ClickButton(kClaim)) {
        ++stats_.levelsWon;
        if (onLevelFinished_) onLevelFinished_(finish);
        return;
    }
    if (player->isCollided) {
        if (fingerDown_) Lift();
        if (!crashSeen_) {
            crashSeen_ = true;
            ++stats_.crashes;
            const auto* kind = player->lastCollidedObstacle
                                   ? player->lastCollidedObstacle->GetComponentInParent<game::ObsController>()
                                   : nullptr;
            stats_.lastCrashType = kind ? game::ToString(kind->type) : "unknown";
        }
        if (restartOnCrash_) ClickButton(kRestart);
        return;
    }
    if (game->mainPanel && game->mainPanel->activeSelf() && !game->isGameOn) {
        // The menu: a tap starts the run; tap again if something on screen took the first one.
        if (fingerDown_) {
            Lift();
        } else if (engine_.time().elapsed >= nextTapAt_) {
            Press();
            nextTapAt_ = engine_.time().elapsed + kTapAgainAfter;
        }
        return;
    }
    WatchObstacles();
    if (!game->isGameOn) {
        if (fingerDown_ && !player->isMoving) Lift();
        return;
    }
    const bool clear = RoadAheadClear();
    if (clear && !fingerDown_) {
        Press();
    } else if (!clear && fingerDown_) {
        Lift();
        ++stats_.stops;
    }
}

}  // namespace bot
