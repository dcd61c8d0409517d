#include "tools/level_gen/world.h"

#include <cmath>

#include "tools/level_gen/road_pieces.h"
#include "tools/level_gen/scenery.h"

namespace tools::level_gen {
namespace {

constexpr double kGroundTile = 8.0;  // the ground picture's repeat; the banks share its uv

// A triangle whose engine normal (the cross product of its edges from the first corner) points
// to the side of `outward`.
void AddFacing(MeshData& mesh, int a, int b, int c, glm::dvec3 outward) {
    const glm::dvec3 normal = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    if (glm::dot(normal, outward) < 0.0) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

int AddVertex(MeshData& mesh, glm::dvec3 at, glm::dvec2 uv) {
    mesh.vertices.push_back(at);
    mesh.uv.push_back(uv);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

glm::dvec2 GroundUv(glm::dvec3 at) { return {at.x / kGroundTile, at.z / kGroundTile}; }

// Where the kerbs and banks have their vertices: every sample of the road where it bends or
// climbs, fewer where it runs straight and level, as long as the straight edges between them
// stay this close to the true ones.
constexpr double kStationTolerance = 0.02;
constexpr double kLongestSpan = 12.0;

// The points of the road's edges and the banks' feet a station's vertices stand on.
std::vector<glm::dvec3> EdgePoints(const CentreLine& line, const WorldPlan& world, double s) {
    std::vector<glm::dvec3> points;
    for (double side : {-1.0, 1.0}) {
        const glm::dvec3 r = line.Right(s) * side;
        points.push_back(line.At(s) + r * kRoadHalfWidth);
        glm::dvec3 foot = line.At(s) + r * (kRoadHalfWidth + kKerbWidth + BankSpread(line, world, s));
        foot.y = world.groundY;
        points.push_back(foot);
    }
    return points;
}

std::vector<double> Stations(const CentreLine& line, const WorldPlan& world) {
    std::vector<double> samples;
    for (double d = world.roadFrom; d < world.roadTo - 1e-9; d += kSampleStep) samples.push_back(d);
    samples.push_back(world.roadTo);
    std::vector<double> kept{samples.front()};
    std::size_t from = 0;
    // The span from the last kept station reaches as far as every sample inside it stays true.
    const auto spans = [&](std::size_t to) {
        if (samples[to] - samples[from] > kLongestSpan) return false;
        const std::vector<glm::dvec3> a = EdgePoints(line, world, samples[from]),
                                      b = EdgePoints(line, world, samples[to]);
        for (std::size_t m = from + 1; m < to; ++m) {
            const double t = (samples[m] - samples[from]) / (samples[to] - samples[from]);
            const std::vector<glm::dvec3> p = EdgePoints(line, world, samples[m]);
            for (std::size_t k = 0; k < p.size(); ++k)
                if (glm::distance(glm::mix(a[k], b[k], t), p[k]) > kStationTolerance) return false;
        }
        return true;
    };
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (i + 1 < samples.size() && spans(i + 1)) continue;
        kept.push_back(samples[i]);
        from = i;
    }
    return kept;
}

// The kerbs: a bevel from the road's edge up to the kerb's outer top, on both sides.
MeshData Kerbs(const CentreLine& line, const WorldPlan& world) {
    MeshData mesh;
    const std::vector<double> stations = Stations(line, world);
    for (double side : {-1.0, 1.0}) {
        int previous = -1;
        for (double s : stations) {
            const glm::dvec3 c = line.At(s), r = line.Right(s) * side, up{0.0, kKerbHeight, 0.0};
            const double v = s / 2.0;
            const int base = AddVertex(mesh, c + r * kRoadHalfWidth, {0.0, v});
            AddVertex(mesh, c + r * (kRoadHalfWidth + kKerbWidth) + up, {1.0, v});
            if (previous >= 0) {
                AddFacing(mesh, previous, base, base + 1, {0.0, 1.0, 0.0});
                AddFacing(mesh, previous, base + 1, previous + 1, {0.0, 1.0, 0.0});
            }
            previous = base;
        }
    }
    return mesh;
}

// The banks from the kerbs' outer edges down to the ground, closed at both ends of the road.
MeshData Banks(const CentreLine& line, const WorldPlan& world) {
    MeshData mesh;
    const std::vector<double> stations = Stations(line, world);
    const auto top = [&](double s, double side) {
        return line.At(s) + line.Right(s) * side * (kRoadHalfWidth + kKerbWidth) + glm::dvec3{0.0, kKerbHeight, 0.0};
    };
    const auto foot = [&](double s, double side) {
        glm::dvec3 at = top(s, side) + line.Right(s) * side * BankSpread(line, world, s);
        at.y = world.groundY;
        return at;
    };
    for (double side : {-1.0, 1.0}) {
        int previous = -1;
        for (double s : stations) {
            const int t = AddVertex(mesh, top(s, side), GroundUv(top(s, side)));
            AddVertex(mesh, foot(s, side), GroundUv(foot(s, side)));
            if (previous >= 0) {
                AddFacing(mesh, previous, t, t + 1, {0.0, 1.0, 0.0});
                AddFacing(mesh, previous, t + 1, previous + 1, {0.0, 1.0, 0.0});
            }
            previous = t;
        }
    }
    // Each end slopes down away from the road like the sides.
    for (const auto& [s, away] : {std::pair{world.roadFrom, -1.0}, std::pair{world.roadTo, 1.0}}) {
        const glm::dvec3 out = line.Forward(s) * away;
        const double drop = top(s, 1.0).y - world.groundY;
        const auto ground = [&](glm::dvec3 at) {
            at += out * drop * kBankRun;
            at.y = world.groundY;
            return at;
        };
        const glm::dvec3 corners[] = {top(s, -1.0),          top(s, 1.0),  ground(foot(s, 1.0)),
                                      ground(foot(s, -1.0)), foot(s, 1.0), foot(s, -1.0)};
        int i[6];
        for (int k = 0; k < 6; ++k) i[k] = AddVertex(mesh, corners[k], GroundUv(corners[k]));
        const glm::dvec3 upOut = out + glm::dvec3{0.0, 1.0, 0.0};
        AddFacing(mesh, i[0], i[1], i[2], upOut);
        AddFacing(mesh, i[0], i[2], i[3], upOut);
        AddFacing(mesh, i[1], i[4], i[2], upOut);
        AddFacing(mesh, i[0], i[3], i[5], upOut);
    }
    return mesh;
}

Json MeshObject(const std::string& name, glm::dvec3 position, const std::string& mesh, const std::string& material) {
    Json object = Object(name, position);
    Json filter = Component("MeshFilter");
    filter["sharedMesh"] = mesh;
    AddComponent(object, std::move(filter));
    Json renderer = Component("MeshRenderer");
    renderer["sharedMaterials"] = Json::array({material});
    AddComponent(object, std::move(renderer));
    return object;
}

Json EnvironmentOf(const scenery::Theme& theme) {
    Json environment = Component("Environment");
    environment["skyTopColor"] = theme.skyTop;
    environment["skyHorizonColor"] = theme.skyHorizon;
    environment["ambientSkyColor"] = theme.ambientSky;
    environment["ambientGroundColor"] = theme.ambientGround;
    environment["sunColor"] = theme.sun;
    environment["fogStart"] = Num(theme.fogStart);
    environment["fogEnd"] = Num(theme.fogEnd);
    return environment;
}

}  // namespace

double BankSpread(const CentreLine& line, const WorldPlan& world, double s) {
    return (line.At(s).y + kKerbHeight - world.groundY) * kBankRun;
}

Json BuildWorld(const LevelPlan& plan, const CentreLine& line, const WorldPlan& world, const std::string& meshFolder,
                Random& random, std::vector<std::pair<std::string, Json>>& meshes) {
    const scenery::Theme& theme = *world.theme;
    Json object = Object("World");
    AddComponent(object, EnvironmentOf(theme));

    // The ground under the middle of the track, on the grid of its picture so the banks match it.
    glm::dvec3 low{1e9}, high{-1e9};
    for (double s = world.roadFrom; s <= world.roadTo; s += kSampleStep) {
        low = glm::min(low, line.At(s));
        high = glm::max(high, line.At(s));
    }
    const auto grid = [](double v) { return std::round(v / kGroundTile) * kGroundTile; };
    const glm::dvec3 middle{grid((low.x + high.x) / 2.0), world.groundY, grid((low.z + high.z) / 2.0)};
    AddChild(object, MeshObject("Ground", middle, scenery::kGroundMesh, scenery::GroundMaterial(theme)));

    meshes.emplace_back(meshFolder + "/Kerbs", ToJson(Kerbs(line, world)));
    AddChild(object, MeshObject("Kerbs", glm::dvec3{0.0}, meshFolder + "/Kerbs", scenery::kKerbMaterial));
    meshes.emplace_back(meshFolder + "/Banks", ToJson(Banks(line, world)));
    AddChild(object, MeshObject("Banks", glm::dvec3{0.0}, meshFolder + "/Banks", scenery::GroundMaterial(theme)));

    AddChild(object, PlaceScenery(plan, line, world, random));
    return object;
}

}  // namespace tools::level_gen
