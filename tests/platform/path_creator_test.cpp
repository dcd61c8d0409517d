// PathCreator: the path through points set in content, in the object's space, its sampling
// settings, what too few points or bad settings give, and rebuilding after a change.

#include "platform/bezier/path_creator.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/json_prefab.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/bezier/bezier_path.h"

namespace platform::bezier {
namespace {

using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

// Uses EXPECT for each axis, so one wrong component does not hide the other two. The default
// tolerance is absolute, 0.0001 units.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Writes each point as an array of three numbers inside an outer array, the form the "points"
// field takes in content. An empty vector gives an empty array, not null.
json PointsJson(const std::vector<Vector3>& points) {
    json array = json::array();
    for (const Vector3& p : points) array.push_back({p.x, p.y, p.z});
    return array;
}

class PathCreatorTest : public ::testing::Test {
protected:
    // Builds content/Track.json, a template whose root "Track" carries `component`.
    engine::GameObject& Load(json component, Vector3 position = Vector3(0.0f), Quaternion rotation = engine::Identity(),
                             Vector3 scale = Vector3(1.0f)) {
        // The type is filled in here, so callers pass just the fields their case is about.
        component["type"] = "PathCreator";
        // Scale travels in the document because Instantiate takes only a position and a rotation.
        const json document = {{"name", "Track"}, {"scale", {scale.x, scale.y, scale.z}}, {"components", {component}}};
        auto prefab = std::make_shared<engine::JsonPrefab>("Track", engine::JsonPrefab::Kind::Template);
        EXPECT_EQ(prefab->Check(engine.resources(), "content/Track.json", document), 0);
        // Without this the last reference held here would go when Load returns. The fixture keeps
        // the prefab for the whole test.
        prefabs.push_back(prefab);
        engine::GameObject* object = prefab->Instantiate(engine, position, rotation, nullptr).get();
        // ASSERT macros return without a value, so a function that returns a reference has to use
        // EXPECT.
        EXPECT_NE(object, nullptr);
        return *object;
    }

    static PathCreator& CreatorOf(engine::GameObject& object) {
        auto* creator = object.GetComponent<PathCreator>();
        EXPECT_NE(creator, nullptr);
        return *creator;
    }

    // Declared ahead of the engine, so it is constructed first and destroyed last and is there for
    // the engine's whole life.
    engine::LogCapture log;
    engine::Engine engine;
    std::vector<std::shared_ptr<engine::JsonPrefab>> prefabs;
};

// The counts are asserted first because the loop reads both paths with one index. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectSamePath(const VertexPath& actual, const VertexPath& expected) {
    ASSERT_EQ(actual.NumPoints(), expected.NumPoints());
    for (std::size_t i = 0; i < actual.NumPoints(); ++i) ExpectNear(actual.GetPoint(i), expected.GetPoint(i));
    EXPECT_NEAR(actual.length(), expected.length(), 1e-4f);
}

// The second point leaves the ground plane and the spacing is uneven, so a swapped axis or a
// mixed-up order would move the path.
const std::vector<Vector3> kCurve = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, {3.0f, 0.0f, 9.0f}, {8.0f, 0.0f, 10.0f}};

// `fields` is what content says, and the two floats are what the component must then hand to the
// sampler. With empty `fields` the floats state the defaults, 0.1 and 0.
struct SamplingCase {
    std::string name;
    json fields;  // besides the points
    float maxAngleError;
    float minVertexDistance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const SamplingCase& c, std::ostream* out) { *out << c.name; }

class PathCreatorSampling : public PathCreatorTest, public ::testing::WithParamInterface<SamplingCase> {};

// The expected path is built from points already moved to world space and sampled after that. The
// order matters for the vertex distance: on this doubled object, sampling in local space first
// would turn a spacing of 0.75 into 1.5.
TEST_P(PathCreatorSampling, BuildsTheLibraryPathThroughThePointsInWorldSpace) {
    const SamplingCase& c = GetParam();
    json component = c.fields;
    component["points"] = PointsJson(kCurve);
    const Vector3 position{10.0f, 2.0f, -4.0f};
    const Quaternion rotation = engine::Euler({0.0f, 90.0f, 0.0f});
    engine::GameObject& track = Load(component, position, rotation, Vector3(2.0f));

    // Point 1, (0, 1, 5), doubles to (0, 2, 10), turns to (10, 2, 0) and ends at (20, 4, -4) once
    // the position is added.
    std::vector<Vector3> world;
    for (const Vector3& p : kCurve) world.push_back(track.transform().TransformPoint(p));
    // The local point (0, 0, 5), turned a quarter to the right and doubled, lands 10 along +x.
    ExpectNear(world[1], position + Vector3(10.0f, 2.0f, 0.0f));

    const auto path = CreatorOf(track).path();
    ASSERT_NE(path, nullptr);
    ExpectSamePath(*path, VertexPath(BezierPath(world), c.maxAngleError, c.minVertexDistance));
    ExpectNear(path->GetPoint(0), world.front());
    ExpectNear(path->GetPoint(path->NumPoints() - 1), world.back());
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Content, PathCreatorSampling,
    ::testing::Values(SamplingCase{"GameDefaults", json::object(), 0.1f, 0.0f},
                      SamplingCase{"CoarseAngle", {{"maxAngleError", 5.0}}, 5.0f, 0.0f},
                      SamplingCase{
                          "SpacedVertices", {{"maxAngleError", 0.5}, {"minVertexDistance", 0.75}}, 0.5f, 0.75f}),
    [](const auto& info) { return info.param.name; });

// `error` is the whole expected log line, so these cases also fix its wording and number format,
// such as "1 point" against "0 points".
struct BrokenCase {
    std::string name;
    json component;
    std::string error;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class PathCreatorBroken : public PathCreatorTest, public ::testing::WithParamInterface<BrokenCase> {};

// Asking twice and finding a single line shows that a failed build is remembered: a later path()
// neither gives a path nor repeats the error.
TEST_P(PathCreatorBroken, GivesNoPathAfterOneErrorNamingTheObject) {
    const BrokenCase& c = GetParam();
    PathCreator& creator = CreatorOf(Load(c.component));
    EXPECT_EQ(creator.path(), nullptr);
    EXPECT_EQ(creator.path(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Content, PathCreatorBroken,
    ::testing::Values(
        BrokenCase{"NoPoints", json::object(), "PathCreator on \"Track\": 0 points, a path needs at least 2"},
        BrokenCase{"OnePoint", {{"points", {{1, 2, 3}}}}, "PathCreator on \"Track\": 1 point, a path needs at least 2"},
        BrokenCase{"ZeroAngleError",
                   {{"points", PointsJson(kCurve)}, {"maxAngleError", 0}},
                   "PathCreator on \"Track\": vertex path angle error must be in (0, 90] degrees, got 0.000000"},
        BrokenCase{"NegativeVertexDistance",
                   {{"points", PointsJson(kCurve)}, {"minVertexDistance", -1}},
                   "PathCreator on \"Track\": vertex path minimum vertex distance must not be negative, got "
                   "-1.000000"}),
    [](const auto& info) { return info.param.name; });

// `before` is held across the rebuild, which must put a new path in its place and not alter the
// old one. Anything still following the old path keeps its length of 4 and its end at (0, 0, 4).
TEST_F(PathCreatorTest, RebuildFollowsNewPointsAndLeavesAKeptPathAlone) {
    PathCreator& creator = CreatorOf(Load({{"points", PointsJson({{0, 0, 0}, {0, 0, 4}})}}));
    const auto before = creator.path();
    ASSERT_NE(before, nullptr);

    creator.points = {{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 4.0f}, {3.0f, 0.0f, 9.0f}};
    EXPECT_EQ(creator.path(), before) << "the path changes only on request";
    creator.Rebuild();

    const auto after = creator.path();
    ASSERT_NE(after, nullptr);
    // The object stands unmoved, unturned and unscaled, so its local points serve directly as
    // world points here.
    ExpectSamePath(*after, VertexPath(BezierPath(creator.points), 0.1f, 0.0f));
    EXPECT_FLOAT_EQ(before->length(), 4.0f);
    ExpectNear(before->GetPoint(before->NumPoints() - 1), {0.0f, 0.0f, 4.0f});
}

// Moving the object does not touch the built path: it still starts at the origin until Rebuild
// reads the transform again. The far end then lies at (0, 0, 4) + (5, 1, 0) = (5, 1, 4).
TEST_F(PathCreatorTest, RebuildTakesTheObjectsNewPlace) {
    engine::GameObject& track = Load({{"points", PointsJson({{0, 0, 0}, {0, 0, 4}})}});
    PathCreator& creator = CreatorOf(track);
    track.transform().SetPosition({5.0f, 1.0f, 0.0f});
    ExpectNear(creator.path()->GetPoint(0), {0.0f, 0.0f, 0.0f});
    creator.Rebuild();
    ExpectNear(creator.path()->GetPoint(0), {5.0f, 1.0f, 0.0f});
    ExpectNear(creator.path()->GetPoint(creator.path()->NumPoints() - 1), {5.0f, 1.0f, 4.0f});
}

// A failed rebuild must drop the old path, not go on serving it, and the component must recover
// once there are enough points again.
TEST_F(PathCreatorTest, RebuildWithTooFewPointsDropsThePathAndSaysSo) {
    PathCreator& creator = CreatorOf(Load({{"points", PointsJson({{0, 0, 0}, {0, 0, 4}})}}));
    ASSERT_NE(creator.path(), nullptr);
    creator.points.resize(1);
    creator.Rebuild();
    EXPECT_EQ(creator.path(), nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"PathCreator on \"Track\": 1 point, a path needs at least 2"});

    // The point that was left is the origin, so the new path is 1 long.
    creator.points.push_back({1.0f, 0.0f, 0.0f});
    creator.Rebuild();
    ASSERT_NE(creator.path(), nullptr);
    EXPECT_FLOAT_EQ(creator.path()->length(), 1.0f);
}

// While the object is inactive, path() has to build on demand from the points set just before.
TEST_F(PathCreatorTest, AnswersBeforeItsCreationStep) {
    engine::GameObject& object = engine.CreateGameObject("Sleeping");
    object.SetActive(false);
    auto* creator = object.AddComponent<PathCreator>();
    creator->points = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};
    const auto path = creator->path();
    ASSERT_NE(path, nullptr);
    EXPECT_FLOAT_EQ(path->length(), 2.0f);

    object.SetActive(true);
    // Compares the pointers, not the contents, so a second build would show even if it gave an
    // equal path.
    EXPECT_EQ(creator->path(), path) << "creation does not build a second time";
}

}  // namespace
}  // namespace platform::bezier
