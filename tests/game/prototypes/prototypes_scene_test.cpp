// The shipped prototypes scene: it loads by name without a complaint and every trial follower
// rides its path.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "game/prototypes/test.h"
#include "game/prototypes/test2.h"
#include "game/prototypes/test3.h"
#include "game/prototypes/test4.h"
#include "game/prototypes/test_compression.h"
#include "game/world/road_generator.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

// Plays one second of the content folder in the source tree and checks the state each prototype
// component ends in. Components are looked up by object name through Only, the start positions are
// noted, 60 frames are ticked, and then distances, positions and chained pieces are compared. The
// log is checked last, so it covers loading and riding together.
constexpr float kFrame = 1 / 60.f;

class PrototypesSceneTest : public ::testing::Test {
protected:
    static engine::EngineConfig ShippedContent() {
        engine::EngineConfig config;
        config.contentDir = std::filesystem::path(GK_SOURCE_DIR) / "content";
        return config;
    }

    template <class T>
    T& Only(const std::string& object) {
        engine::GameObject* found = engine.FindByPath(object);
        EXPECT_NE(found, nullptr) << object;
        T* component = found ? found->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << object;
        return *component;
    }

    // Declared before the engine so that it already captures while the engine is being
    // constructed.
    engine::LogCapture log;
    engine::Engine engine{ShippedContent()};
};

TEST_F(PrototypesSceneTest, LoadsByNameAndEveryFollowerRidesItsPath) {
    ASSERT_TRUE(engine.LoadSceneNow("Prototypes")) << ::testing::PrintToString(log.Texts());
    test& rider = Only<test>("Test");
    test2& components = Only<test2>("Test2");
    test4& roads = Only<test4>("Test4");
    // Start positions are copied before the first tick, because the distance checks below need
    // where the scene put each follower.
    const Vector3 riderStart = rider.transform().position();
    const Vector3 componentsStart = components.transform().position();
    const Vector3 roadsStart = roads.transform().position();

    // 60 frames of 1/60 s make one second, so the rider's t reaches 100 and the two chain
    // followers' distance reaches 10.
    for (int frame = 0; frame < 60; ++frame) engine.Tick(kFrame);

    ASSERT_TRUE(rider.mainPath);
    EXPECT_NEAR(rider.t, 100.0f, 1e-2f);
    // Compared with the path at the rider's own t, not with fixed coordinates, so the check
    // doesn't depend on the shape of the path in the scene.
    testing::ExpectNear(rider.transform().position(), rider.mainPath->path()->GetPointAtDistance(rider.t));
    EXPECT_GT(engine::Distance(rider.transform().position(), riderStart), 1.0f);

    ASSERT_TRUE(components.mainPath);
    EXPECT_NEAR(components.distance, 10.0f, 1e-3f);
    // currentPath keeps the last piece chained, so finding the long path here shows that the
    // chaining got that far.
    EXPECT_EQ(components.currentPath.get(), &Only<platform::bezier::PathCreator>("LongPath"))
        << "the path components chain from PathA on to the long path";
    testing::ExpectNear(components.transform().position(), components.mainPath->GetPointAtDistance(10.0f));
    EXPECT_GT(engine::Distance(components.transform().position(), componentsStart), 5.0f);

    ASSERT_TRUE(roads.mainPath);
    EXPECT_NEAR(roads.distance, 10.0f, 1e-3f);
    EXPECT_EQ(roads.currentPath.get(), &Only<WayObject>("RoadC"));
    EXPECT_GT(engine::Distance(roads.transform().position(), roadsStart), 1.0f);

    test3& trial = Only<test3>("Test3");
    EXPECT_EQ(trial.points.size(), 2u) << "the quad's two edges";
    ASSERT_TRUE(trial.path);

    RoadGenerator& generator = Only<RoadGenerator>("RoadGenerator");
    ASSERT_TRUE(generator.meshFilter);
    EXPECT_EQ(generator.meshFilter->gameObject().transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(generator.mesh->vertices.size(), 10u);
    // The result is dropped on purpose: Only itself fails the test if the object or component is
    // absent.
    Only<TestCompression>("TestCompression");

    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace game
