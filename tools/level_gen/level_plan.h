#pragma once
// What one level is to be: its name and the knobs that grow with the level number. Everything
// the generator draws at random is drawn within these bounds.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::level_gen {

// The obstacle kinds, named as the game's obstacle type names them.
enum class ObstacleKind {
    SingleCube,
    MultiCube,
    Bracket,
    CircleAsC,
    GiletteAsS,
    GiletteSimple,
    GiletteTriple,
    ScalingBarrier,
    GiletterSpinner,
    RollerBall,
    Hammer,
    Cylinders,
    Slap,
    WashKiller,
    Axe,
    AxesPlatform,
    RollerGilette,
    Sausage,
};

[[nodiscard]] const char* Name(ObstacleKind kind);

struct LevelPlan {
    std::string name;  // "Level7", "Bonus2"
    int number = 0;    // the level's number, or the bonus level's
    bool bonus = false;
    double difficulty = 0.0;  // 0 for the first level, 1 for the last

    double length = 0.0;       // of the centre line
    double minRadius = 0.0;    // of the tightest curve
    double maxTurn = 0.0;      // degrees, of one curve
    double straightMin = 0.0;  // lengths of the straights between curves
    double straightMax = 0.0;
    double hillHeight = 0.0;  // the highest hill or deepest dip
    int hillCount = 0;

    int obstacleCount = 0;
    double obstacleGap = 0.0;               // the least distance between two obstacles along the road
    std::vector<ObstacleKind> kinds;        // the kinds this level may use
    std::vector<ObstacleKind> newestKinds;  // met for the first time lately: drawn more often

    bool startNameWithBlank = false;  // "StartPoint " instead of "StartPoint"
    bool startCarriesPathGetter = false;
    bool water = false;
    bool confetti = false;
};

// Level 1 to the last regular level.
[[nodiscard]] LevelPlan PlanLevel(int number, int lastNumber, uint64_t seed);
// Bonus levels: long gentle curves for the coin rows, no obstacles.
[[nodiscard]] LevelPlan PlanBonus(int number, uint64_t seed);

}  // namespace tools::level_gen
