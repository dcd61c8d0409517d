// RoadMeshCreator: the road mesh along a PathCreator's path (its size, width, thickness and the
// way its faces face), rebuilding on request, and what it does without a path.

#include "platform/bezier/road_mesh_creator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/json_prefab.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "platform/bezier/path_creator.h"

namespace platform::bezier {
namespace {

using engine::Vector3;
using nlohmann::json;

constexpr float kTolerance = 1e-4f;

// `where` names the pair or vertex in the failure text, since this mostly runs inside loops where
// the line alone would not tell which one failed.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << where;
}

// atan2 stays accurate for the very small angles checked here, where the arc cosine of a value
// near 1 loses digits. It also needs no unit vectors, and the result lies between 0 and 180.
double AngleDegrees(Vector3 a, Vector3 b) {
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

json PointsJson(const std::vector<Vector3>& points) {
    json array = json::array();
    for (const Vector3& p : points) array.push_back({p.x, p.y, p.z});
    return array;
}

// A road object "Road" with its own PathCreator through `points`, a MeshFilter and the builder.
json RoadDocument(const std::vector<Vector3>& points, json road = json::object()) {
    // Callers give only settings such as roadWidth. The PathCreator is listed ahead of the builder
    // here; ListedBeforeItsPathCreatorStillBuildsAtCreation covers the other order.
    road["type"] = "RoadMeshCreator";
    return {
        {"name", "Road"},
        {"components", {{{"type", "PathCreator"}, {"points", PointsJson(points)}}, {{"type", "MeshFilter"}}, road}}};
}

// The four blocks of pairs, as the builder lays them out.
enum Block : std::size_t { kTop, kBottom, kLeftSide, kRightSide };

class RoadMeshCreatorTest : public ::testing::Test {
protected:
    // Checks the document as a template, keeps the prefab for the length of the test and places
    // the object at the origin without a turn. Tests that compare mesh normals with world
    // directions depend on that placing.
    engine::GameObject& Load(const json& document) {
        auto prefab = std::make_shared<engine::JsonPrefab>("Road", engine::JsonPrefab::Kind::Template);
        EXPECT_EQ(prefab->Check(engine.resources(), "content/Road.json", document), 0);
        prefabs.push_back(prefab);
        engine::GameObject* object = prefab->Instantiate(engine, Vector3(0.0f), engine::Identity(), nullptr).get();
        EXPECT_NE(object, nullptr);
        return *object;
    }

    static RoadMeshCreator& Road(const engine::GameObject& object) {
        // Searches the children too, so the same helper serves a road on the root and one on a
        // child of a level.
        auto* road = object.GetComponentInChildren<RoadMeshCreator>();
        EXPECT_NE(road, nullptr);
        return *road;
    }

    // Lines of one kind of component only.
    [[nodiscard]] std::vector<std::string> LinesFrom(const std::string& component) const {
        // A PathCreator with too few points logs an error of its own. Filtering by the "Name on "
        // prefix lets a test count the road's lines without it.
        std::vector<std::string> found;
        for (const auto& line : log.lines())
            if (line.text.starts_with(component + " on ")) found.push_back(line.text);
        return found;
    }

    // Comes before the engine, so it is constructed earlier and destroyed later.
    engine::LogCapture log;
    engine::Engine engine;
    std::vector<std::shared_ptr<engine::JsonPrefab>> prefabs;
};

// Vertex `second` (0 or 1) of pair i of a block, in world space.
Vector3 WorldVertex(const RoadMeshCreator& road, Block block, std::size_t i, int second) {
    // The mesh holds eight vertices per path vertex: four blocks, each with one pair per path
    // vertex. On a path of two vertices, pair 1 of kBottom starts at 2 * (1 * 2 + 1) = 6.
    // Positions are stored in the road object's space, hence the transform at the end.
    const engine::Mesh& mesh = *road.mesh();
    const std::size_t pairs = mesh.vertices.size() / 8;
    return road.transform().TransformPoint(mesh.vertices[2 * (block * pairs + i) + static_cast<std::size_t>(second)]);
}

// Every y is 0, so the road turns but stays flat and its top normals must point straight up.
const std::vector<Vector3> kFlatCurve = {{0, 0, 0}, {0, 0, 4}, {3, 0, 8}, {8, 0, 9}, {10, 0, 4}};

struct CountCase {
    std::string name;
    std::vector<Vector3> points;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class RoadMeshCounts : public RoadMeshCreatorTest, public ::testing::WithParamInterface<CountCase> {};

// n counts the vertices of the sampled path, not the points in content, so the sizes hold however
// finely a curve is sampled. Each step between neighbours adds two triangles to each of four
// strips: a path of two vertices has 16 vertices and 8 triangles, or 24 indices.
TEST_P(RoadMeshCounts, EightVerticesPerPathVertexAndEightTrianglesPerStep) {
    engine::GameObject& object = Load(RoadDocument(GetParam().points));
    const auto path = object.GetComponent<PathCreator>()->path();
    ASSERT_NE(path, nullptr);
    const std::size_t n = path->NumPoints();
    const engine::Mesh& mesh = *Road(object).mesh();

    ASSERT_EQ(mesh.vertices.size(), 8 * n);
    EXPECT_EQ(mesh.normals.size(), 8 * n);
    EXPECT_EQ(mesh.uv.size(), 8 * n);
    ASSERT_EQ(mesh.triangles.size(), 3 * 8 * (n - 1));
    std::vector<bool> used(mesh.vertices.size(), false);
    for (const int32_t index : mesh.triangles) {
        // The range is asserted before the index marks its vertex, since `used` has exactly one
        // entry per vertex.
        ASSERT_GE(index, 0);
        ASSERT_LT(static_cast<std::size_t>(index), mesh.vertices.size());
        used[static_cast<std::size_t>(index)] = true;
    }
    EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; })) << "every vertex is in a triangle";
    // A direction normalized from a zero-length vector would show up here as NaN. StraightUp is
    // the case that provokes it, because a path parallel to the up axis has no cross product with
    // it.
    for (const Vector3& v : mesh.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_TRUE(LinesFrom("RoadMeshCreator").empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, RoadMeshCounts,
                         ::testing::Values(CountCase{"TwoPointStraight", {{0, 0, 0}, {0, 0, 5}}},
                                           CountCase{"FlatCurve", kFlatCurve},
                                           CountCase{"Hill", {{0, 0, 0}, {0, 2, 6}, {0, 0, 12}}},
                                           CountCase{"StraightUp", {{0, 0, 0}, {0, 5, 0}}}),
                         [](const auto& info) { return info.param.name; });

// Within each block u runs from 0 to 1 across a pair and v from 0 to 1 along the path. Two pairs
// in four blocks make the 16 entries, and 0 and 1 are exact in floating point, so plain equality
// will do.
TEST_F(RoadMeshCreatorTest, TwoPointPathGivesTheUvsAlongAndAcross) {
    const engine::Mesh& mesh = *Road(Load(RoadDocument({{0, 0, 0}, {0, 0, 5}}))).mesh();
    ASSERT_EQ(mesh.uv.size(), 16u);
    for (std::size_t block = 0; block < 4; ++block) {
        EXPECT_EQ(mesh.uv[4 * block + 0], engine::Vector2(0.0f, 0.0f)) << "block " << block;
        EXPECT_EQ(mesh.uv[4 * block + 1], engine::Vector2(1.0f, 0.0f)) << "block " << block;
        EXPECT_EQ(mesh.uv[4 * block + 2], engine::Vector2(0.0f, 1.0f)) << "block " << block;
        EXPECT_EQ(mesh.uv[4 * block + 3], engine::Vector2(1.0f, 1.0f)) << "block " << block;
    }
}

// `from` and `to` become the only two points of the path, so the direction is the same at every
// pair and the expected corners follow from simple geometry.
struct StraightCase {
    std::string name;
    Vector3 from, to;
    float roadWidth, thickness;
    bool level;  // the road lies flat: its right is the path's right and its thickness points down
};

void PrintTo(const StraightCase& c, std::ostream* out) { *out << c.name; }

class RoadMeshStraight : public RoadMeshCreatorTest, public ::testing::WithParamInterface<StraightCase> {};

// Checks each pair in steps: the top edge is centred on the path and level, the bottom hangs from
// it at right angles to both path and width, and the sides reuse those four corners. For
// WideAndSlanted the path runs along (0.6, 0, 0.8) and its right is (0.8, 0, -0.6), so at a width
// of 1.5 the first top pair is (0.4, 0, 2.45) and (1.6, 0, 1.55).
TEST_P(RoadMeshStraight, PairsSpanTheWidthAcrossThePathAndTheThicknessBelowIt) {
    const StraightCase& c = GetParam();
    engine::GameObject& object =
        Load(RoadDocument({c.from, c.to}, {{"roadWidth", c.roadWidth}, {"thickness", c.thickness}}));
    const RoadMeshCreator& road = Road(object);
    const auto path = object.GetComponent<PathCreator>()->path();
    ASSERT_NE(path, nullptr);
    const Vector3 along = glm::normalize(c.to - c.from);

    for (std::size_t i = 0; i < path->NumPoints(); ++i) {
        const std::string at = "pair " + std::to_string(i);
        const Vector3 left = WorldVertex(road, kTop, i, 0), right = WorldVertex(road, kTop, i, 1);
        EXPECT_NEAR(glm::distance(left, right), c.roadWidth, kTolerance) << at;
        ExpectNear((left + right) / 2.0f, path->GetPoint(i), at + ": the midpoint lies on the path");
        const Vector3 across = right - left;
        EXPECT_NEAR(glm::dot(across, along), 0.0f, kTolerance) << at;
        EXPECT_NEAR(across.y, 0.0f, kTolerance) << at << ": level across";

        // Taken as offsets from the top corners, so equal offsets on both sides prove that the
        // bottom has the same width and direction as the top.
        const Vector3 downLeft = WorldVertex(road, kBottom, i, 0) - left;
        const Vector3 downRight = WorldVertex(road, kBottom, i, 1) - right;
        ExpectNear(downLeft, downRight, at + ": the bottom is as wide as the top");
        EXPECT_NEAR(glm::length(downLeft), c.thickness, kTolerance) << at;
        EXPECT_NEAR(glm::dot(downLeft, along), 0.0f, kTolerance) << at;
        EXPECT_NEAR(glm::dot(downLeft, across), 0.0f, kTolerance) << at;
        // Up cross along gives the right-hand side: for a path along +z it is +x. On a slope the
        // thickness stays perpendicular to the path and so does not point straight down, which is
        // why only level cases check for -y.
        if (c.level) {
            ExpectNear(glm::normalize(across), glm::normalize(glm::cross(engine::kUp, along)), at + ": left to right");
            ExpectNear(downLeft, {0.0f, -c.thickness, 0.0f}, at);
        }

        // The side blocks repeat corner positions of the top and bottom in vertices of their own,
        // so each face can keep its own normal at a shared edge. Their pairs run from the top edge
        // to the bottom one, not from left to right.
        ExpectNear(WorldVertex(road, kLeftSide, i, 0), left, at + ": left side, top edge");
        ExpectNear(WorldVertex(road, kLeftSide, i, 1), left + downLeft, at + ": left side, bottom edge");
        ExpectNear(WorldVertex(road, kRightSide, i, 0), right, at + ": right side, top edge");
        ExpectNear(WorldVertex(road, kRightSide, i, 1), right + downRight, at + ": right side, bottom edge");
    }
}

// Downhill and StraightUp leave `level` false. They are still held to the width, the thickness and
// the right angles, which do not depend on the slope.
INSTANTIATE_TEST_SUITE_P(Widths, RoadMeshStraight,
                         ::testing::Values(StraightCase{"Defaults", {0, 0, 0}, {0, 0, 6}, 0.4f, 0.15f, true},
                                           StraightCase{"WideAndSlanted", {1, 0, 2}, {4, 0, 6}, 1.5f, 0.3f, true},
                                           StraightCase{"Downhill", {0, 3, 0}, {-4, 0, 0}, 0.8f, 0.2f, false},
                                           StraightCase{"StraightUp", {2, 0, 2}, {2, 5, 2}, 0.4f, 0.15f, false}),
                         [](const auto& info) { return info.param.name; });

// Sets no road fields in content and checks the width twice, in the field and in the built mesh,
// so a default that never reached the geometry would fail.
TEST_F(RoadMeshCreatorTest, ContentDefaultsAreTheGamesRoad) {
    const RoadMeshCreator& road = Road(Load(RoadDocument({{0, 0, 0}, {0, 0, 6}})));
    EXPECT_FLOAT_EQ(road.roadWidth, 0.4f);
    EXPECT_FLOAT_EQ(road.thickness, 0.15f);
    EXPECT_NEAR(glm::distance(WorldVertex(road, kTop, 0, 0), WorldVertex(road, kTop, 0, 1)), 0.4f, kTolerance);
}

// `flat` adds a stricter check that every top normal equals the up axis; sloping paths are held
// only to the one-degree limit.
struct FacingCase {
    std::string name;
    std::vector<Vector3> points;
    bool flat;
};

void PrintTo(const FacingCase& c, std::ostream* out) { *out << c.name; }

class RoadMeshFacing : public RoadMeshCreatorTest, public ::testing::WithParamInterface<FacingCase> {};

// Works out the expected directions from the path and the top pair, not from the triangles, so
// wrong winding cannot confirm itself. Tangent cross across gives the road's up: (0, 0, 1) cross
// (1, 0, 0) is (0, 1, 0).
TEST_P(RoadMeshFacing, EveryFaceLooksOutOfTheRoadAndTheTopUp) {
    engine::GameObject& object = Load(RoadDocument(GetParam().points));
    const RoadMeshCreator& road = Road(object);
    const engine::Mesh& mesh = *road.mesh();
    const auto path = object.GetComponent<PathCreator>()->path();
    ASSERT_NE(path, nullptr);
    const std::size_t n = path->NumPoints();
    // Uses the same block layout as WorldVertex but reads the normals untransformed. They can be
    // compared with world directions only because Load leaves the object unturned and unscaled.
    const auto normal = [&](Block block, std::size_t i, int second) {
        return mesh.normals[2 * (block * n + i) + static_cast<std::size_t>(second)];
    };

    // A vertex's normal averages the faces around it. Where the road turns on a slope its inner
    // edge is steeper than its outer one, so the two edges' normals part by a fraction of a degree.
    constexpr double kMaxDegrees = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string at = "pair " + std::to_string(i);
        const Vector3 across = glm::normalize(WorldVertex(road, kTop, i, 1) - WorldVertex(road, kTop, i, 0));
        const Vector3 up = glm::normalize(glm::cross(path->GetTangent(i), across));
        // If left and right were swapped, this up would point down and every comparison below
        // would use the wrong sign, so the test stops here.
        ASSERT_GT(up.y, 0.0f) << at << ": the road's up is above it";
        for (int second = 0; second < 2; ++second) {
            EXPECT_LT(AngleDegrees(normal(kTop, i, second), up), kMaxDegrees) << at << ": the top looks up";
            EXPECT_LT(AngleDegrees(normal(kBottom, i, second), -up), kMaxDegrees) << at << ": the bottom looks down";
            EXPECT_LT(AngleDegrees(normal(kLeftSide, i, second), -across), kMaxDegrees) << at << ": left side";
            EXPECT_LT(AngleDegrees(normal(kRightSide, i, second), across), kMaxDegrees) << at << ": right side";
        }
    }
    // The top is the first block, so its normals are the first 2 * n entries.
    if (GetParam().flat)
        for (std::size_t i = 0; i < 2 * n; ++i)
            ExpectNear(mesh.normals[i], engine::kUp, "top vertex " + std::to_string(i));
    // Triangles wind the way their normals look (clockwise seen from the front).
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(mesh.triangles[t]), b = static_cast<std::size_t>(mesh.triangles[t + 1]),
                   c = static_cast<std::size_t>(mesh.triangles[t + 2]);
        // With corners (0, 0, 0), (0, 0, 1) and (1, 0, 0) the product is (0, 1, 0), so that order
        // faces up. A triangle without area gives zero and fails the check as well.
        const Vector3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        EXPECT_GT(glm::dot(face, mesh.normals[a]), 0.0f) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RoadMeshFacing,
                         ::testing::Values(FacingCase{"FlatCurve", kFlatCurve, true},
                                           FacingCase{"WindingHill", {{0, 0, 0}, {0, 2, 6}, {2, 0, 12}}, false}),
                         [](const auto& info) { return info.param.name; });

// Two requests are needed, in this order: the PathCreator rebuilds its path, then the road
// rebuilds its mesh. Updating the road first would build it along the old path.
TEST_F(RoadMeshCreatorTest, RebuildsFromTheMovedPointsOnlyWhenAsked) {
    engine::GameObject& object = Load(RoadDocument({{0, 0, 0}, {0, 0, 5}}));
    RoadMeshCreator& road = Road(object);
    auto* creator = object.GetComponent<PathCreator>();
    const std::shared_ptr<engine::Mesh> mesh = road.mesh();
    // A copy of the vertices. The mesh is changed in place, so comparing it through the shared
    // pointer would compare it with itself.
    const std::vector<Vector3> before = mesh->vertices;

    creator->points = kFlatCurve;
    creator->Rebuild();
    EXPECT_EQ(mesh->vertices, before) << "the mesh waits for its rebuild";

    road.TriggerUpdate();
    EXPECT_EQ(road.mesh(), mesh) << "rebuilt in place, still the filter's mesh";
    EXPECT_EQ(object.GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
    const auto path = creator->path();
    ASSERT_EQ(mesh->vertices.size(), 8 * path->NumPoints());
    // The curve is sampled into more vertices than the straight piece, so a changed count proves
    // that the geometry was replaced.
    EXPECT_NE(mesh->vertices.size(), before.size());
    for (std::size_t i = 0; i < path->NumPoints(); ++i)
        ExpectNear((WorldVertex(road, kTop, i, 0) + WorldVertex(road, kTop, i, 1)) / 2.0f, path->GetPoint(i),
                   "pair " + std::to_string(i));
}

// The road stands apart from the track, turned and doubled in size, yet must lie on the track's
// world path. The builder therefore has to undo its own transform: a width of 1.0 in the world is
// only 0.5 in the mesh's space here.
TEST_F(RoadMeshCreatorTest, FollowsAPathCreatorOnAnotherObjectFromItsOwnPlace) {
    const json document = {
        {"name", "Level"},
        {"children",
         {{{"name", "Track"},
           {"position", {0, 0, 10}},
           {"components", {{{"type", "PathCreator"}, {"points", PointsJson(kFlatCurve)}}}}},
          {{"name", "Road"},
           {"position", {5, 1, 0}},
           {"rotation", {0, 30, 0}},
           {"scale", {2, 2, 2}},
           {"components", {{{"type", "RoadMeshCreator"}, {"pathCreator", "Track"}, {"roadWidth", 1.0}}}}}}}};
    engine::GameObject& level = Load(document);
    const RoadMeshCreator& road = Road(level);
    // The track itself is 10 along z, and its path is already in world space, so the points below
    // are compared without any transform.
    const auto path = level.transform().Find("Track")->gameObject().GetComponent<PathCreator>()->path();
    ASSERT_NE(path, nullptr);
    ASSERT_NE(road.mesh(), nullptr);
    ASSERT_EQ(road.mesh()->vertices.size(), 8 * path->NumPoints());
    for (std::size_t i = 0; i < path->NumPoints(); ++i) {
        const Vector3 left = WorldVertex(road, kTop, i, 0), right = WorldVertex(road, kTop, i, 1);
        ExpectNear((left + right) / 2.0f, path->GetPoint(i), "pair " + std::to_string(i));
        EXPECT_NEAR(glm::distance(left, right), 1.0f, kTolerance) << "pair " << i;
    }
    EXPECT_EQ(road.gameObject().GetComponent<engine::MeshFilter>()->sharedMesh, road.mesh())
        << "a MeshFilter is added where the object has none";
}

// The builder has to get a path although its PathCreator comes later in the list;
// AnswersBeforeItsCreationStep checks that path() already answers that early. The empty log shows
// that no failed first attempt came before the build, and two path vertices give the 16 vertices.
TEST_F(RoadMeshCreatorTest, ListedBeforeItsPathCreatorStillBuildsAtCreation) {
    const json document = {
        {"name", "Road"},
        {"components",
         {{{"type", "RoadMeshCreator"}}, {{"type", "PathCreator"}, {"points", PointsJson({{0, 0, 0}, {0, 0, 3}})}}}}};
    const RoadMeshCreator& road = Road(Load(document));
    ASSERT_NE(road.mesh(), nullptr);
    EXPECT_EQ(road.mesh()->vertices.size(), 16u);
    EXPECT_TRUE(log.lines().empty());
}

// The filter starts with a shared asset that other objects could be using too, so the road must
// put a new mesh in the filter and leave the asset's three vertices as they are.
TEST_F(RoadMeshCreatorTest, MakesItsOwnMeshInsteadOfChangingTheFiltersAsset) {
    auto asset = std::make_shared<engine::Mesh>();
    asset->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    asset->triangles = {0, 1, 2};
    engine::GameObject& object = engine.CreateGameObject("Road");
    // The components and their fields are set inside one batch, so the filter's mesh and the
    // points are in place by the time the road builds.
    engine.BeginCreationBatch();
    object.AddComponent<engine::MeshFilter>()->sharedMesh = asset;
    object.AddComponent<PathCreator>()->points = {{0, 0, 0}, {0, 0, 3}};
    auto* road = object.AddComponent<RoadMeshCreator>();
    engine.EndCreationBatch();

    EXPECT_EQ(asset->vertices.size(), 3u);
    EXPECT_NE(road->mesh(), asset);
    EXPECT_EQ(object.GetComponent<engine::MeshFilter>()->sharedMesh, road->mesh());
    EXPECT_EQ(road->mesh()->vertices.size(), 16u);
}

// `document` is a whole object, not just fields, because NoPathCreator must leave out the
// component that RoadDocument puts in.
struct NoRoadCase {
    std::string name;
    json document;
    std::string error;
};

void PrintTo(const NoRoadCase& c, std::ostream* out) { *out << c.name; }

class RoadMeshWithoutRoad : public RoadMeshCreatorTest, public ::testing::WithParamInterface<NoRoadCase> {};

// Loading makes the first attempt and the two updates make two more, but the same error may be
// logged only once. The mesh stays present and empty instead of null, so the filter keeps a valid
// pointer.
TEST_P(RoadMeshWithoutRoad, KeepsAnEmptyMeshAndLogsOnce) {
    const NoRoadCase& c = GetParam();
    RoadMeshCreator& road = Road(Load(c.document));
    road.TriggerUpdate();
    road.TriggerUpdate();

    ASSERT_NE(road.mesh(), nullptr);
    EXPECT_EQ(road.gameObject().GetComponent<engine::MeshFilter>()->sharedMesh, road.mesh());
    EXPECT_TRUE(road.mesh()->vertices.empty());
    EXPECT_TRUE(road.mesh()->triangles.empty());
    EXPECT_EQ(LinesFrom("RoadMeshCreator"), std::vector<std::string>{c.error});
    // Looks at the lines of every component, because in the OnePoint case the PathCreator reports
    // its own error too.
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Error) << line.text;
}

// Numbers appear here in short form, "0" and "-0.5", whereas the path's own messages print six
// decimals.
INSTANTIATE_TEST_SUITE_P(
    Content, RoadMeshWithoutRoad,
    ::testing::Values(NoRoadCase{"NoPathCreator",
                                 {{"name", "Road"}, {"components", {{{"type", "RoadMeshCreator"}}}}},
                                 "RoadMeshCreator on \"Road\": no PathCreator to build the road along"},
                      NoRoadCase{"OnePoint", RoadDocument({{0, 0, 0}}),
                                 "RoadMeshCreator on \"Road\": PathCreator on \"Road\" gives no path"},
                      NoRoadCase{"ZeroWidth", RoadDocument({{0, 0, 0}, {0, 0, 3}}, {{"roadWidth", 0}}),
                                 "RoadMeshCreator on \"Road\": roadWidth must be above 0, got 0"},
                      NoRoadCase{"NegativeThickness", RoadDocument({{0, 0, 0}, {0, 0, 3}}, {{"thickness", -0.5}}),
                                 "RoadMeshCreator on \"Road\": thickness must be above 0, got -0.5"}),
    [](const auto& info) { return info.param.name; });

// Goes through loss, recovery and a second loss. Repeats are silenced only while the road stays
// without a path; the successful build in between resets that, so the second loss is logged anew.
TEST_F(RoadMeshCreatorTest, LosingThePathEmptiesTheMeshAndFindingItAgainBuildsIt) {
    engine::GameObject& object = Load(RoadDocument({{0, 0, 0}, {0, 0, 3}}));
    RoadMeshCreator& road = Road(object);
    auto* creator = object.GetComponent<PathCreator>();
    ASSERT_EQ(road.mesh()->vertices.size(), 16u);
    const std::string lost = "RoadMeshCreator on \"Road\": PathCreator on \"Road\" gives no path";

    // One point is too few for a path, so after Rebuild the creator gives null and the road has to
    // clear its 16 vertices.
    creator->points.resize(1);
    creator->Rebuild();
    road.TriggerUpdate();
    road.TriggerUpdate();
    EXPECT_TRUE(road.mesh()->vertices.empty()) << "no stale road without a path";
    EXPECT_EQ(LinesFrom("RoadMeshCreator"), std::vector<std::string>{lost});

    creator->points.push_back({0.0f, 0.0f, 3.0f});
    creator->Rebuild();
    road.TriggerUpdate();
    EXPECT_EQ(road.mesh()->vertices.size(), 16u);

    creator->points.resize(1);
    creator->Rebuild();
    road.TriggerUpdate();
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(LinesFrom("RoadMeshCreator"), (std::vector<std::string>{lost, lost})) << "a new loss is told again";
}

}  // namespace
}  // namespace platform::bezier
