/*
 * Walks both sides of the road in random steps, draws a kind, size and set-back at each stop, and
 * turns the candidates that fit into children of one Scenery object. PlaceScenery runs the loop,
 * while a Placer remembers the accepted pieces, so earlier pieces win over later ones. The tests
 * treat a piece as an upright cylinder on the ground, so its radius and height matter and its yaw
 * does not.
 */
#include "tools/level_gen/scenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/level_gen/road_pieces.h"
#include "tools/level_gen/world.h"

namespace tools::level_gen {
namespace {

using scenery::Kind;

constexpr double kProbeStep = 0.75;
constexpr double kGap = 0.4;  // between two pieces of scenery
// The stretch of road the camera shows around the skater, and where along it we look.
constexpr double kViewBehind = 3.0;
constexpr double kViewAhead = 28.0;
constexpr double kViewStep = 2.0;

struct Piece {
    Kind kind;
    glm::dvec3 at;
    double radius;
    double height;
};

[[nodiscard]] double Flat(glm::dvec3 a, glm::dvec3 b) { return glm::length(glm::dvec2{a.x - b.x, a.z - b.z}); }

// Keeps references to the line and the world, so both must outlive it. Fits records nothing: the
// caller has to Add an accepted piece before testing the next, or the two may overlap.
class Placer {
public:
    Placer(const CentreLine& line, const WorldPlan& world) : line_(line), world_(world) {}

    [[nodiscard]] bool Fits(const Piece& p) const {
        for (double s = world_.roadFrom - 2.0; s <= world_.roadTo + 2.0; s += kProbeStep) {
            const double clear = kRoadHalfWidth + kKerbWidth + BankSpread(line_, world_, s) + kSceneryMargin + p.radius;
            if (Flat(p.at, line_.At(s)) < clear) return false;
        }
        // Centre distances are compared, so a piece of radius 1 must stand at least 8 + 1 = 9 from
        // an obstacle site.
        for (const glm::dvec3& site : world_.obstacleSites)
            if (Flat(p.at, site) < kObstacleSweepRadius + p.radius) return false;
        for (const Piece& other : placed_)
            if (Flat(p.at, other.at) < p.radius + other.radius + kGap) return false;
        return !HidesTheRoad(p);
    }

    void Add(const Piece& p) { placed_.push_back(p); }
    [[nodiscard]] const std::vector<Piece>& placed() const { return placed_; }

private:
    // Whether the piece stands in a line of sight from the camera, as it follows the skater
    // anywhere along the road, to the road's middle or edges in view.
    [[nodiscard]] bool HidesTheRoad(const Piece& p) const {
        // The camera's height comes from the start point and does not follow the road's climbs and
        // drops; only x and z move with the skater.
        const double cameraY = line_.At(0.0).y + kCameraOffset.y;
        const double top = world_.groundY + p.height;
        for (double rider = 0.0; rider <= world_.roadTo; rider += kViewStep) {
            const glm::dvec3 skater = line_.At(rider);
            // Skips riders too far away to matter. Viewed road points lie within 28 of the skater
            // and the camera about 6.7 to the side, so the extra 10 leaves room for the road's
            // half width, the kerb and the piece's radius.
            if (Flat(skater, p.at) > kViewAhead + 10.0) continue;
            const glm::dvec3 camera{skater.x + kCameraOffset.x, cameraY, skater.z + kCameraOffset.z};
            for (double s = rider - kViewBehind; s <= rider + kViewAhead; s += kViewStep)
                for (double side : {-1.0, 0.0, 1.0}) {
                    const glm::dvec3 road = line_.At(s) + line_.Right(s) * side * (kRoadHalfWidth + kKerbWidth);
                    if (Crosses(camera, road, p, top)) return true;
                }
        }
        return false;
    }

    // Whether the segment from `from` down to `to` passes through the piece's upright cylinder.
    [[nodiscard]] static bool Crosses(glm::dvec3 from, glm::dvec3 to, const Piece& p, double top) {
        // Solves |a + t*d| = radius seen from above, with t running from 0 at the camera to 1 at
        // the road. With a = (-5, 0), d = (10, 0) and radius 1, t0 is 0.4 and t1 is 0.6; falling
        // from height 12 to 0, the line leaves at 4.8, so a top of 5 blocks it and a top of 4 does
        // not.
        const glm::dvec2 a{from.x - p.at.x, from.z - p.at.z}, d{to.x - from.x, to.z - from.z};
        const double qa = glm::dot(d, d), qb = 2.0 * glm::dot(a, d), qc = glm::dot(a, a) - p.radius * p.radius;
        const double disc = qb * qb - 4.0 * qa * qc;
        if (qa < 1e-12 || disc < 0.0) return false;
        const double t0 = (-qb - std::sqrt(disc)) / (2.0 * qa), t1 = (-qb + std::sqrt(disc)) / (2.0 * qa);
        if (t1 < 0.0 || t0 > 1.0) return false;
        // The line falls towards the road, so it is lowest where it leaves the cylinder.
        const double leave = std::min(t1, 1.0);
        return from.y + (to.y - from.y) * leave < top;
    }

    const CentreLine& line_;
    const WorldPlan& world_;
    std::vector<Piece> placed_;
};

// Draws a kind in proportion to its weight: with weights 2, 1, 1 a roll of 2.5 passes the first,
// becomes 0.5 and picks the second. The list must not be empty; the last kind catches a roll left
// over by rounding.
Kind Pick(const std::vector<std::pair<Kind, double>>& kinds, Random& random) {
    double total = 0.0;
    for (const auto& [kind, weight] : kinds) total += weight;
    double roll = random.Range(0.0, total);
    for (const auto& [kind, weight] : kinds) {
        if (roll < weight) return kind;
        roll -= weight;
    }
    return kinds.back().first;
}

// How far out from the banks' feet a kind likes to stand.
double SetBack(Kind kind, Random& random) {
    switch (kind) {
        case Kind::House:
        case Kind::Tower: return random.Range(1.5, 7.0);
        case Kind::Fence:
        case Kind::LampPost: return random.Range(0.0, 0.6);
        default: return random.Range(0.0, 5.0);
    }
}

// Yaw is 0 along +z and grows towards +x, so (1, 0, 0) gives 90 and (-1, 0, 0) gives 270.
double DegreesOf(glm::dvec3 forward) {
    double yaw = std::atan2(forward.x, forward.z) * 180.0 / std::numbers::pi;
    return yaw < 0.0 ? yaw + 360.0 : yaw;
}

Json PieceObject(const Piece& p, const std::string& name, double yaw, double scale, const std::string& material) {
    const glm::dvec3 size = p.kind == Kind::Pond ? glm::dvec3{scale, 1.0, scale * 0.8} : glm::dvec3{scale};
    Json object = Object(name, p.at, {0.0, yaw, 0.0}, size);
    Json filter = Component("MeshFilter");
    filter["sharedMesh"] = scenery::MeshPath(p.kind);
    AddComponent(object, std::move(filter));
    Json renderer = Component("MeshRenderer");
    renderer["sharedMaterials"] = Json::array({material});
    AddComponent(object, std::move(renderer));
    return object;
}

}  // namespace

Json PlaceScenery(const LevelPlan& plan, const CentreLine& line, const WorldPlan& world, Random& random) {
    const scenery::Theme& theme = *world.theme;
    std::vector<std::pair<Kind, double>> kinds = theme.kinds;
    // Added to a copy, so the theme keeps its own weights. If those sum to 6, a pond comes up 1.5
    // / 7.5 = 20% of the time.
    if (plan.water) kinds.emplace_back(Kind::Pond, 1.5);
    const std::string material = scenery::SceneryMaterial(theme);

    Placer placer(line, world);
    Json scenery = Object("Scenery");
    int count = 0;
    for (double side : {-1.0, 1.0})
        for (double s = world.roadFrom - 4.0; s < world.roadTo + 8.0; s += theme.spacing * random.Range(0.6, 1.4)) {
            // All draws for a candidate come before Fits, so a rejected one uses up the same
            // numbers and does not shift the later candidates.
            const Kind kind = Pick(kinds, random);
            const scenery::KindInfo& info = scenery::Info(kind);
            const double scale = kind == Kind::Pond ? random.Range(0.7, 1.3) : random.Range(0.85, 1.15);
            const double radius = info.radius * scale;
            // Repeats the terms of the clearance in Fits, so change both together. Fits still has
            // to check the road, as a bend can bring another stretch closer. The clamp is there
            // because s runs past both road ends.
            const double out = kRoadHalfWidth + kKerbWidth +
                               BankSpread(line, world, std::clamp(s, world.roadFrom, world.roadTo)) + kSceneryMargin +
                               radius + SetBack(kind, random);
            Piece piece{kind, line.At(s) + line.Right(s) * side * out, radius, info.height * scale};
            piece.at.y = world.groundY;
            // Fences run along the road, houses face it, the rest turn as they please.
            double yaw = random.Range(0.0, 360.0);
            if (kind == Kind::Fence) yaw = DegreesOf(line.Forward(s));
            if (kind == Kind::House || kind == Kind::Tower || kind == Kind::Ramp)
                yaw = DegreesOf(-line.Right(s) * side);
            if (!placer.Fits(piece)) continue;
            placer.Add(piece);
            // One counter serves all kinds and both sides and grows only for placed pieces. The
            // fmod turns a yaw rounded up to 360 back into 0.
            AddChild(scenery, PieceObject(piece, std::string(info.name) + std::to_string(++count),
                                          std::fmod(yaw, 360.0), scale, material));
        }
    return scenery;
}

}  // namespace tools::level_gen
