/*
 * Builds the JSON object tree of one obstacle, and the cylinder mesh that some obstacles share.
 * BuildObstacle makes a root at the site, marks it with its kind and hands over to a builder for
 * that kind or its family. The slider builders return a rail for the root to take in; the others
 * add their parts to the root themselves. In the root's frame x runs across the road, y up and z
 * along it. Sizes, speeds and starting phases come from the difficulty and from the shared Random,
 * so adding, dropping or reordering a draw changes what is built after it.
 */
#include "tools/level_gen/obstacles.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/level_gen/road_pieces.h"

namespace tools::level_gen {
namespace {

constexpr double kHalfWidth = kRoadHalfWidth;
constexpr const char* kHazard = "Materials/Obstacles/Hazard";
constexpr const char* kMetal = "Materials/Obstacles/Metal";
constexpr const char* kBlade = "Materials/Obstacles/Blade";
constexpr const char* kWood = "Materials/Obstacles/Wood";
constexpr const char* kRubber = "Materials/Obstacles/Rubber";
constexpr const char* kBall = "Materials/Obstacles/Ball";
constexpr const char* kObstacleTag = "Obstacle";

[[nodiscard]] double Mix(double from, double to, double t) { return from + (to - from) * t; }

Json Renderer(const std::string& material) {
    Json renderer = Component("MeshRenderer");
    renderer["sharedMaterials"] = Json::array({material});
    return renderer;
}

Json Mesh(const std::string& mesh) {
    Json filter = Component("MeshFilter");
    filter["sharedMesh"] = mesh;
    return filter;
}

Json Trigger(const char* type) {
    Json collider = Component(type);
    collider["isTrigger"] = true;
    return collider;
}

// A visible part; with `hits` it carries a trigger collider tagged as an obstacle (a box, but
// for a sphere).
Json Part(const std::string& name, const std::string& mesh, glm::dvec3 position, glm::dvec3 scale,
          const std::string& material, bool hits, glm::dvec3 rotation = glm::dvec3{0.0}) {
    Json part = Object(name, position, rotation, scale);
    // The tag and the collider depend on the same flag, so a decorative part has neither.
    if (hits) part["tag"] = kObstacleTag;
    AddComponent(part, Mesh(mesh));
    AddComponent(part, Renderer(material));
    if (hits) {
        // Everything but the sphere gets a box, the cylinder mesh included, so a brush or a blade
        // is hit by its box and not by its round outline.
        const bool sphere = mesh == "Builtin/Sphere";
        AddComponent(part, Trigger(sphere ? "SphereCollider" : "BoxCollider"));
    }
    return part;
}

Json Cube(const std::string& name, glm::dvec3 position, glm::dvec3 scale, const std::string& material, bool hits,
          glm::dvec3 rotation = glm::dvec3{0.0}) {
    return Part(name, "Builtin/Cube", position, scale, material, hits, rotation);
}

Json Spinner(glm::dvec3 axis, double degreesPerSecond) {
    Json spin = Component("RotateController");
    spin["rotateSpeed"] = Num(degreesPerSecond);
    spin["rotateDirection"] = Vec(axis);
    return spin;
}

// `maxDistance` is measured from the middle of the rail to either side. Callers draw the starting
// position from the same range, so a slider never starts beyond its own limit.
Json SingleSlide(double maxDistance) {
    Json slide = Component("ObstacleController");
    slide["isSingleCube"] = true;
    slide["singleCubeMaxDistance"] = Num(maxDistance);
    return slide;
}

// A rail across the road at `height`, `along` ahead of the root: its local z runs across.
Json Rail(const std::string& name, double height, double along = 0.0) {
    return Object(name, {0.0, height, along}, {0.0, 90.0, 0.0});
}

// How far past the road's edge a slider travels: less with the difficulty, never none.
double SlideClearance(double t, Random& random) { return Mix(1.2, 0.45, t) * random.Range(0.9, 1.1); }

Json SingleCube(const std::string& name, double t, Random& random) {
    const double size = random.Range(0.9, 1.2);
    // Half the road plus half the cube plus a clearance: at each end of its way the cube has left
    // the road altogether. With t = 0 the free strip beside it is 1.08 to 1.32 wide, with t = 1
    // only about 0.4 to 0.5.
    const double travel = kHalfWidth + size / 2.0 + SlideClearance(t, random);
    // Half the size lifts the cube's centre so that its underside runs 0.01 above the road.
    Json rail = Rail(name, size / 2.0 + 0.01);
    Json cube = Cube("Cube", {0.0, 0.0, random.Range(-travel, travel)}, glm::dvec3{size}, kHazard, true);
    AddComponent(cube, SingleSlide(travel));
    AddChild(rail, std::move(cube));
    return rail;
}

Json RollerBall(const std::string& name, double t, Random& random) {
    const double radius = random.Range(0.55, 0.75);
    const double travel = kHalfWidth + radius + SlideClearance(t, random);
    Json rail = Rail(name, radius + 0.01);
    Json ball = Part("Ball", "Builtin/Sphere", {0.0, 0.0, random.Range(-travel, travel)}, glm::dvec3{2.0 * radius},
                     kBall, true);
    AddComponent(ball, SingleSlide(travel));
    // A child of the ball, so its scale is relative: 4% wider than the ball, it shows as a ring
    // around it. It alone spins, about the axis along the road, while the ball only slides. The
    // spin is speed over radius in degrees: 2.5 / 0.625 is 4 radians, about 229 degrees a second.
    Json band = Part("Band", "Builtin/Sphere", glm::dvec3{0.0}, {1.04, 0.2, 1.04}, kHazard, false);
    // Rolls with the ball's own speed.
    AddComponent(band, Spinner({1.0, 0.0, 0.0}, 2.5 / radius * 180.0 / std::numbers::pi));
    AddChild(ball, std::move(band));
    AddChild(rail, std::move(ball));
    return rail;
}

Json Sausage(const std::string& name, double t, Random& random) {
    // 0.4 is half the width of 0.8 across the road; the long side of 2.4 lies along it.
    const double travel = kHalfWidth + 0.4 + SlideClearance(t, random);
    Json rail = Rail(name, 0.45);
    Json sausage =
        Part("Sausage", "Builtin/Sphere", {0.0, 0.0, random.Range(-travel, travel)}, {2.4, 0.8, 0.8}, kRubber, false);
    // Tagged and given its collider by hand because Part would put a sphere collider on this mesh.
    // The box size is in the part's own units, so 0.85 comes to about 2.04 by 0.68 by 0.68.
    sausage["tag"] = kObstacleTag;
    Json box = Trigger("BoxCollider");
    box["size"] = Vec(glm::dvec3{0.85});
    AddComponent(sausage, std::move(box));
    AddComponent(sausage, SingleSlide(travel));
    AddChild(rail, std::move(sausage));
    return rail;
}

Json RollerGilette(const std::string& name, double t, Random& random) {
    const double travel = kHalfWidth + 0.7 + SlideClearance(t, random);
    Json rail = Rail(name, 0.72);
    // The slide, the tag and the collider sit on this unscaled parent and the spin on the blade
    // below it, so the box travels with the blade but does not turn with it.
    Json roller = Object("Roller", {0.0, 0.0, random.Range(-travel, travel)});
    roller["tag"] = kObstacleTag;
    Json box = Trigger("BoxCollider");
    box["size"] = Vec({0.25, 1.4, 1.4});
    AddComponent(roller, std::move(box));
    AddComponent(roller, SingleSlide(travel));
    // A saw blade standing across the road, spinning about its own axis.
    Json blade = Part("Blade", kCylinderMesh, glm::dvec3{0.0}, {1.4, 0.12, 1.4}, kBlade, false, {0.0, 0.0, 90.0});
    AddComponent(blade, Spinner({0.0, 1.0, 0.0}, Mix(360.0, 540.0, t)));
    AddChild(roller, std::move(blade));
    AddChild(rail, std::move(roller));
    return rail;
}

Json Bracket(const std::string& name, double t, Random& random) {
    // 1.25 is half the beam's length, so the whole frame clears the road at both ends.
    const double travel = kHalfWidth + 1.25 + SlideClearance(t, random);
    Json rail = Rail(name, 0.0);
    Json frame = Object("Frame", {0.0, 0.0, random.Range(-travel, travel)});
    AddComponent(frame, SingleSlide(travel));
    // The posts leave an opening 2 * (1.1 - 0.15) = 1.9 wide, and the beam's underside is at
    // 1.975. The frame itself has no collider; only its three parts hit.
    AddChild(frame, Cube("PostA", {0.0, 1.0, -1.1}, {0.3, 2.0, 0.3}, kHazard, true));
    AddChild(frame, Cube("PostB", {0.0, 1.0, 1.1}, {0.3, 2.0, 0.3}, kHazard, true));
    AddChild(frame, Cube("Beam", {0.0, 2.1, 0.0}, {0.3, 0.25, 2.5}, kMetal, true));
    AddChild(rail, std::move(frame));
    return rail;
}

// Cubes in rows, each crossing the road between two markers; neighbouring rows cross the other
// way. All start at their home marker and move at one speed, so all reach the edges together.
void MultiCube(Json& root, const std::string& path, double t, Random& random) {
    // The chance is drawn only above t = 0.5; easier levels have two rows and use up no draw.
    const int rows = t > 0.5 && random.Chance(0.5) ? 3 : 2;
    const double size = random.Range(0.8, 1.0);
    // Shared by all rows: with a travel of its own, a row would reach the edge at another time
    // than its neighbours.
    const double travel = kHalfWidth + size / 2.0 + SlideClearance(t, random);
    for (int row = 0; row < rows; ++row) {
        const std::string railName = "Rail" + std::to_string(row);
        const double home = row % 2 == 0 ? -travel : travel;
        // Centres the rows on the root, 1.7 apart: two rows stand at -0.85 and 0.85, three at
        // -1.7, 0 and 1.7.
        Json rail = Rail(railName, size / 2.0 + 0.01, (row - (rows - 1) / 2.0) * 1.7);
        AddChild(rail, Object("Home", {0.0, 0.0, home}));
        AddChild(rail, Object("Far", {0.0, 0.0, -home}));
        Json cube = Cube("Cube", {0.0, 0.0, home}, glm::dvec3{size}, kHazard, true);
        Json slide = Component("ObstacleController");
        slide["isSingleCube"] = false;
        // The markers are referred to by path, so these strings must match the names given to the
        // rail and the markers above, and `path` must lead to the root.
        slide["multiCubeDefaultPos"] = path + "/" + railName + "/Home";
        slide["multiCubeTargetPos"] = path + "/" + railName + "/Far";
        AddComponent(cube, std::move(slide));
        AddChild(rail, std::move(cube));
        AddChild(root, std::move(rail));
    }
}

// The x scale of a barrier from the road's edge pulses between almost nothing and full.
void ScalingBarrier(Json& root, double t, Random& random) {
    const bool bothSides = t > 0.35 && random.Chance(0.5);
    const double speed = Mix(0.6, 1.2, t) * random.Range(0.9, 1.1);
    // Drawn once for both sides, so a pair of barriers starts at the same scale and pulses at the
    // same speed.
    const double startScale = random.Range(0.05, 1.0);
    // A single barrier at full scale reaches the far edge. Each of a pair goes 0.25 past the
    // middle, so together they close the road.
    const double length = bothSides ? kHalfWidth + 0.25 : 2.0 * kHalfWidth;
    const double firstSide = random.Sign();
    for (int i = 0; i < (bothSides ? 2 : 1); ++i) {
        const double side = i == 0 ? firstSide : -firstSide;
        const std::string suffix = i == 0 ? "A" : "B";
        // The pivot stands on the edge and its x axis points over the road: side 1 is the edge at
        // negative x with no turn, side -1 the opposite edge turned by 180 degrees.
        Json pivot = Object("Pivot" + suffix, {-side * kHalfWidth, 0.0, 0.0}, {0.0, side > 0.0 ? 0.0 : 180.0, 0.0},
                            {startScale, 1.0, 1.0});
        Json pulse = Component("ScaleController");
        pulse["targetScaleVal"] = Num(0.05);
        pulse["scaleSpeed"] = Num(speed);
        AddComponent(pivot, std::move(pulse));
        // Shifted by half its length so that one end lies on the pivot; scaling the pivot then
        // moves only the other end. The post is a child of the root, or it would be squeezed along
        // with the barrier.
        AddChild(pivot, Cube("Barrier", {length / 2.0, 0.6, 0.0}, {length, 1.2, 0.3}, kHazard, true));
        AddChild(root, std::move(pivot));
        AddChild(root, Cube("Post" + suffix, {-side * kHalfWidth, 0.8, 0.0}, {0.35, 1.6, 0.35}, kMetal, false));
    }
}

// Something turning about a post beside the road: whatever hangs from the post reaches across
// the road for a part of each turn.
void Sweeper(Json& root, ObstacleKind kind, double t, Random& random) {
    const double side = random.Sign();
    const double post = kHalfWidth + 0.7;
    const double in = -side;  // from the post towards the road
    // A two-ended arm passes twice a turn and so turns more slowly: at t = 0 the GiletterSpinner's
    // 35 degrees a second means a pass about every 5.1 seconds, the Hammer's 55 one about every
    // 6.5.
    const bool twoEnded = kind == ObstacleKind::GiletterSpinner || kind == ObstacleKind::GiletteAsS;
    // Both ends of a two-ended arm cross the road, each once a turn.
    const double speed = (kind == ObstacleKind::GiletteAsS ? Mix(30.0, 48.0, t)
                          : twoEnded                       ? Mix(35.0, 58.0, t)
                                                           : Mix(55.0, 120.0, t)) *
                         random.Range(0.9, 1.1);
    Json pivot = Object("Pivot", {side * post, 0.0, 0.0}, {0.0, random.Range(0.0, 360.0), 0.0});
    AddComponent(pivot, Spinner({0.0, 1.0, 0.0}, speed));
    // The post is `post` away from the road's middle, so the arm's tip goes 0.7 to 1.0 beyond the
    // middle when it points straight across.
    const double reach = post + random.Range(0.7, 1.0);
    switch (kind) {
        case ObstacleKind::Hammer:
            AddChild(pivot, Cube("Arm", {in * reach / 2.0, 0.75, 0.0}, {reach, 0.22, 0.22}, kWood, true));
            AddChild(pivot, Cube("Head", {in * reach, 0.75, 0.0}, {0.6, 0.8, 1.1}, kHazard, true));
            break;
        case ObstacleKind::Slap:
            AddChild(pivot, Cube("Arm", {in * reach / 2.0, 1.3, 0.0}, {reach, 0.18, 0.18}, kMetal, true));
            // Set back by half its width, so the paddle's outer edge ends level with the arm.
            AddChild(pivot, Cube("Paddle", {in * (reach - 0.55), 0.75, 0.0}, {1.1, 1.3, 0.15}, kHazard, true));
            break;
        case ObstacleKind::WashKiller:
            AddChild(pivot, Cube("Arm", {in * reach / 2.0, 1.2, 0.0}, {reach, 0.2, 0.2}, kMetal, true));
            for (int i = 0; i < 3; ++i) {
                // Gives 0.45, 0.725 and 1.0 of the reach: the last brush hangs at the arm's tip.
                const double f = 0.45 + 0.275 * i;
                AddChild(pivot, Part("Brush" + std::to_string(i), kCylinderMesh, {in * f * reach, 0.7, 0.0},
                                     {0.45, 1.2, 0.45}, kWood, true));
            }
            break;
        case ObstacleKind::GiletterSpinner:
            // One piece centred on the post, twice the reach long, makes both ends.
            AddChild(pivot, Cube("Blade", {0.0, 0.45, 0.0}, {2.0 * reach, 0.08, 0.45}, kBlade, true));
            break;
        default:  // GiletteAsS: two arms ending in hooks that point opposite ways, an S seen from above
            // The second arm and hook are the first with x and z negated, which is a half turn
            // about the post. A further kind sent to Sweeper would get this shape unless it has a
            // case of its own.
            AddChild(pivot, Cube("ArmA", {in * reach / 2.0, 0.5, 0.0}, {reach, 0.1, 0.4}, kBlade, true));
            AddChild(pivot, Cube("HookA", {in * (reach - 0.2), 0.5, 0.3}, {0.4, 0.1, 0.6}, kBlade, true));
            AddChild(pivot, Cube("ArmB", {-in * reach / 2.0, 0.5, 0.0}, {reach, 0.1, 0.4}, kBlade, true));
            AddChild(pivot, Cube("HookB", {-in * (reach - 0.2), 0.5, -0.3}, {0.4, 0.1, 0.6}, kBlade, true));
            break;
    }
    AddChild(root, std::move(pivot));
    AddChild(root, Cube("Post", {side * post, 0.8, 0.0}, {0.4, 1.6, 0.4}, kMetal, false));
}

// Blades turning about an axle along the road, high over its middle: they reach down to the
// road only while pointing down.
void Windmill(Json& root, ObstacleKind kind, double t, Random& random) {
    // The axle is 0.2 higher than a blade is long, which is the gap left under a blade pointing
    // straight down.
    constexpr double kAxle = 2.9;
    constexpr double kBladeLength = 2.7;
    // These starting values are the Axe's; the branches below replace only what differs, so
    // AxesPlatform keeps its single blade, shaft and head.
    int blades = 1;
    int axles = 1;
    double speed = Mix(90.0, 170.0, t);
    glm::dvec3 shaft{0.18, kBladeLength, 0.18};
    glm::dvec3 head{1.0, 0.7, 0.25};
    if (kind == ObstacleKind::GiletteSimple) {
        blades = 2;
        speed = Mix(70.0, 130.0, t);
        shaft = {0.55, kBladeLength, 0.08};
        // A zero width stands for no head; the loop below tests head.x.
        head = glm::dvec3{0.0};
    } else if (kind == ObstacleKind::GiletteTriple) {
        blades = 3;
        // More blades turn more slowly. At t = 0 one blade at 90 degrees a second comes down every
        // 4 seconds, three at 50 every 2.4.
        speed = Mix(50.0, 85.0, t);
        shaft = {0.15, kBladeLength, 0.15};
        head = {0.6, 0.5, 0.2};
    } else if (kind == ObstacleKind::AxesPlatform) {
        axles = t > 0.6 ? 3 : 2;
        speed = Mix(80.0, 140.0, t);
    }
    speed *= random.Range(0.9, 1.1);
    // Axles of one platform turn together, so they are free together.
    const double phase = random.Range(0.0, 360.0);
    for (int a = 0; a < axles; ++a) {
        // Numbers are added only when there are several axles, which keeps the names under the
        // root distinct.
        const std::string n = axles > 1 ? std::to_string(a) : "";
        // Spaced 1.5 apart about the root: two axles at -0.75 and 0.75, three at -1.5, 0 and 1.5.
        const double along = (a - (axles - 1) / 2.0) * 1.5;
        Json hub = Object("Hub" + n, {0.0, kAxle, along}, {0.0, 0.0, phase});
        AddComponent(hub, Spinner({0.0, 0.0, 1.0}, speed));
        for (int b = 0; b < blades; ++b) {
            // Each blade hangs down in its own frame and is turned to its place about the hub: 0,
            // 120 and 240 degrees for three.
            Json blade = Object("Blade" + std::to_string(b), glm::dvec3{0.0}, {0.0, 0.0, b * 360.0 / blades});
            AddChild(blade, Cube("Shaft", {0.0, -kBladeLength / 2.0, 0.0}, shaft, kBlade, true));
            if (head.x > 0.0) AddChild(blade, Cube("Head", {0.0, -(kBladeLength - 0.35), 0.0}, head, kHazard, true));
            AddChild(hub, std::move(blade));
        }
        AddChild(root, std::move(hub));
        for (double side : {-1.0, 1.0})
            AddChild(root,
                     Cube((side < 0 ? "PostL" : "PostR") + n, {side * (kHalfWidth + 0.35), (kAxle + 0.3) / 2.0, along},
                          {0.3, kAxle + 0.3, 0.3}, kMetal, false));
        AddChild(root, Cube("Beam" + n, {0.0, kAxle + 0.3, along}, {2.0 * kHalfWidth + 1.0, 0.3, 0.3}, kMetal, false));
    }
}

// A ring of blocks about an axle along the road, turning, with a gap the skater rides through
// while it is at the bottom.
void CircleAsC(Json& root, double t, Random& random) {
    constexpr double kRadius = 1.5;
    constexpr int kSlots = 12;
    // Four of the 12 slots leave an opening of 120 degrees, three one of 90 from t = 0.5 on.
    const int gap = t < 0.5 ? 4 : 3;
    Json hub = Object("Hub", {0.0, kRadius + 0.05, 0.0}, {0.0, 0.0, random.Range(0.0, 360.0)});
    AddComponent(hub, Spinner({0.0, 0.0, 1.0}, Mix(40.0, 62.0, t) * random.Range(0.9, 1.1)));
    // Starting at `gap` leaves out the first slots, so 8 or 9 blocks are built.
    for (int k = gap; k < kSlots; ++k) {
        Json segment = Object("Segment" + std::to_string(k), glm::dvec3{0.0}, {0.0, 0.0, k * 360.0 / kSlots});
        // At radius 1.5 a slot is about 0.785 long, so blocks of 0.82 overlap slightly and leave
        // no slits in the ring.
        AddChild(segment, Cube("Block", {0.0, -kRadius, 0.0}, {0.82, 0.3, 0.3}, kHazard, true));
        AddChild(hub, std::move(segment));
    }
    AddChild(root, std::move(hub));
}

// Two upright cylinders on a turntable beside the road, each crossing the road once a turn. (A
// third leaves no gap a rider can use.)
void Cylinders(Json& root, double t, Random& random) {
    const double side = random.Sign();
    const double post = kHalfWidth + 0.9;
    constexpr int count = 2;
    const double speed = Mix(40.0, 70.0, t) * random.Range(0.9, 1.1);
    Json pivot = Object("Pivot", {side * post, 0.0, 0.0}, {0.0, random.Range(0.0, 360.0), 0.0});
    AddComponent(pivot, Spinner({0.0, 1.0, 0.0}, speed));
    AddChild(pivot, Part("Hub", kCylinderMesh, {0.0, 0.15, 0.0}, {0.6, 0.3, 0.6}, kMetal, false));
    // Carries the cylinders' centres 0.25 past the middle of the road.
    const double radius = post + 0.25;
    for (int k = 0; k < count; ++k) {
        // With a count of 2 the angles are 0 and 180 degrees, so one cylinder crosses every half
        // turn: about every 4.5 seconds at 40 degrees a second.
        const double a = 2.0 * std::numbers::pi * k / count;
        AddChild(pivot, Part("Cylinder" + std::to_string(k), kCylinderMesh,
                             {radius * std::cos(a), 0.8, radius * std::sin(a)}, {0.7, 1.6, 0.7}, kRubber, true));
    }
    AddChild(root, std::move(pivot));
}

}  // namespace

// `path` has to be the path of this very object, `name` included, since MultiCube builds its
// marker paths on it. `difficulty` is expected between 0 and 1, the range the builders interpolate
// over.
Json BuildObstacle(ObstacleKind kind, const std::string& name, const std::string& path, Site site, double difficulty,
                   Random& random) {
    const double t = difficulty;
    Json root = Object(name, site.position, {0.0, site.yaw, 0.0});
    Json type{{"component", "ObsController"}, {"type", Name(kind)}};
    AddComponent(root, std::move(type));
    // There is no default: a kind without a case would yield a root with its type and no parts.
    switch (kind) {
        case ObstacleKind::SingleCube: AddChild(root, SingleCube("Rail", t, random)); break;
        case ObstacleKind::RollerBall: AddChild(root, RollerBall("Rail", t, random)); break;
        case ObstacleKind::Sausage: AddChild(root, Sausage("Rail", t, random)); break;
        case ObstacleKind::RollerGilette: AddChild(root, RollerGilette("Rail", t, random)); break;
        case ObstacleKind::Bracket: AddChild(root, Bracket("Rail", t, random)); break;
        case ObstacleKind::MultiCube: MultiCube(root, path, t, random); break;
        case ObstacleKind::ScalingBarrier: ScalingBarrier(root, t, random); break;
        case ObstacleKind::Hammer:
        case ObstacleKind::Slap:
        case ObstacleKind::WashKiller:
        case ObstacleKind::GiletterSpinner:
        case ObstacleKind::GiletteAsS: Sweeper(root, kind, t, random); break;
        case ObstacleKind::Axe:
        case ObstacleKind::GiletteSimple:
        case ObstacleKind::GiletteTriple:
        case ObstacleKind::AxesPlatform: Windmill(root, kind, t, random); break;
        case ObstacleKind::CircleAsC: CircleAsC(root, t, random); break;
        case ObstacleKind::Cylinders: Cylinders(root, t, random); break;
    }
    return root;
}

// Radius 0.5 and height 1 about the origin, so a part's scale reads directly as diameter, height,
// diameter. Neighbouring faces share vertices, and neither normals nor uv are given.
Json CylinderMesh() {
    constexpr int kSides = 16;
    std::vector<glm::dvec3> vertices;
    std::vector<int> triangles;
    // Sides: a bottom and a top vertex per step; then the caps' centres.
    for (int i = 0; i < kSides; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSides;
        vertices.push_back({0.5 * std::cos(a), -0.5, 0.5 * std::sin(a)});
        vertices.push_back({0.5 * std::cos(a), 0.5, 0.5 * std::sin(a)});
    }
    // Step i owns vertices 2i at the bottom and 2i + 1 at the top, so with 16 sides the bottom
    // centre is 32 and the top centre 33.
    const int bottom = static_cast<int>(vertices.size());
    vertices.push_back({0.0, -0.5, 0.0});
    vertices.push_back({0.0, 0.5, 0.0});
    // Swaps two corners when the triangle's cross product points against `outward`, so callers may
    // name corners in either order and all faces still wind the same way.
    const auto add = [&](int a, int b, int c, glm::dvec3 outward) {
        const glm::dvec3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(normal, outward) < 0.0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int i = 0; i < kSides; ++i) {
        // Wraps round, so that side 15 joins back to step 0.
        const int j = (i + 1) % kSides;
        // The sum of two neighbouring rim points points outward midway between them. Its height is
        // dropped below, and its length does not matter because `add` looks only at the sign.
        const glm::dvec3 out = vertices[2 * i] + vertices[2 * j];
        const glm::dvec3 side{out.x, 0.0, out.z};
        add(2 * i, 2 * j, 2 * i + 1, side);
        add(2 * i + 1, 2 * j, 2 * j + 1, side);
        add(bottom, 2 * i, 2 * j, {0.0, -1.0, 0.0});
        add(bottom + 1, 2 * i + 1, 2 * j + 1, {0.0, 1.0, 0.0});
    }
    Json v = Json::array();
    for (glm::dvec3 p : vertices) v.push_back(Vec(p));
    return Json{{"vertices", v}, {"triangles", triangles}};
}

}  // namespace tools::level_gen
