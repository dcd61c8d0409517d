/*
 * Turns a level number and a seed into a LevelPlan. PlanLevel slides nearly all its knobs from an
 * easy end to a hard end by one fraction, and picks the obstacle kinds from a table of first
 * levels; PlanBonus uses mostly fixed values. Both seed their own Random with a label and the
 * number, so planning one level does not depend on which others were planned before.
 */
#include "tools/level_gen/level_plan.h"

#include <cmath>

#include "tools/level_gen/random.h"

namespace tools::level_gen {
namespace {

struct KindIntroduction {
    ObstacleKind kind;
    int firstLevel;
};

// Each kind is met first at its level; a few levels after that it is drawn more often.
constexpr KindIntroduction kIntroductions[] = {
    {ObstacleKind::SingleCube, 1},     {ObstacleKind::ScalingBarrier, 1},
    {ObstacleKind::Hammer, 3},         {ObstacleKind::MultiCube, 5},
    {ObstacleKind::RollerBall, 8},     {ObstacleKind::Axe, 10},
    {ObstacleKind::Bracket, 13},       {ObstacleKind::Sausage, 16},
    {ObstacleKind::Cylinders, 19},     {ObstacleKind::GiletteSimple, 22},
    {ObstacleKind::Slap, 26},          {ObstacleKind::CircleAsC, 30},
    {ObstacleKind::WashKiller, 34},    {ObstacleKind::GiletterSpinner, 38},
    {ObstacleKind::AxesPlatform, 43},  {ObstacleKind::GiletteTriple, 48},
    {ObstacleKind::RollerGilette, 53}, {ObstacleKind::GiletteAsS, 58},
};
// A kind counts as new while number - firstLevel is below this: Hammer, met at 3, is new on levels
// 3 to 10.
constexpr int kNewKindLevels = 8;

// Gives `from` at t = 0 and `to` at t = 1, without clamping. `from` may be the larger, as for the
// knobs that shrink with difficulty.
[[nodiscard]] double Mix(double from, double to, double t) { return from + (to - from) * t; }

}  // namespace

// The spelling is data: BuildObstacle writes it into the level as the obstacle's type.
const char* Name(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::SingleCube: return "SingleCube";
        case ObstacleKind::MultiCube: return "MultiCube";
        case ObstacleKind::Bracket: return "Bracket";
        case ObstacleKind::CircleAsC: return "CircleAsC";
        case ObstacleKind::GiletteAsS: return "GiletteAsS";
        case ObstacleKind::GiletteSimple: return "GiletteSimple";
        case ObstacleKind::GiletteTriple: return "GiletteTriple";
        case ObstacleKind::ScalingBarrier: return "ScalingBarrier";
        case ObstacleKind::GiletterSpinner: return "GiletterSpinner";
        case ObstacleKind::RollerBall: return "RollerBall";
        case ObstacleKind::Hammer: return "Hammer";
        case ObstacleKind::Cylinders: return "Cylinders";
        case ObstacleKind::Slap: return "Slap";
        case ObstacleKind::WashKiller: return "WashKiller";
        case ObstacleKind::Axe: return "Axe";
        case ObstacleKind::AxesPlatform: return "AxesPlatform";
        case ObstacleKind::RollerGilette: return "RollerGilette";
        case ObstacleKind::Sausage: return "Sausage";
    }
    return "";
}

LevelPlan PlanLevel(int number, int lastNumber, uint64_t seed) {
    Random random(seed, "plan", number);
    LevelPlan plan;
    plan.name = "Level" + std::to_string(number);
    plan.number = number;
    // Level 30 of 59 gives 29 / 58 = 0.5. A run of one level would divide by zero, so it gets 0.
    const double t = lastNumber > 1 ? static_cast<double>(number - 1) / (lastNumber - 1) : 0.0;
    plan.difficulty = t;

    plan.length = Mix(75.0, 300.0, t) * random.Range(0.94, 1.06);
    plan.minRadius = Mix(45.0, 18.0, t);
    plan.maxTurn = Mix(35.0, 90.0, t);
    plan.straightMin = Mix(12.0, 6.0, t);
    plan.straightMax = Mix(28.0, 16.0, t);
    plan.hillHeight = Mix(0.4, 3.5, t);
    // Hills follow the drawn length, not the nominal one: about 75 / 70 * 0.6 = 0.64, so 1, on the
    // first level.
    plan.hillCount = static_cast<int>(std::lround(plan.length / 70.0 * Mix(0.6, 1.6, t)));

    plan.obstacleCount = static_cast<int>(std::lround(Mix(1.0, 12.0, t)));
    plan.obstacleGap = Mix(26.0, 14.0, t);
    // Level 10 may use six kinds, and four of them (Hammer, MultiCube, RollerBall, Axe) are also
    // new. From level 66 on newestKinds stays empty.
    for (const KindIntroduction& k : kIntroductions) {
        if (k.firstLevel > number) continue;
        plan.kinds.push_back(k.kind);
        if (number - k.firstLevel < kNewKindLevels) plan.newestKinds.push_back(k.kind);
    }

    plan.startNameWithBlank = number % 6 == 4;
    plan.startCarriesPathGetter = number % 5 == 2;
    plan.water = random.Chance(0.35);
    // Every tenth level skips the chance draw. As it is the last draw here, that shifts no other
    // value.
    plan.confetti = number % 10 == 0 || random.Chance(0.3);
    return plan;
}

// obstacleCount and the kind lists keep their empty defaults.
LevelPlan PlanBonus(int number, uint64_t seed) {
    Random random(seed, "bonus-plan", number);
    LevelPlan plan;
    plan.name = "Bonus" + std::to_string(number);
    plan.number = number;
    plan.bonus = true;
    plan.difficulty = 0.2;
    plan.length = 150.0 * random.Range(0.95, 1.05);
    // Coins stand at every eighth vertex of the main path, and only bends make vertices: a
    // bonus track keeps turning gently all the way.
    plan.minRadius = 30.0;
    plan.maxTurn = 50.0;
    plan.straightMin = 0.0;
    plan.straightMax = 0.0;
    plan.hillHeight = 1.5;
    plan.hillCount = 2;
    plan.startNameWithBlank = number == 3;
    plan.startCarriesPathGetter = number == 1;
    plan.water = false;
    plan.confetti = true;
    return plan;
}

}  // namespace tools::level_gen
