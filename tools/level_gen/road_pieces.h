#pragma once
// The track cut into road pieces. Each piece's mesh lists its vertices as pairs across the road,
// pair after pair along it: two pairs first and (for an even count) one pair last that lie just
// outside the piece's stretch and so make no centre point, then one pair per centre point. Some
// pieces run backwards (their pairs listed against the direction of travel), some end in a lone
// tip vertex (an odd count); the pieces come in shuffled order. Neighbouring pieces' centre points
// are one sample apart, and each mesh reaches over the gap to its neighbours' centre points.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/bezier/piece_chain.h"
#include "tools/level_gen/centre_line.h"
#include "tools/level_gen/json_out.h"
#include "tools/level_gen/random.h"

namespace tools::level_gen {

inline constexpr double kSampleStep = 1.5;  // between centre points along the road
inline constexpr double kRoadHalfWidth = 2.0;
inline constexpr double kStripeHalfWidth = 0.35;

struct MeshData {
    std::vector<glm::dvec3> vertices;
    std::vector<int> triangles;
    std::vector<glm::dvec2> uv;
};
[[nodiscard]] Json ToJson(const MeshData& mesh);

struct RoadPiece {
    int order = 0;      // place along the track, from the start
    double from = 0.0;  // distance of its first centre point along the road
    double to = 0.0;    // and of its last
    bool backwards = false;
    bool loneTip = false;
    glm::dvec3 position{0.0};
    double yaw = 0.0;  // degrees
    MeshData road;     // in the piece's own space
    MeshData stripe;   // the middle line, drawn with the other road material
};

// Centre points every kSampleStep up to the last one that fits; the track ends there.
[[nodiscard]] double TrackEnd(const CentreLine& line);

// The pieces in track order.
[[nodiscard]] std::vector<RoadPiece> CutRoad(const CentreLine& line, Random& random);

// The order the game chains the pieces in from `start`, and whether it reverses each: its own rule,
// applied to the pieces' centre points as the game computes them.
[[nodiscard]] std::vector<platform::bezier::ChainLink> ChainLikeTheGame(const std::vector<RoadPiece>& pieces,
                                                                        const CentreLine& line, glm::dvec3 start);

}  // namespace tools::level_gen
