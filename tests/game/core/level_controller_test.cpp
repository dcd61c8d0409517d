/*
 * The tests build roads as game objects holding a path and a mesh, hand the mesh references to a
 * controller and call ResetMesh on it. Two tests bend paths after the meshes exist, so vertex
 * counts show whether a mesh was rebuilt. The other makes both rebuilds fail and reads their order
 * from the log. A changed path has to be rebuilt itself before ResetMesh is called.
 */
#include "game/core/level_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/bezier/path_creator.h"
#include "platform/bezier/road_mesh_creator.h"

namespace game {
namespace {

using platform::bezier::PathCreator;
using platform::bezier::RoadMeshCreator;

class LevelControllerTest : public ::testing::Test {
protected:
    struct Road {
        PathCreator* path;
        RoadMeshCreator* mesh;
    };

    Road MakeRoad(const char* name, float height) {
        engine::GameObject& object = engine.CreateGameObject(name);
        // The points are assigned between AddComponent and the end of the batch, so they are in
        // place when the batch closes. The tests rely on the mesh being built from them by then.
        engine.BeginCreationBatch();
        auto* path = object.AddComponent<PathCreator>();
        path->points = {{0, height, 0}, {0, height, 10}};
        auto* mesh = object.AddComponent<RoadMeshCreator>();
        engine.EndCreationBatch();
        return {path, mesh};
    }

    LevelController& MakeController(const Road& bottom, const Road& top) {
        auto* controller = engine.CreateGameObject("Level").AddComponent<LevelController>();
        controller->bottomRoad = engine::RefTo(bottom.mesh);
        controller->topRoad = engine::RefTo(top.mesh);
        return *controller;
    }

    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(LevelControllerTest, ResetMeshRebuildsBothRoadsFromTheirCurrentPaths) {
    const Road bottom = MakeRoad("BottomRoad", 0.0f);
    const Road top = MakeRoad("TopRoad", 2.0f);
    LevelController& controller = MakeController(bottom, top);
    const std::size_t builtVertices = bottom.mesh->mesh()->vertices.size();
    ASSERT_GT(builtVertices, 0u);

    // A path with a bend samples into more vertices than a straight one.
    for (const Road& road : {bottom, top}) {
        // Road holds only pointers, so the copies in this list still change the real components.
        road.path->points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}};
        road.path->Rebuild();
    }
    // Without this check, the growth tested below could have come from Rebuild on the path instead
    // of from ResetMesh.
    EXPECT_EQ(bottom.mesh->mesh()->vertices.size(), builtVertices) << "a path change alone leaves the mesh";
    controller.ResetMesh();
    // The mesh has eight vertices per sampled path point, so the expected count follows the
    // sampling instead of being fixed.
    const std::size_t expected = 8 * bottom.path->path()->NumPoints();
    EXPECT_GT(expected, builtVertices);
    EXPECT_EQ(bottom.mesh->mesh()->vertices.size(), expected);
    EXPECT_EQ(top.mesh->mesh()->vertices.size(), 8 * top.path->path()->NumPoints());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(LevelControllerTest, TheLowerRoadIsRebuiltFirst) {
    const Road bottom = MakeRoad("BottomRoad", 0.0f);
    const Road top = MakeRoad("TopRoad", 2.0f);
    LevelController& controller = MakeController(bottom, top);
    // A rebuild that cannot succeed says so, one line per road, in the order of the rebuilds.
    top.mesh->roadWidth = 0.0f;
    bottom.mesh->roadWidth = 0.0f;
    // Messages from the setup would shift the indices read below.
    log.Clear();
    controller.ResetMesh();
    const std::vector<std::string> lines = log.Texts();
    // Has to be fatal, since the next lines index both entries.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("\"BottomRoad\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"TopRoad\""), std::string::npos) << lines[1];
}

TEST_F(LevelControllerTest, AMissingRoadIsSkipped) {
    const Road top = MakeRoad("TopRoad", 2.0f);
    // bottomRoad stays unset, and the top road must still be rebuilt.
    auto* controller = engine.CreateGameObject("Level").AddComponent<LevelController>();
    controller->topRoad = engine::RefTo(top.mesh);
    top.path->points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}};
    top.path->Rebuild();
    controller->ResetMesh();
    EXPECT_EQ(top.mesh->mesh()->vertices.size(), 8 * top.path->path()->NumPoints());
}

}  // namespace
}  // namespace game
