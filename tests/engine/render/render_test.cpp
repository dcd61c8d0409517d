/*
 * Checks meshes, materials, particles, trails, cameras, lights and content fields against numbers
 * worked out by hand. A test builds objects in its own Engine, sets component fields directly and,
 * where time matters, advances the engine with a chosen dt, so results depend on simulated time
 * and not on the clock. Particles and trail points appear and age only during a tick, so their
 * counts are read after one; camera, light and mesh queries answer at once. Expected counts depend
 * on the order within a frame: what is born in a tick has age 0 at its end and first ages in the
 * next.
 */
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/load_context.h"
#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

// Absolute slack, not relative: it suits values around 1 to 50 as used here, while pixel checks
// further down pass their own wider figure.
constexpr float kTolerance = 1e-4f;

// Compares axis by axis with EXPECT, so one failure reports each component that is off instead of
// stopping at the first.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Simulated time moves on by frames * dt. Each tick is a full frame, so ten steps of 0.1 s are not
// the same as one step of 1 s for anything that acts once a frame.
void Step(Engine& engine, int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
}

// --- meshes ---

struct NormalsCase {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vector3> expected;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. The same holds for the other PrintTo overloads below.
void PrintTo(const NormalsCase& c, std::ostream* os) { *os << c.name; }

class RecalculateNormals : public ::testing::TestWithParam<NormalsCase> {};

// Each case fills a mesh by hand, recalculates and compares one normal per vertex.
TEST_P(RecalculateNormals, GivesTheHandWorkedNormals) {
    Mesh mesh;
    mesh.vertices = GetParam().vertices;
    mesh.triangles = GetParam().triangles;
    mesh.RecalculateNormals();
    // Must be an ASSERT: the loop below indexes expected with the positions of mesh.normals and
    // would read past its end if the sizes differed.
    ASSERT_EQ(mesh.normals.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
        // Adds the vertex index to a failure message, which otherwise shows only the two numbers.
        SCOPED_TRACE(i);
        ExpectNear(mesh.normals[i], GetParam().expected[i]);
    }
}

// Seen from z < 0 looking along +z, x runs right and y up, so (0,0) -> (0,1) -> (1,1) turns
// clockwise: that quad's front faces the viewer, along -z.
const float kHalfRoot2 = std::sqrt(0.5f);
// The face normal is cross(v1 - v0, v2 - v0). For the first quad that is (0,1,0) x (1,1,0) =
// (0,0,-1), and swapping two indices of a triangle flips the sign. In the shared-edge case the
// faces give (0,0,-1) and (-1,0,0); their sum (-1,0,-1) divided by its length, the root of 2,
// gives -0.7071 on both axes. The two triangles have equal area, so the case does not tell a plain
// sum from one weighted by area.
INSTANTIATE_TEST_SUITE_P(
    Mesh, RecalculateNormals,
    ::testing::Values(NormalsCase{"ClockwiseQuadFacesMinusZ",
                                  {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                                  {0, 1, 2, 0, 2, 3},
                                  {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
                      NormalsCase{"AnticlockwiseQuadFacesPlusZ",
                                  {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                                  {0, 2, 1, 0, 3, 2},
                                  {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
                      // A triangle facing -z and one facing -x share the edge (0,0,0)-(0,1,0); its vertices get
                      // the normalised sum of both faces.
                      NormalsCase{
                          "SharedEdgeAveragesItsFaces",
                          {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}},
                          {0, 1, 2, 0, 3, 1},
                          {{-kHalfRoot2, 0, -kHalfRoot2}, {-kHalfRoot2, 0, -kHalfRoot2}, {0, 0, -1}, {-1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// GoogleTest builds a new fixture for each test, so no object, camera or particle carries over
// from one test to the next.
class RenderTest : public ::testing::Test {
protected:
    GameObject& Make(const char* name) { return engine.CreateGameObject(name); }
    Engine engine;
};

// Returns a new mesh on each call, so a test may change its asset without touching that of
// another.
std::shared_ptr<Mesh> QuadAsset() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The first mesh() call copies the shared mesh and puts the copy in its place; from then on the
// filter owns its instance. Code that edits the result must therefore never see its changes in the
// asset.
TEST_F(RenderTest, MeshIsACopyOfTheSharedMeshThatLeavesTheAssetAlone) {
    auto asset = QuadAsset();
    auto* filter = Make("Road").AddComponent<MeshFilter>();
    filter->sharedMesh = asset;

    std::shared_ptr<Mesh> own = filter->mesh();
    ASSERT_NE(own, nullptr);
    // Compares the pointers, while the next two lines compare contents: a different object with
    // equal data.
    EXPECT_NE(own, asset);
    EXPECT_EQ(own->vertices, asset->vertices);
    EXPECT_EQ(own->triangles, asset->triangles);
    EXPECT_EQ(filter->sharedMesh, own) << "the instance becomes the filter's shared mesh";
    EXPECT_EQ(filter->mesh(), own) << "later calls return the same instance";

    // Writing through the instance shows that the vertex array itself was copied and is not shared
    // with the asset.
    own->vertices[0] = {9, 9, 9};
    EXPECT_EQ(asset->vertices[0], Vector3(0, 0, 0));
}

// Both filters start from one asset, yet each makes its own copy, so editing the mesh of one
// object leaves the other as it was.
TEST_F(RenderTest, ObjectsSharingAMeshGetSeparateInstances) {
    auto asset = QuadAsset();
    auto* a = Make("A").AddComponent<MeshFilter>();
    auto* b = Make("B").AddComponent<MeshFilter>();
    a->sharedMesh = asset;
    b->sharedMesh = asset;
    EXPECT_NE(a->mesh(), b->mesh());
}

TEST_F(RenderTest, MeshAssignedThroughSetMeshIsNotCopiedAgain) {
    auto* filter = Make("Display").AddComponent<MeshFilter>();
    auto built = std::make_shared<Mesh>();
    // SetMesh hands over a mesh that already counts as the filter's own instance, so mesh()
    // returns the same pointer. Copying here would cut the caller off from the mesh it goes on
    // editing.
    filter->SetMesh(built);
    EXPECT_EQ(filter->mesh(), built);

    // A new shared mesh set directly is an asset again and is copied on the next call.
    auto asset = QuadAsset();
    // The assignment goes to the member directly, without SetMesh, so the filter has to recognise
    // by itself that the mesh it now holds is not the instance it gave out before.
    filter->sharedMesh = asset;
    EXPECT_NE(filter->mesh(), asset);
}

// With nothing to copy, mesh() still returns a usable mesh instead of null, and keeps it, so
// geometry written into it is there on the next call.
TEST_F(RenderTest, MeshWithoutASharedMeshIsANewEmptyInstance) {
    auto* filter = Make("Empty").AddComponent<MeshFilter>();
    std::shared_ptr<Mesh> own = filter->mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->vertices.empty());
    EXPECT_EQ(filter->mesh(), own);
}

// Unlike mesh(), sharedMaterial() makes no copy: a colour set through one renderer shows on every
// renderer that holds the same material.
TEST_F(RenderTest, RenderersShareTheirMaterial) {
    auto road = std::make_shared<Material>();
    auto* a = Make("A").AddComponent<MeshRenderer>();
    auto* b = Make("B").AddComponent<MeshRenderer>();
    a->sharedMaterials = {road};
    b->sharedMaterials = {road, std::make_shared<Material>()};

    EXPECT_EQ(a->sharedMaterial(), road);
    EXPECT_EQ(b->sharedMaterial(), road);
    a->sharedMaterial()->color = Color{1, 0, 0, 1};
    EXPECT_EQ(b->sharedMaterial()->color, (Color{1, 0, 0, 1}));
}

// The single-material accessors work on slot 0 of the list. Reading an empty list gives null, and
// setting on an empty list creates the slot.
TEST_F(RenderTest, SharedMaterialIsTheFirstOrNone) {
    auto* renderer = Make("R").AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);

    auto first = std::make_shared<Material>();
    renderer->SetSharedMaterial(first);
    EXPECT_EQ(renderer->sharedMaterials, (std::vector<std::shared_ptr<Material>>{first}));

    auto second = std::make_shared<Material>();
    auto replacement = std::make_shared<Material>();
    renderer->sharedMaterials.push_back(second);
    // With two materials present only the first is replaced; the second keeps its place.
    renderer->SetSharedMaterial(replacement);
    EXPECT_EQ(renderer->sharedMaterials, (std::vector<std::shared_ptr<Material>>{replacement, second}));
}

// --- particles ---

struct EmissionCase {
    // Particles per second; zero and negative rates are valid input and emit nothing.
    float rate;
    float dt;
    int frames;
    std::size_t expected;
};
void PrintTo(const EmissionCase& c, std::ostream* os) {
    *os << c.rate << "/s for " << c.frames << " frames of " << c.dt << " s";
}

class ParticleEmission : public ::testing::TestWithParam<EmissionCase> {};

// The fraction of a particle left over in one frame counts towards the next. At 25/s and 0.1 s a
// frame is worth 2.5 particles, so four frames give 10; dropping the fraction each frame would
// give 8, and at 3/s it would give none at all.
TEST_P(ParticleEmission, EmitsRateTimesTimeWithTheRemainderCarriedOver) {
    Engine engine;
    auto* ps = engine.CreateGameObject("Fx").AddComponent<ParticleSystem>();
    // Far longer than the longest run of 1 s, so no particle dies and the live count equals the
    // number emitted.
    ps->startLifetime = 100.0f;
    ps->emissionRate = GetParam().rate;
    Step(engine, GetParam().frames, GetParam().dt);
    EXPECT_EQ(ps->particles().size(), GetParam().expected);
}

// The third case stops short on purpose: 10/s over 5 frames of 1/60 s is 0.83 of a particle, so
// nothing has come out yet.
INSTANTIATE_TEST_SUITE_P(ParticleSystem, ParticleEmission,
                         ::testing::Values(EmissionCase{10.0f, 0.1f, 10, 10}, EmissionCase{10.0f, 1.0f / 60.0f, 60, 10},
                                           EmissionCase{10.0f, 1.0f / 60.0f, 5, 0}, EmissionCase{3.0f, 0.1f, 10, 3},
                                           EmissionCase{25.0f, 0.1f, 4, 10}, EmissionCase{0.0f, 0.1f, 10, 0},
                                           EmissionCase{-5.0f, 0.1f, 10, 0}));

// In each case frames * dt equals lifetime, for example 30 * 1/60 = 0.5, which puts the death
// exactly on a frame boundary.
struct LifetimeCase {
    float lifetime;
    float dt;
    int frames;  // of its life: it goes in the frame after its birth frame plus these
};
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << c.lifetime << " s in frames of " << c.dt << " s"; }

class ParticleLifetime : public ::testing::TestWithParam<LifetimeCase> {};

// The particle is born in the first tick with age 0, so after `frames` ticks its age is (frames -
// 1) * dt, one step short of its lifetime. The next tick brings it to frames * dt and must remove
// it. Adding up dt in floats can land slightly under the exact sum, and that must not buy the
// particle an extra frame.
TEST_P(ParticleLifetime, EndsOnTheFrameItsAgeReachesItNotOneLate) {
    Engine engine;
    auto* ps = engine.CreateGameObject("Fx").AddComponent<ParticleSystem>();
    // With the rate at zero the burst is the only source, so exactly one particle is followed.
    ps->emissionRate = 0.0f;
    ps->burstCount = 1;
    ps->startLifetime = GetParam().lifetime;
    Step(engine, GetParam().frames, GetParam().dt);
    ASSERT_EQ(ps->particles().size(), 1u);
    engine.Tick(GetParam().dt);
    EXPECT_TRUE(ps->particles().empty());
}

INSTANTIATE_TEST_SUITE_P(ParticleSystem, ParticleLifetime,
                         ::testing::Values(LifetimeCase{0.5f, 1.0f / 60.0f, 30}, LifetimeCase{2.0f, 1.0f / 60.0f, 120},
                                           LifetimeCase{5.0f, 0.1f, 50}, LifetimeCase{2.0f, 0.02f, 100}));

// Changes only the seed and leaves the rest of the configuration at its defaults.
EngineConfig Seeded(uint32_t seed) {
    EngineConfig config;
    config.seed = seed;
    return config;
}

// Emits 30/s for 20 frames of 1/60 s, which is 10 particles. The wide cone makes the directions,
// and with them the positions, depend on the random draws. The particles are returned by value
// because the engine that holds them ends with this function.
std::vector<Particle> RunEmitter(uint32_t seed) {
    Engine engine(Seeded(seed));
    auto& go = engine.CreateGameObject("Fx");
    go.transform().SetEulerAngles({0, 45, 0});
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->coneAngle = 40.0f;
    ps->emissionRate = 30.0f;
    Step(engine, 20, 1.0f / 60.0f);
    return ps->particles();
}

// Reduces particles to their positions, so that two runs can be compared as whole vectors.
std::vector<Vector3> Positions(const std::vector<Particle>& particles) {
    std::vector<Vector3> positions;
    for (const auto& p : particles) positions.push_back(p.position);
    return positions;
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
    const auto first = RunEmitter(11);
    // Without this check two empty runs would count as equal and the comparison below would prove
    // nothing.
    ASSERT_EQ(first.size(), 10u);
    // Exact equality is right here: the same seed and the same steps repeat the same float
    // operations, so no tolerance is needed.
    EXPECT_EQ(Positions(first), Positions(RunEmitter(11)));
    EXPECT_NE(Positions(first), Positions(RunEmitter(12)));
}

// Covers both halves of a particle's life: it starts at the object's position and heads along its
// forward, then moves on in world space whatever the object does.
TEST_F(RenderTest, ParticlesLeaveTheObjectAlongItsForwardAndFlyFreeInTheWorld) {
    auto& go = Make("Fx");
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->coneAngle = 0.0f;
    ps->startSpeed = 2.0f;
    ps->emissionRate = 10.0f;

    // 10/s * 0.1 s emits one particle. It is not moved in its birth frame, so it still sits on the
    // emitter with age exactly 0.
    engine.Tick(0.1f);
    ASSERT_EQ(ps->particles().size(), 1u);
    ExpectNear(ps->particles()[0].position, {1, 2, 3});
    EXPECT_EQ(ps->particles()[0].age, 0.0f);

    go.transform().SetPosition({50, 50, 50});  // the particle out already stays where it is
    engine.Tick(0.1f);
    ASSERT_EQ(ps->particles().size(), 2u);
    // One step at 2 units/s for 0.1 s along +x: 1 + 0.2 = 1.2. The emitter's jump to 50 only
    // affects the second particle.
    ExpectNear(ps->particles()[0].position, {1.2f, 2, 3});
    EXPECT_NEAR(ps->particles()[0].age, 0.1f, 1e-6f);
    ExpectNear(ps->particles()[1].position, {50, 50, 50});
}

// The cone angle is measured from the forward axis to the edge, so 20 allows up to 20 degrees on
// every side. The emitter is tilted so that a cone fixed to a world axis would fail.
TEST_F(RenderTest, ParticleDirectionsStayInsideTheCone) {
    auto& go = Make("Fx");
    go.transform().SetEulerAngles({-30, 0, 0});
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->coneAngle = 20.0f;
    ps->emissionRate = 600.0f;
    engine.Tick(0.1f);
    ASSERT_EQ(ps->particles().size(), 60u);
    const Vector3 forward = go.transform().forward();
    float widest = 0.0f;
    for (const auto& p : ps->particles()) {
        // Spreading the direction must not change the speed: the velocity has to be a unit
        // direction times startSpeed.
        EXPECT_NEAR(glm::length(p.velocity), ps->startSpeed, 1e-4f);
        // Rounding can push the dot product of two unit vectors a little above 1, where acos
        // returns NaN, so it is capped first.
        widest =
            std::max(widest, glm::degrees(std::acos(std::min(1.0f, glm::dot(glm::normalize(p.velocity), forward)))));
    }
    EXPECT_LE(widest, 20.0f + 1e-3f);
    // Guards the other side: 60 particles that all flew straight ahead would pass the upper limit
    // as well.
    EXPECT_GT(widest, 10.0f) << "the draws spread over the cone";
}

// After three frames the ages are 0.2, 0.1 and 0, and one more tick makes them 0.3, 0.2 and 0.1.
// The particles then reach 0.5 s in frames 6, 7 and 8, which gives the counts 2 and 0 below.
TEST_F(RenderTest, StopEndsEmissionAndLiveParticlesRunOutTheirLifetime) {
    auto* ps = Make("Fx").AddComponent<ParticleSystem>();
    ps->startLifetime = 0.5f;
    ps->emissionRate = 10.0f;
    Step(engine, 3, 0.1f);
    ASSERT_EQ(ps->particles().size(), 3u);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    engine.Tick(0.1f);
    EXPECT_EQ(ps->particles().size(), 3u) << "no new particle, none old enough to die";
    // The first was emitted in frame 1 and dies on reaching 0.5 s, in frame 6; the others follow.
    Step(engine, 2, 0.1f);
    EXPECT_EQ(ps->particles().size(), 2u);
    Step(engine, 2, 0.1f);
    EXPECT_TRUE(ps->particles().empty());

    // Play after Stop starts emission again; one frame at 10/s gives one new particle, with
    // nothing made up for the stopped time.
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    engine.Tick(0.1f);
    EXPECT_EQ(ps->particles().size(), 1u);
}

TEST_F(RenderTest, PlayOnAwakeOffWaitsForPlay) {
    auto& go = Make("Fx");
    // The object sleeps while the component is added, so playOnAwake is already off when the
    // object wakes.
    go.SetActive(false);
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    go.SetActive(true);
    Step(engine, 5, 0.1f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->particles().empty());

    ps->Play();
    // Five frames give five particles. If the five frames spent waiting had counted too, there
    // would be ten.
    Step(engine, 5, 0.1f);
    EXPECT_EQ(ps->particles().size(), 5u);
}

// The colour is taken at birth and kept, so a later change of startColor leaves particles already
// out alone. The rate stays at its default here and in the next tests, whose counts rest on one
// particle per 0.1 s.
TEST_F(RenderTest, StartColourAppliesToParticlesEmittedAfterTheChange) {
    auto* ps = Make("Fx").AddComponent<ParticleSystem>();
    ps->startLifetime = 10.0f;
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    ps->startColor = red;
    engine.Tick(0.1f);
    ps->startColor = blue;
    engine.Tick(0.1f);
    ASSERT_EQ(ps->particles().size(), 2u);
    EXPECT_EQ(ps->particles()[0].color, red);
    EXPECT_EQ(ps->particles()[1].color, blue);
}

// The burst of 20 and one particle make 21 in frame 1. Frames 2 to 4 bring 24 at 0.4 s, still
// playing. Frame 5 reaches the duration, emits its particle and stops the system, so the count
// ends at 25 and later frames add nothing.
TEST_F(RenderTest, NonLoopingSystemEmitsForItsDurationThenStops) {
    auto* ps = Make("Splash").AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->burstCount = 20;
    ps->startLifetime = 10.0f;
    engine.Tick(0.1f);
    EXPECT_EQ(ps->particles().size(), 21u) << "the burst and one from the rate";
    Step(engine, 3, 0.1f);
    EXPECT_TRUE(ps->isPlaying());
    engine.Tick(0.1f);
    EXPECT_FALSE(ps->isPlaying());
    Step(engine, 5, 0.1f);
    EXPECT_EQ(ps->particles().size(), 25u);
}

// The limit covers burst and rate together: 5 + 1 = 6 in frame 1, 7 in frame 2, then no more.
// Without it ten frames would give 15, and the long lifetime keeps deaths from hiding an
// overshoot.
TEST_F(RenderTest, ParticleCountNeverPassesMaxParticles) {
    auto* ps = Make("Fx").AddComponent<ParticleSystem>();
    ps->maxParticles = 7;
    ps->burstCount = 5;
    ps->startLifetime = 10.0f;
    Step(engine, 10, 0.1f);
    EXPECT_EQ(ps->particles().size(), 7u);
}

// Zero cone and zero speed leave gravity as the only motion.
TEST_F(RenderTest, GravityModifierPullsParticlesDown) {
    auto* ps = Make("Fx").AddComponent<ParticleSystem>();
    ps->coneAngle = 0.0f;
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 2.0f;
    // The first tick gives birth to the particle and the two after it move it, so gravity acts for
    // 0.2 s and not 0.3 s.
    engine.Tick(0.1f);
    Step(engine, 2, 0.1f);
    // Particles stay in birth order, so front() is the oldest.
    const Particle& first = ps->particles().front();
    ExpectNear(first.velocity, {0, -2 * 9.81f * 0.2f, 0});
    // Velocity first, then position: -1.962 * 0.1 + -3.924 * 0.1.
    ExpectNear(first.position, {0, -0.5886f, 0});
}

// --- trails ---

TEST_F(RenderTest, TrailKeepsEachPointForItsTime) {
    auto& go = Make("Trail");
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int frame = 1; frame <= 20; ++frame) {
        // The object moves one unit a frame, so the x of a point names the frame that recorded it.
        go.transform().SetPosition({static_cast<float>(frame), 0, 0});
        engine.Tick(0.1f);
    }
    // Frames 15 to 20: ages 0.5 down to 0; the point of frame 14 (age 0.6) is gone.
    const auto points = trail->points();
    // A point whose age equals `time` is still kept. This differs from particles, which go on
    // reaching their lifetime, and it is why six points remain and not five.
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(points[i].position, {15.0f + static_cast<float>(i), 0, 0});
        EXPECT_NEAR(points[i].age, 0.5f - 0.1f * static_cast<float>(i), 1e-5f);
    }
}

// The distance is measured from the last recorded point, not from the previous frame. From 0 the
// first position at least 0.5 away is 0.6, and from there 1.2. Measured frame by frame, the step
// from 0.4 to 0.6 would be too short and that point would be lost.
TEST_F(RenderTest, TrailRecordsOnlyMovesOfAtLeastMinVertexDistance) {
    auto& go = Make("Trail");
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.5f;
    for (float x : {0.0f, 0.2f, 0.4f, 0.6f, 0.7f, 1.2f}) {
        go.transform().SetPosition({x, 0, 0});
        engine.Tick(0.1f);
    }
    const auto points = trail->points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].position.x, 0.0f);
    EXPECT_EQ(points[1].position.x, 0.6f);
    EXPECT_EQ(points[2].position.x, 1.2f);
}

// With emission off no point is added, but the old ones keep ageing. The first tick after the
// switch takes the ages to 0.3, 0.2 and 0.1, all still within `time`; three more ticks take the
// youngest to 0.4 and the trail is empty.
TEST_F(RenderTest, TrailThatStopsEmittingAgesOut) {
    auto& go = Make("Trail");
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    for (int frame = 0; frame < 3; ++frame) {
        go.transform().Translate({1, 0, 0});
        engine.Tick(0.1f);
    }
    ASSERT_EQ(trail->points().size(), 3u);
    trail->emitting = false;
    // A move large enough to record a point if the trail were still emitting, so the unchanged
    // count below means something.
    go.transform().Translate({1, 0, 0});
    engine.Tick(0.1f);
    EXPECT_EQ(trail->points().size(), 3u);
    Step(engine, 3, 0.1f);
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(RenderTest, TrailClearForgetsEveryPoint) {
    auto& go = Make("Trail");
    auto* trail = go.AddComponent<TrailRenderer>();
    go.transform().SetPosition({1, 0, 0});
    engine.Tick(0.1f);
    go.transform().SetPosition({2, 0, 0});
    engine.Tick(0.1f);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
    // The trail starts afresh after Clear: the next tick records the current position as the only
    // point, with no link back to (2,0,0).
    go.transform().SetPosition({7, 0, 0});
    engine.Tick(0.1f);
    ASSERT_EQ(trail->points().size(), 1u);
    EXPECT_EQ(trail->points()[0].position, Vector3(7, 0, 0));
}

// WidthAt takes an age in seconds, not a fraction of the trail: at 0.5 s of 2 s a quarter is used
// up, so the width is 0.75.
TEST_F(RenderTest, TrailNarrowsFromStartWidthToEndWidth) {
    auto* trail = Make("Trail").AddComponent<TrailRenderer>();
    trail->time = 2.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(trail->WidthAt(2.0f), 0.0f);
    // With no time to divide by, the ratio would be 0/0; the start width is expected instead.
    trail->time = 0.0f;
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 1.0f);
}

// --- camera ---

constexpr Vector2 kScreen{800, 600};

struct CameraPose {
    const char* name;
    Vector3 position;
    Vector3 lookAt;
};
void PrintTo(const CameraPose& c, std::ostream* os) { *os << c.name; }

class CameraStraightAhead : public ::testing::TestWithParam<CameraPose> {};

// Whatever the pose, the point looked at projects to the middle of the 800 x 600 screen. The z of
// the result is the distance in world units in front of the camera, not a normalised depth.
TEST_P(CameraStraightAhead, PointAheadLandsOnTheScreenCentreAtItsDistance) {
    Engine engine;
    auto& go = engine.CreateGameObject("Camera");
    go.transform().SetPosition(GetParam().position);
    go.transform().LookAt(GetParam().lookAt);
    auto* camera = go.AddComponent<Camera>();

    const Vector3 screen = camera->WorldToScreenPoint(GetParam().lookAt, kScreen);
    EXPECT_NEAR(screen.x, 400.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 300.0f, 1e-2f);
    EXPECT_NEAR(screen.z, Distance(GetParam().position, GetParam().lookAt), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraStraightAhead,
                         ::testing::Values(CameraPose{"AtOriginAlongZ", {0, 0, 0}, {0, 0, 10}},
                                           CameraPose{"AboveAndBehind", {4.1f, 11.9f, 5.3f}, {0, 0, 0}},
                                           CameraPose{"LookingDownX", {5, 1, 0}, {-20, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Screen y runs upwards from the bottom edge, so +halfHeight lands on 600 and -halfHeight on 0. At
// 10 units halfHeight is 5.77 and halfWidth 5.77 * 800 / 600 = 7.70. The last case, halfway to
// both edges, checks that the mapping between them is linear.
TEST_F(RenderTest, CameraMapsTheFieldOfViewToTheScreenEdges) {
    auto* camera = Make("Camera").AddComponent<Camera>();
    const float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;  // at 10 units, vertical fov 60
    const float halfWidth = halfHeight * kScreen.x / kScreen.y;
    struct {
        Vector3 world;
        Vector2 screen;
    } cases[] = {{{0, halfHeight, 10}, {400, 600}},
                 {{0, -halfHeight, 10}, {400, 0}},
                 {{halfWidth, 0, 10}, {800, 300}},
                 {{-halfWidth, -halfHeight, 10}, {0, 0}},
                 {{halfWidth / 2, halfHeight / 2, 10}, {600, 450}}};
    for (const auto& c : cases) {
        const Vector3 screen = camera->WorldToScreenPoint(c.world, kScreen);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-2f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(screen.y, c.screen.y, 1e-2f) << c.world.x << "," << c.world.y;
    }
    // The sign of z is how a caller tells a point behind the camera from one in front.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}, kScreen).z, 0.0f) << "behind the camera";
}

// After the division by w the near plane maps to -1 and the far plane to +1. The camera looks
// along +z, so the view-space depths given to the matrix are positive.
TEST_F(RenderTest, ProjectionPutsNearAndFarPlanesAtOpenGlDepths) {
    auto* camera = Make("Camera").AddComponent<Camera>();
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 100.0f;
    const Matrix4 projection = camera->projectionMatrix(4.0f / 3.0f);
    for (auto [z, depth] : {std::pair{0.5f, -1.0f}, std::pair{100.0f, 1.0f}}) {
        const Vector4 clip = projection * Vector4(0, 0, z, 1);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-4f);
    }
}

TEST_F(RenderTest, ScreenCentreRayRunsAlongTheCameraForwardFromTheNearPlane) {
    auto& go = Make("Camera");
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetEulerAngles({20, 30, 0});
    auto* camera = go.AddComponent<Camera>();
    const Ray ray = camera->ScreenPointToRay({400, 300}, kScreen);
    ExpectNear(ray.direction, go.transform().forward());
    // The ray starts on the near plane, not at the camera position, so its distances are short by
    // that offset.
    ExpectNear(ray.origin, go.transform().position() + go.transform().forward() * camera->nearClipPlane);
}

// Takes a pixel to a ray, walks 25 units along it and projects back. The corners and two uneven
// points catch swapped axes or a flipped y, which the screen centre would hide. The pixel
// tolerance is wider because both conversions add rounding.
TEST_F(RenderTest, ScreenPointToRayAndWorldToScreenPointAreInverses) {
    auto& go = Make("Camera");
    go.transform().SetPosition({4.1f, 11.9f, 5.3f});
    go.transform().LookAt({0, 0, 0});
    auto* camera = go.AddComponent<Camera>();
    camera->fieldOfView = 45.0f;
    for (Vector2 point : {Vector2{0, 0}, Vector2{800, 600}, Vector2{123, 456}, Vector2{700, 20}}) {
        const Ray ray = camera->ScreenPointToRay(point, kScreen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(25.0f), kScreen);
        EXPECT_NEAR(back.x, point.x, 2e-2f);
        EXPECT_NEAR(back.y, point.y, 2e-2f);
    }
}

// A screen of 0 x 0 has no aspect ratio, and the point cannot be placed on it; the ray must fall
// back to the forward direction instead of holding NaN.
TEST_F(RenderTest, ScreenWithoutAreaGivesTheForwardRay) {
    auto* camera = Make("Camera").AddComponent<Camera>();
    const Ray ray = camera->ScreenPointToRay({10, 10}, {0, 0});
    ExpectNear(ray.direction, kForward);
}

// The tag decides before creation order, but only among cameras that are enabled and on active
// objects. With no candidate left the result is null, so callers have to check it.
TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirst) {
    EXPECT_EQ(MainCamera(engine), nullptr);

    auto* first = Make("First").AddComponent<Camera>();
    auto* second = Make("Second").AddComponent<Camera>();
    EXPECT_EQ(MainCamera(engine), first);

    second->gameObject().tag = "MainCamera";
    EXPECT_EQ(MainCamera(engine), second);

    second->enabled = false;
    EXPECT_EQ(MainCamera(engine), first) << "a disabled camera is not a candidate";
    first->gameObject().SetActive(false);
    EXPECT_EQ(MainCamera(engine), nullptr);
}

// --- light ---

TEST_F(RenderTest, LightShinesAlongItsForward) {
    auto& go = Make("Sun");
    auto* light = go.AddComponent<Light>();
    ExpectNear(light->direction(), kForward);
    // A positive turn about x tips forward from +z down to -y. No tick is run in between:
    // direction() follows the transform at once.
    go.transform().SetEulerAngles({90, 0, 0});
    ExpectNear(light->direction(), {0, -1, 0});
}

// --- content ---

struct ContentField {
    const char* type;
    const char* field;
    // Serves both as the input of the read and as the expected output of the write.
    nlohmann::json value;
};
void PrintTo(const ContentField& c, std::ostream* os) { *os << c.type << "." << c.field << " = " << c.value.dump(); }

class RenderContent : public ::testing::TestWithParam<ContentField> {};

// Finds the type and the field by the names content uses, reads the value into a component that
// belongs to no object, then writes it back. A renamed field or a reader and writer that disagree
// on the format fails here.
TEST_P(RenderContent, FieldReadsFromContentAndWritesBack) {
    Engine engine;
    const TypeInfo* type = TypeRegistry::Global().Find(GetParam().type);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField(GetParam().field);
    ASSERT_NE(field, nullptr) << GetParam().field;
    auto component = type->create();
    LoadContext ctx(engine.resources(), "content/Test.json");
    ASSERT_TRUE(field->read(*component, GetParam().value, ctx));
    EXPECT_EQ(field->write(*component), GetParam().value);
}

// The fractions are exact in binary (0.5, 0.25, 0.75), so they survive the trip through a float
// member. A value such as 0.1 would come back as a slightly different double and fail the
// equality.
INSTANTIATE_TEST_SUITE_P(Content, RenderContent,
                         ::testing::Values(ContentField{"MeshFilter", "sharedMesh", nullptr},
                                           ContentField{"MeshRenderer", "sharedMaterials", nlohmann::json::array()},
                                           ContentField{"MeshRenderer", "enabled", false},
                                           ContentField{"ParticleSystem", "playOnAwake", false},
                                           ContentField{"ParticleSystem", "startColor", {1.0, 0.5, 0.25, 1.0}},
                                           ContentField{"ParticleSystem", "emissionRate", 25.0},
                                           ContentField{"ParticleSystem", "maxParticles", 50},
                                           ContentField{"TrailRenderer", "time", 0.5},
                                           ContentField{"TrailRenderer", "emitting", false},
                                           ContentField{"TrailRenderer", "sharedMaterial", nullptr},
                                           ContentField{"Camera", "fieldOfView", 45.0},
                                           ContentField{"Camera", "backgroundColor", {0.0, 0.0, 0.0, 1.0}},
                                           ContentField{"Light", "color", {1.0, 0.75, 0.5, 1.0}},
                                           ContentField{"Light", "intensity", 2.0}),
                         [](const auto& info) { return std::string(info.param.type) + "_" + info.param.field; });

// Invoke runs a method by name after a delay in seconds: with 0.2 the call is still waiting after
// the first tick of 0.1 and has run after the second.
TEST_F(RenderTest, ParticlePlayAndStopCanBeCalledByName) {
    auto* ps = Make("Fx").AddComponent<ParticleSystem>();
    // The system is stopped first so that the delayed Play makes a visible difference.
    ps->Stop();
    ps->Invoke("Play", 0.2f);
    engine.Tick(0.1f);
    EXPECT_FALSE(ps->isPlaying());
    engine.Tick(0.1f);
    EXPECT_TRUE(ps->isPlaying());
    ps->Invoke("Stop", 0.0f);
    engine.Tick(0.1f);
    EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
}  // namespace engine
