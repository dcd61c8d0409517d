#include "app/bot/autoplay.h"

#include <cstdio>

#include "app/common/button_lookup.h"
#include "engine/ui/button.h"
#include "engine/physics/collider.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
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
const ButtonAction kClaim{"UIController", "ClaimMoney"};
const ButtonAction kRestart{"UIController", "Restart"};
// The rating prompt covers the screen at some level starts; a player not rating closes it.
const ButtonAction kRemindLater{"RateUsPanel", "OnClickRemindMeLaterButton"};

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, std::ostream* record) : engine_(engine), record_(record) {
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

bool Autoplay::ClickButton(const char* type, const char* method) {
    engine::GameObject* object = app::ButtonCalling(engine_, type, method);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || lastClicked_.get() == object) return false;
    lastClicked_ = engine::RefTo(object);
    Record(std::string("click @") + type + "." + method);
    button->Click();
    return true;
}

void Autoplay::WatchObstacles() {
    std::unordered_map<const engine::Collider*, Pose> seen;
    obstacles_.clear();
    for (engine::Collider* c : engine_.FindObjectsOfType<engine::Collider>()) {
        if (!c->isTrigger || !c->gameObject().CompareTag("Obstacle")) continue;
        const Pose now{c->transform().position(), c->transform().rotation(), c->worldShape()};
        Sighting s{now.shape, engine::Identity(), engine::Vector3{0.0f}, engine::Vector3{0.0f}, 0.0f};
        if (auto before = lastSeen_.find(c); before != lastSeen_.end()) {
            const Pose& was = before->second;
            // The frame's rigid motion of the object, pivot and all, and how its size changed.
            s.turn = now.rotation * glm::inverse(was.rotation);
            s.shift = now.position - engine::Rotate(s.turn, was.position);
            s.grow = now.shape.halfExtents - was.shape.halfExtents;
            s.growRadius = now.shape.boundingRadius - was.shape.boundingRadius;
        }
        seen.emplace(c, now);
        obstacles_.push_back(s);
    }
    lastSeen_ = std::move(seen);
}

bool Autoplay::Collides(bool riding) const {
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
    std::vector<engine::WorldShape> future;
    std::vector<const Sighting*> near;
    for (const auto& o : obstacles_)
        if (glm::length(o.shape.center - me.center) <= reach + o.shape.boundingRadius + kReachSlack) {
            future.push_back(o.shape);
            near.push_back(&o);
        }
    const int frames = static_cast<int>(kHorizon / dt);
    for (int k = 0; k <= frames; ++k) {
        engine::WorldShape probe = me;
        if (riding) probe.center += player->path->GetPointAtDistance(player->distance + player->speed * dt * k) - here;
        for (std::size_t i = 0; i < future.size(); ++i) {
            if (engine::Overlaps(probe, future[i])) return true;
            const Sighting& o = *near[i];
            future[i].center = engine::Rotate(o.turn, future[i].center) + o.shift;
            future[i].rotation = o.turn * future[i].rotation;
            future[i].halfExtents += o.grow;
            future[i].boundingRadius += o.growRadius;
        }
    }
    return false;
}

bool Autoplay::RoadAheadClear() const {
    // Riding on is also the better choice when the obstacle would reach a waiting skater anyway.
    return !Collides(true) || Collides(false);
}

void Autoplay::Step() {
    game::GameController* game = game::GameController::instance.get();
    game::PlayerController* player = game::PlayerController::instance.get();
    if (!game || !player || !game->levelBuilt()) return;
    if (lastGame_.get() != game) {  // a new attempt: the scene was reloaded
        lastSeen_.clear();
        lastGame_ = engine::RefTo(game);
        nextTapAt_ = 0.0;
        crashSeen_ = false;
    }

    if (ClickButton(kRemindLater.type, kRemindLater.method)) return;
    if (ClickButton(kClaim.type, kClaim.method)) {
        ++stats_.levelsWon;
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
        if (restartOnCrash_) ClickButton(kRestart.type, kRestart.method);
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
