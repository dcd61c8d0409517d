#pragma once
// A level the level flow can build and a skater can ride, written as content: road pieces whose
// meshes list vertex pairs across the road, "StartPoint", "ChestPoint", and the templates the
// flow spawns ("Player/Player", "Chest", "Coin").

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tests/support/temp_content.h"

namespace support {

// One road piece: its mesh's vertices in the piece's own space, which is the level's (pieces
// stand at the origin).
struct RoadPiece {
    std::string name;
    std::vector<engine::Vector3> vertices;
};

// The vertex pairs of a straight road whose `centrePoints` centre points (at least two) run
// evenly from `from` to `to`. As in real road meshes, two pairs before the first and one after
// the last give no centre point, so the mesh has 2 * (centrePoints + 3) vertices.
[[nodiscard]] std::vector<engine::Vector3> StraightRoad(engine::Vector3 from, engine::Vector3 to, int centrePoints = 6,
                                                        float halfWidth = 1.0f);

struct Placement {
    engine::Vector3 position{0.0f};
    engine::Vector3 euler{0.0f};
};

struct LevelLayout {
    // Two straight pieces in line: the main path runs from (0, 0, 0) to (0, 0, 100).
    std::vector<RoadPiece> roads = {{"Road1", StraightRoad({0, 0, 0}, {0, 0, 50})},
                                    {"Road2", StraightRoad({0, 0, 54}, {0, 0, 100})}};
    std::string startPointName = "StartPoint";
    engine::Vector3 startPoint{0.0f};
    // The template brings its own PathGetter on the start object.
    bool startPointHasPathGetter = false;
    // None: the level has no "ChestPoint".
    std::optional<Placement> chestPoint = Placement{{0, 0, 104}, {0, 160, 0}};
};

// A straight piece and one bent off it by a little: the main path samples to exactly 40
// vertices, enough for three bonus coins.
[[nodiscard]] std::vector<RoadPiece> FortyVertexRoads();

// Writes "Levels/<name>" and one mesh per road piece under "Meshes/Levels/<name>/".
void WritePlayableLevel(const TempContent& content, const std::string& name, const LevelLayout& layout = {});

// Writes "Player/Player" (the runner with its bodies, animators and board, every field wired),
// "Chest" (with its animator, lid and coins) and "Coin".
void WriteSpawnTemplates(const TempContent& content);

}  // namespace support
