/*
 * Turns a level plan and a seed into the level's scene tree and meshes. BuildLevel generates the
 * centre line first, since road, obstacles, props and finish are placed by distance along it;
 * helpers such as Puddle and FinishLine turn such a distance into an object. The track's end fixes
 * the target, the target fixes the finish line, and that bounds the obstacles. The puddle and the
 * surrounding world then use the obstacles' places.
 */
#include "tools/level_gen/level_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "tools/level_gen/centre_line.h"
#include "tools/level_gen/obstacles.h"
#include "tools/level_gen/random.h"
#include "tools/level_gen/road_pieces.h"
#include "tools/level_gen/world.h"

namespace tools::level_gen {
namespace {

constexpr double kHalfWidth = kRoadHalfWidth;
// The level flow's level bar is full 3.5 before the path's end while the skater rolls on to the
// end target, so the target stands there.
constexpr double kTargetBeforeEnd = 3.5;
// The chest stands just past the end target, to the left of the road's middle, turned between
// the skater and the road ahead: the close-up looks back at the dancing skater from ahead of him
// and so has the chest beside him in view.
constexpr double kChestPastTarget = 0.1;
constexpr double kChestAside = 1.0;
constexpr double kChestTurn = 205.0;
constexpr double kFirstObstacle = 24.0;
// The last obstacle leaves room to stop before the finish line: from there on he cannot.
constexpr double kLastObstacleBeforeFinish = 14.0;
// Chance of drawing from the plan's newest kinds alone; otherwise the draw is from plan.kinds.
constexpr double kNewKindChance = 0.45;
constexpr double kLeastPuddleGap = 16.0;

// fmod keeps the sign, so a heading of -30 degrees is brought up to 330.
[[nodiscard]] double YawDegrees(const CentreLine& line, double s) {
    double yaw = std::fmod(line.HeadingAt(s) * 180.0 / std::numbers::pi, 360.0);
    return yaw < 0.0 ? yaw + 360.0 : yaw;
}

[[nodiscard]] Site SiteAt(const CentreLine& line, double s) { return {line.At(s), YawDegrees(line, s)}; }

[[nodiscard]] Json Placed(const std::string& name, const CentreLine& line, double s, double extraYaw = 0.0) {
    const Site site = SiteAt(line, s);
    return Object(name, site.position, {0.0, std::fmod(site.yaw + extraYaw, 360.0), 0.0});
}

Json Renderer(const std::string& material) {
    Json renderer = Component("MeshRenderer");
    renderer["sharedMaterials"] = Json::array({material});
    return renderer;
}

Json Visual(const std::string& name, const std::string& mesh, glm::dvec3 position, glm::dvec3 scale,
            const std::string& material) {
    Json part = Object(name, position, glm::dvec3{0.0}, scale);
    Json filter = Component("MeshFilter");
    filter["sharedMesh"] = mesh;
    AddComponent(part, std::move(filter));
    AddComponent(part, Renderer(material));
    return part;
}

// A trigger box standing on the road, `depth` long along it.
Json TriggerAcross(double width, double depth, double height) {
    // Raised by half its height so that the bottom rests on the road.
    Json box = Component("BoxCollider");
    box["isTrigger"] = true;
    box["center"] = Vec({0.0, height / 2.0, 0.0});
    box["size"] = Vec({width, height, depth});
    return box;
}

// Draws again until the kind differs from the previous one, so neighbours are not alike unless the
// plan has a single kind, where redrawing would not end. On the first call previous is empty and
// equals no kind, so the first draw is accepted. plan.kinds must not be empty.
[[nodiscard]] ObstacleKind PickKind(const LevelPlan& plan, Random& random, std::optional<ObstacleKind> previous) {
    for (;;) {
        const auto& pool = !plan.newestKinds.empty() && random.Chance(kNewKindChance) ? plan.newestKinds : plan.kinds;
        const ObstacleKind kind = pool[static_cast<std::size_t>(random.Int(0, static_cast<int>(pool.size()) - 1))];
        if (kind != previous || plan.kinds.size() == 1) return kind;
    }
}

// The paths set here, meshPath and the same with "Stripe" added, must stay those under which
// BuildLevel stores the meshes.
Json RoadPieceObject(const std::string& name, const RoadPiece& piece, const std::string& meshPath) {
    Json object = Object(name, piece.position, {0.0, piece.yaw, 0.0});
    Json filter = Component("MeshFilter");
    filter["sharedMesh"] = meshPath;
    // Passed as a copy: filter is pointed at the stripe's mesh and used again below.
    AddComponent(object, filter);
    AddComponent(object, Renderer("Materials/WayAround"));
    AddComponent(object, Component("WayObject"));
    Json stripe = Object("Stripe");
    filter["sharedMesh"] = meshPath + "Stripe";
    AddComponent(stripe, filter);
    AddComponent(stripe, Renderer("Materials/WayMiddle"));
    AddChild(object, std::move(stripe));
    return object;
}

// Trigger and surface share one width and depth, 0.3 short of the road's edge on each side, so
// what the skater touches matches the water he sees.
Json Puddle(const CentreLine& line, double s) {
    Json puddle = Placed("Puddle", line, s);
    Json water = Component("WaterController");
    water["splashParticle"] = "Props/Splash";
    AddComponent(puddle, std::move(water));
    AddComponent(puddle, TriggerAcross(2.0 * kHalfWidth - 0.6, 2.6, 0.6));
    AddChild(puddle, Visual("Surface", "Builtin/Cube", {0.0, 0.015, 0.0}, {2.0 * kHalfWidth - 0.6, 0.02, 2.6},
                            "Materials/Props/Water"));
    return puddle;
}

Json Confetti(const std::string& side, double x) {
    Json confetti = Object("Confetti" + side, {x, 0.3, 0.0}, {-75.0, 0.0, 0.0});
    confetti["active"] = false;
    Json particles = Component("ParticleSystem");
    particles["looping"] = false;
    particles["duration"] = Num(1.5);
    particles["startColor"] = side == "Left" ? Json("#FFD23F") : Json("#3FA7FF");
    particles["startLifetime"] = Num(2.0);
    particles["startSpeed"] = Num(7.0);
    particles["startSize"] = Num(0.15);
    particles["emissionRate"] = Num(30.0);
    particles["burstCount"] = 60;
    particles["coneAngle"] = Num(30.0);
    particles["gravityModifier"] = Num(0.5);
    AddComponent(confetti, std::move(particles));
    return confetti;
}

Json ConfettiGate(const CentreLine& line, double s) {
    Json gate = Placed("ConfettiGate", line, s);
    Json controller = Component("ConfettiController");
    // These paths spell out the finished tree: the Props group, the gate, then Confetti with its
    // side. Renaming one of those objects means changing the paths.
    controller["confettiObjects"] =
        Json::array({"Props/ConfettiGate/ConfettiLeft", "Props/ConfettiGate/ConfettiRight"});
    AddComponent(gate, std::move(controller));
    AddComponent(gate, TriggerAcross(2.0 * kHalfWidth, 0.5, 3.0));
    AddChild(gate, Confetti("Left", -(kHalfWidth + 0.3)));
    AddChild(gate, Confetti("Right", kHalfWidth + 0.3));
    return gate;
}

Json FinishLine(const CentreLine& line, double s) {
    Json finish = Placed("FinishLine", line, s);
    finish["tag"] = "FinishLine";
    AddComponent(finish, TriggerAcross(2.0 * kHalfWidth + 1.0, 0.4, 3.0));
    AddChild(finish, Visual("Line", "Builtin/Cube", {0.0, 0.012, 0.0}, {2.0 * kHalfWidth, 0.02, 0.6},
                            "Materials/Props/Finish"));
    for (double side : {-1.0, 1.0})
        AddChild(finish, Visual(side < 0 ? "PostL" : "PostR", "Builtin/Cube", {side * (kHalfWidth + 0.3), 1.4, 0.0},
                                {0.25, 2.8, 0.25}, "Materials/Obstacles/Metal"));
    // Ends flush with the posts' outer faces: 0.3 beyond the road plus half a post, 0.125, is
    // 0.425 a side, 0.85 in all.
    AddChild(finish, Visual("Banner", "Builtin/Cube", {0.0, 2.9, 0.0}, {2.0 * kHalfWidth + 0.85, 0.5, 0.1},
                            "Materials/Props/Finish"));
    return finish;
}

Json ChestPoint(const CentreLine& line, double target) {
    const double s = target + kChestPastTarget;
    const double heading = line.HeadingAt(s);
    const glm::dvec3 left{-std::cos(heading), 0.0, std::sin(heading)};
    const Site site = SiteAt(line, s);
    // A road yaw of 218 gives 423, brought back to 63.
    return Object("ChestPoint", site.position + left * kChestAside,
                  {0.0, std::fmod(site.yaw + kChestTurn, 360.0), 0.0});
}

Json TargetFinish(const CentreLine& line, double s) {
    Json target = Placed("TargetFinish", line, s);
    target["tag"] = "TargetFinish";
    AddComponent(target, TriggerAcross(2.0 * kHalfWidth, 0.5, 3.0));
    AddChild(target, Visual("Pad", "Builtin/Sphere", {0.0, 0.02, 0.0}, {1.8, 0.04, 1.8}, "Materials/Props/Target"));
    return target;
}

}  // namespace

BuiltLevel BuildLevel(const LevelPlan& plan, uint64_t seed) {
    // Keeps bonus levels off the ordinary levels' streams: bonus 1 uses 1001, level 1 uses 1. That
    // holds while ordinary numbers stay at 1000 or below.
    const int stream = plan.bonus ? 1000 + plan.number : plan.number;
    // One generator per subject, so an extra draw for one of them does not shift the draws of the
    // others.
    Random trackRandom(seed, "track", stream);
    Random pieceRandom(seed, "pieces", stream);
    Random obstacleRandom(seed, "obstacles", stream);
    Random propRandom(seed, "props", stream);
    Random sceneryRandom(seed, "scenery", stream);

    const CentreLine line = CentreLine::Generate(plan, trackRandom);
    const double end = TrackEnd(line);
    BuiltLevel built;
    built.trackLength = end;

    // The road, in shuffled order; the game chains it from the start point.
    std::vector<RoadPiece> pieces = CutRoad(line, pieceRandom);
    pieceRandom.Shuffle(pieces);
    const std::vector<platform::bezier::ChainLink> chain = ChainLikeTheGame(pieces, line, line.At(0.0));
    // Shuffling must not change the road: link i of the chain has to be the piece cut as number i,
    // reversed exactly when it was made backwards. A mismatch stops the build.
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (pieces[chain[i].piece].order != static_cast<int>(i) ||
            chain[i].reversed != pieces[chain[i].piece].backwards)
            throw std::runtime_error(plan.name + ": the road's pieces would be chained out of order at piece " +
                                     std::to_string(i));
    Json road = Object("Road");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string name = (i < 9 ? "Road0" : "Road") + std::to_string(i + 1);
        const std::string meshPath = "Meshes/Levels/" + plan.name + "/" + name;
        AddChild(road, RoadPieceObject(name, pieces[i], meshPath));
        built.meshes.emplace_back(meshPath, ToJson(pieces[i].road));
        built.meshes.emplace_back(meshPath + "Stripe", ToJson(pieces[i].stripe));
        built.backwardPieces += pieces[i].backwards ? 1 : 0;
    }
    built.pieces = static_cast<int>(pieces.size());

    const double target = end - kTargetBeforeEnd;
    // With the end at 200 the target stands at 196.5, the finish line between 183.5 and 186.5, and
    // no obstacle nearer than 14 before that.
    const double finish = target - obstacleRandom.Range(10.0, 13.0);

    // Obstacles one after another with room to stop between them.
    Json obstacles = Object("Obstacles");
    // Distances in rising order as long as obstacleGap is positive; the search for the puddle's
    // stretch relies on that order.
    std::vector<double> obstacleAt;
    std::optional<ObstacleKind> previous;
    for (int i = 0; i < plan.obstacleCount; ++i) {
        // The first lies 24 to 30 along the road, each further one obstacleGap to obstacleGap + 8
        // after the one before.
        const double s = i == 0 ? kFirstObstacle + obstacleRandom.Range(0.0, 6.0)
                                : obstacleAt.back() + obstacleRandom.Range(plan.obstacleGap, plan.obstacleGap + 8.0);
        // A short track may end with fewer obstacles than planned; built.obstacles lists those
        // really placed.
        if (s > finish - kLastObstacleBeforeFinish) break;
        const ObstacleKind kind = PickKind(plan, obstacleRandom, previous);
        built.obstacles.push_back(kind);
        previous = kind;
        const std::string name = std::string(Name(kind)) + std::to_string(i + 1);
        AddChild(obstacles,
                 BuildObstacle(kind, name, "Obstacles/" + name, SiteAt(line, s), plan.difficulty, obstacleRandom));
        obstacleAt.push_back(s);
    }

    Json props = Object("Props");
    if (plan.water) {
        // In the widest stretch free of obstacles before the finish line.
        double from = 0.0;
        double bestFrom = 0.0;
        double bestGap = 0.0;
        std::vector<double> stops = obstacleAt;
        stops.push_back(finish);
        for (double stop : stops) {
            // With obstacles at 27, 50 and 90 and the finish at 110 the stretches are 27, 23, 40
            // and 20, so 50 to 90 wins and the puddle falls between 66 and 74. Of equal stretches
            // the first is kept.
            if (stop - from > bestGap) {
                bestGap = stop - from;
                bestFrom = from;
            }
            from = stop;
        }
        // Near the middle, so even in a stretch of 16 the puddle's centre is at least 6.4 from
        // either end.
        if (bestGap >= kLeastPuddleGap) AddChild(props, Puddle(line, bestFrom + bestGap * propRandom.Range(0.4, 0.6)));
    }
    // Between the finish line and the target, which are at least 10 apart.
    if (plan.confetti) AddChild(props, ConfettiGate(line, finish + 3.0));

    const std::string startName = plan.startNameWithBlank ? "StartPoint " : "StartPoint";
    Json start = Placed(startName, line, 0.0);
    if (plan.startCarriesPathGetter) AddComponent(start, Component("PathGetter"));

    Json level = Object(plan.name);
    // A PathGetter in the template assembles the path at its own creation, so the road must
    // come before it.
    if (!plan.startCarriesPathGetter) AddChild(level, start);
    AddChild(level, std::move(road));
    // A group that got no children has no such key; the lookup then gives null and the group is
    // left out.
    if (!obstacles["children"].is_null()) AddChild(level, std::move(obstacles));
    if (!props["children"].is_null()) AddChild(level, std::move(props));
    AddChild(level, FinishLine(line, finish));
    AddChild(level, TargetFinish(line, target));
    AddChild(level, ChestPoint(line, target));
    if (plan.startCarriesPathGetter) AddChild(level, start);

    WorldPlan world;
    world.theme = &scenery::ThemeFor(plan.number, plan.bonus);
    // The world covers one sample step more than the track at both ends.
    world.roadFrom = -kSampleStep;
    world.roadTo = end + kSampleStep;
    // Starts far up for the loop to lower: the flat ground ends up kRoadAboveGround below the
    // lowest road point sampled, so dips stay above it.
    world.groundY = 1e9;
    for (double s = world.roadFrom; s <= world.roadTo; s += kSampleStep / 4.0)
        world.groundY = std::min(world.groundY, line.At(s).y - kRoadAboveGround);
    for (double s : obstacleAt) world.obstacleSites.push_back(line.At(s));
    AddChild(level, BuildWorld(plan, line, world, "Meshes/Levels/" + plan.name, sceneryRandom, built.meshes));
    // The world was added last, and its own last child is the group counted as scenery. placed
    // refers into level, so the count must be read before level is moved.
    const Json& placed = level["children"].back()["children"].back();
    built.scenery = placed.contains("children") ? static_cast<int>(placed["children"].size()) : 0;
    built.level = std::move(level);
    return built;
}

}  // namespace tools::level_gen
