#pragma once
// A bot that plays the game as a patient player would, through the same finger and buttons: it
// agrees on the consent screen, rides while the stretch of road ahead is clear of obstacles, waits
// while one blocks it, and claims the reward on the success screen. What it does can be written
// out as a script.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine
namespace game {
class GameController;
}

namespace bot {

struct AutoplayStats {
    int levelsWon = 0;
    int crashes = 0;
    int stops = 0;              // lifts while riding, over the whole run
    std::string lastCrashType;  // the obstacle kind of the last crash, "" when none
};

// A level the bot finished and claimed the reward of.
struct LevelFinish {
    int level = 0;         // as the player sees it, "LEVEL 1" for the first
    double seconds = 0.0;  // of game time from the start of the run to the finish line
    int coins = 0;         // the reward claimed
};

class Autoplay {
public:
    // `record`, when given, receives every input as a script line.
    explicit Autoplay(engine::Engine& engine, std::ostream* record = nullptr);

    // On a crash: start the level again (an endless run) or stop and wait (a single test).
    void SetRestartOnCrash(bool restart) noexcept { restartOnCrash_ = restart; }

    // Called as the bot claims a level's reward.
    void OnLevelFinished(std::function<void(const LevelFinish&)> handler) { onLevelFinished_ = std::move(handler); }

    // Looks at the scene and gives this frame's input; call before each tick.
    void Step();
    [[nodiscard]] const AutoplayStats& stats() const noexcept { return stats_; }

private:
    // An obstacle collider as seen this frame, with its motion since the last one.
    struct Sighting {
        engine::WorldShape shape;
        // The last frame's rigid motion: a turn about the world origin followed by a shift.
        engine::Quaternion turn;
        engine::Vector3 shift;
        // The last frame's change of size, for obstacles that scale.
        engine::Vector3 grow;
        float growRadius;
    };
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::WorldShape shape;
    };
    // A collider of the scene and how the bot last saw it.
    struct Watched {
        engine::Collider* collider;
        bool seen;  // as an obstacle, at the last look
        Pose last;
    };
    // The buttons the bot presses, by what they do.
    enum Action { kClaim, kRestart, kRemindLater, kAgree, kCloseThanks, kActionCount };

    // Finds the scene's buttons and colliders again when its hierarchy has changed since the last
    // time: the pointers are good until then, as nothing is freed without a change.
    void Resolve();
    // Agrees to the consent question and closes its thanks; false when neither is on screen.
    bool AnswerConsent();
    // What the success screen now offers to claim.
    [[nodiscard]] LevelFinish FinishOnScreen() const;
    void WatchObstacles();
    // Whether the skater, riding on or waiting, meets an obstacle that keeps its present motion.
    [[nodiscard]] bool Collides(bool riding);
    [[nodiscard]] bool RoadAheadClear();
    void Press();
    void Lift();
    // Clicks the live button that does the action, once while it lives.
    bool ClickButton(Action action);
    void Record(const std::string& line);

    engine::Engine& engine_;
    std::ostream* record_;
    AutoplayStats stats_;
    bool fingerDown_ = false;
    double nextTapAt_ = 0.0;
    bool crashSeen_ = false;
    bool restartOnCrash_ = true;
    double runStartedAt_ = -1.0;  // game time of this attempt's first riding frame, -1 before it
    double finishedAt_ = -1.0;    // and of its first frame past the finish line
    std::function<void(const LevelFinish&)> onLevelFinished_;
    engine::Ref<game::GameController> lastGame_;
    engine::Ref<engine::GameObject> lastClicked_;  // each button is pressed once while it lives
    uint64_t resolvedAt_ = 0;                      // the hierarchy version the lists below were found at
    // Per action, the buttons bound to it, active or not, in the order a search of the scene meets them.
    std::vector<engine::Button*> buttons_[kActionCount];
    std::vector<Watched> watched_;  // every collider, in the same order
    // This frame's obstacles, and the look-ahead's working lists.
    std::vector<Sighting> obstacles_;
    std::vector<engine::WorldShape> future_;
    std::vector<const Sighting*> near_;
};

}  // namespace bot
