#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

struct Sphere {
    Vector3 center;
    float radius;
    bool hasBody;
    bool isTrigger = true;
};

bool MayTouch(const Sphere& a, const Sphere& b) { return (a.hasBody || b.hasBody) && (a.isTrigger || b.isTrigger); }

using Pairs = std::vector<BroadPhase::Pair>;

// The pairs the exact test finds touching, of those with a body on one side and a trigger on one.
Pairs Touching(const std::vector<Sphere>& spheres, const Pairs& candidates) {
    Pairs touching;
    for (const auto& [i, j] : candidates) {
        WorldShape a;
        a.center = spheres[i].center;
        a.boundingRadius = spheres[i].radius;
        WorldShape b;
        b.center = spheres[j].center;
        b.boundingRadius = spheres[j].radius;
        if (MayTouch(spheres[i], spheres[j]) && Overlaps(a, b)) touching.emplace_back(i, j);
    }
    std::sort(touching.begin(), touching.end());
    return touching;
}

Pairs AllPairs(std::size_t count) {
    Pairs all;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) all.emplace_back(i, j);
    return all;
}

const Pairs& Found(BroadPhase& broadPhase, const std::vector<Sphere>& spheres) {
    broadPhase.Clear();
    for (const Sphere& s : spheres) broadPhase.Add(s.center, s.radius, s.hasBody, s.isTrigger);
    return broadPhase.FindPairs();
}

// Every pair once, the lower index first, none without a body or without a trigger.
void ExpectWellFormed(const std::vector<Sphere>& spheres, Pairs pairs) {
    for (const auto& [i, j] : pairs) {
        EXPECT_LT(i, j);
        EXPECT_LT(j, spheres.size());
        EXPECT_TRUE(MayTouch(spheres[i], spheres[j])) << i << "," << j;
    }
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
}

struct SceneCase {
    const char* name;
    int count;
    Vector3 spread;  // centres drawn in [-spread, spread]
    float minRadius;
    float maxRadius;
    float bodyShare;
    std::vector<Sphere> extra;  // placed after the drawn ones
    float triggerShare = 1.0f;
};

Vector3 Draw(Random& random, Vector3 spread) {
    return {random.Range(-spread.x, spread.x), random.Range(-spread.y, spread.y), random.Range(-spread.z, spread.z)};
}

std::vector<Sphere> DrawScene(const SceneCase& c, Random& random) {
    std::vector<Sphere> spheres;
    for (int i = 0; i < c.count; ++i)
        spheres.push_back({Draw(random, c.spread), random.Range(c.minRadius, c.maxRadius), random.Value() < c.bodyShare,
                           c.triggerShare >= 1.0f || random.Value() < c.triggerShare});
    spheres.insert(spheres.end(), c.extra.begin(), c.extra.end());
    return spheres;
}

class BroadPhaseScenes : public testing::TestWithParam<SceneCase> {};

// Over steps in which the spheres move a little, jump across the scene, and come and go, the
// candidates hold every touching pair that checking all pairs finds.
TEST_P(BroadPhaseScenes, FindEveryPairThatAllPairsFind) {
    const SceneCase& c = GetParam();
    Random random(7);
    std::vector<Sphere> spheres = DrawScene(c, random);
    BroadPhase broadPhase;
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const Pairs& found = Found(broadPhase, spheres);
        ExpectWellFormed(spheres, found);
        EXPECT_EQ(Touching(spheres, found), Touching(spheres, AllPairs(spheres.size())));

        for (std::size_t i = 0; i < static_cast<std::size_t>(c.count); ++i)
            spheres[i].center += Draw(random, c.spread * (step == 3 ? 1.0f : 0.05f));
        if (step == 4) spheres.erase(spheres.begin());
        if (step == 5) spheres.push_back({Vector3{0.0f}, c.maxRadius, true});
    }
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Scenes, BroadPhaseScenes,
    testing::Values(SceneCase{"ScatteredOverALevel", 150, {100.0f, 3.0f, 100.0f}, 0.3f, 4.0f, 0.3f, {}},
                    SceneCase{"TallColumn", 60, {1.0f, 80.0f, 1.0f}, 0.5f, 3.0f, 0.5f, {}},
                    SceneCase{"DeepRow", 60, {1.0f, 1.0f, 80.0f}, 0.5f, 3.0f, 0.5f, {}},
                    SceneCase{"AllAtOneSpot", 20, Vector3{0.0f}, 0.5f, 0.5f, 0.5f, {}},
                    // Such as coins in a chest: bodies close together, few of them triggers.
                    SceneCase{"BodiesPiledWithFewTriggers", 40, Vector3{1.0f}, 0.2f, 0.6f, 0.7f, {}, 0.2f},
                    SceneCase{"HugeAmongSmall",
                              60,
                              {50.0f, 2.0f, 50.0f},
                              0.2f,
                              1.0f,
                              0.2f,
                              {{{-40.0f, 0.0f, 0.0f}, 500.0f, false}, {{40.0f, 0.0f, 0.0f}, 30.0f, true}}},
                    // Far from the origin, where the float steps are coarse.
                    SceneCase{
                        "FarOut", 80, {20.0f, 1.0f, 20.0f}, 0.5f, 2.0f, 0.5f, {{{9000.0f, 0.0f, 0.0f}, 1.0f, true}}},
                    SceneCase{"InfiniteAndNotANumber",
                              40,
                              {30.0f, 1.0f, 30.0f},
                              0.5f,
                              2.0f,
                              0.5f,
                              {{Vector3{std::nanf("")}, 1.0f, true},
                               {Vector3{5.0f}, kInfinity, false},
                               {{kInfinity, 0.0f, 0.0f}, 1.0f, true}}}),
    [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// Spheres that just touch along x, where the centre of one less the radius rounds to just past
// the centre of the other plus its radius: the rounding of the intervals must not lose them.
TEST(BroadPhase, SpheresThatJustTouchAreKept) {
    struct Touch {
        float firstX, firstRadius, secondRadius, secondX;
    };
    const Touch touches[] = {{-3.78186035f, 1.86887014f, 0.230638117f, -1.68235195f},
                             {-16.5645752f, 1.74228799f, 1.24052572f, -13.5817614f},
                             {7.51470947f, 2.27228212f, 0.142751172f, 9.92974281f},
                             {0.0247802734f, 0.291991591f, 2.9675293f, 3.28430128f}};
    for (const Touch& t : touches) {
        const std::vector<Sphere> spheres{{{t.firstX, 0.0f, 0.0f}, t.firstRadius, true},
                                          {{t.secondX, 0.0f, 0.0f}, t.secondRadius, false}};
        ASSERT_EQ(Touching(spheres, AllPairs(2)), (Pairs{{0, 1}})) << t.firstX;
        BroadPhase broadPhase;
        EXPECT_EQ(Found(broadPhase, spheres), (Pairs{{0, 1}})) << t.firstX;
    }
}

class BroadPhaseAxis : public testing::TestWithParam<int> {};

// Spheres well apart in a row along one axis and level on the others make no candidates: the
// sweep runs along the row.
TEST_P(BroadPhaseAxis, SpheresApartInARowMakeNoPairs) {
    std::vector<Sphere> spheres;
    for (int i = 0; i < 50; ++i) {
        Vector3 center{2.0f};
        center[GetParam()] = 3.0f * static_cast<float>(i);
        spheres.push_back({center, 1.0f, true});
    }
    BroadPhase broadPhase;
    EXPECT_TRUE(Found(broadPhase, spheres).empty());
    // Again from the kept order, after the row has been turned round.
    std::reverse(spheres.begin(), spheres.end());
    EXPECT_TRUE(Found(broadPhase, spheres).empty());
}

INSTANTIATE_TEST_SUITE_P(Axes, BroadPhaseAxis, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) { return std::string(1, "xyz"[info.param]); });

TEST(BroadPhase, PairsWithoutABodyAreLeftOut) {
    const std::vector<Sphere> spheres{
        {Vector3{0.0f}, 1.0f, false}, {Vector3{0.5f}, 1.0f, false}, {Vector3{1.0f}, 1.0f, true}};
    BroadPhase broadPhase;
    Pairs found = Found(broadPhase, spheres);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Pairs{{0, 2}, {1, 2}}));
}

}  // namespace
}  // namespace engine
