#pragma once
// A bot that plays the main scene as a patient player would, through the same finger and buttons:
// it rides while the stretch of road ahead is clear of obstacles, waits while one blocks it, and
// claims the reward on the success screen. What it does can be written out as a script.

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class GameObject;
}
namespace game {
class GameController;
}

namespace bot {

struct AutoplayStats {
    int levelsWon = 0;
    int crashes = 0;
    int stops = 0;               // lifts while riding, over the whole run
    std::string lastCrashType;   // the obstacle kind of the last crash, "" when none
};

class Autoplay {
public:
    // `record`, when given, receives every input as a script line.
    explicit Autoplay(engine::Engine& engine, std::ostream* record = nullptr);

    // On a crash: start the level again (an endless run) or stop and wait (a single test).
    void SetRestartOnCrash(bool restart) noexcept { restartOnCrash_ = restart; }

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

    void WatchObstacles();
    // Whether the skater, riding on or waiting, meets an obstacle that keeps its present motion.
    [[nodiscard]] bool Collides(bool riding) const;
    [[nodiscard]] bool RoadAheadClear() const;
    void Press();
    void Lift();
    // Clicks the live button that calls Type.method, once while it lives.
    bool ClickButton(const char* type, const char* method);
    void Record(const std::string& line);

    engine::Engine& engine_;
    std::ostream* record_;
    AutoplayStats stats_;
    bool fingerDown_ = false;
    double nextTapAt_ = 0.0;
    bool crashSeen_ = false;
    bool restartOnCrash_ = true;
    engine::Ref<game::GameController> lastGame_;
    engine::Ref<engine::GameObject> lastClicked_;  // each button is pressed once while it lives
    std::vector<Sighting> obstacles_;
    std::unordered_map<const engine::Collider*, Pose> lastSeen_;
};

}  // namespace bot
