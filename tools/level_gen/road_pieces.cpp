#include "tools/level_gen/road_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tools::level_gen {
namespace {

constexpr int kMinCentrePoints = 5;
constexpr int kMaxCentrePoints = 14;
constexpr double kBackwardsChance = 0.4;
constexpr double kLoneTipChance = 0.3;
constexpr double kStripeLift = 0.012;

[[nodiscard]] double Round(double v, double unit) { return std::round(v / unit) * unit; }

// Rotation about y by the engine's convention: a positive yaw turns +z towards +x.
[[nodiscard]] glm::dvec3 Yaw(glm::dvec3 v, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}

// Where the piece's pairs lie along the road, in the order its mesh lists them, and where its
// lone tip lies (NaN for none).
struct Layout {
    std::vector<double> pairs;
    double tip = std::numeric_limits<double>::quiet_NaN();
};

// The pairs outside a piece's stretch reach a whole step, to its neighbour's first or last centre
// point, so neighbours overlap and the seam between them is covered even where one of them ends
// in a lone tip.
[[nodiscard]] Layout LayOut(const RoadPiece& piece) {
    const double h = kSampleStep;
    std::vector<double> centre;
    for (double s = piece.from; s <= piece.to + 1e-9; s += h) centre.push_back(s);
    Layout layout;
    if (!piece.backwards) {
        layout.pairs = {piece.from - h, piece.from - 0.5 * h};
        layout.pairs.insert(layout.pairs.end(), centre.begin(), centre.end());
        if (piece.loneTip)
            layout.tip = piece.to + h;
        else
            layout.pairs.push_back(piece.to + h);
    } else {
        layout.pairs = {piece.to + h, piece.to + 0.5 * h};
        layout.pairs.insert(layout.pairs.end(), centre.rbegin(), centre.rend());
        if (piece.loneTip)
            layout.tip = piece.from - h;
        else
            layout.pairs.push_back(piece.from - h);
    }
    return layout;
}

// Upward-facing triangles: the engine's front side is clockwise seen from above.
void AddTriangle(MeshData& mesh, int a, int b, int c) {
    const glm::dvec3 normal = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    if (normal.y < 0.0) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// A strip of pairs `halfWidth` to each side of the centre line, in the piece's space.
[[nodiscard]] MeshData Strip(const CentreLine& line, const RoadPiece& piece, const Layout& layout, double halfWidth,
                             double lift, bool rightFirst) {
    MeshData mesh;
    const auto local = [&](glm::dvec3 world) { return Yaw(world - piece.position, -piece.yaw); };
    const double side = rightFirst ? 1.0 : -1.0;
    for (double s : layout.pairs) {
        const glm::dvec3 c = line.At(s) + glm::dvec3{0.0, lift, 0.0};
        const double v = (s - piece.from) / (2.0 * halfWidth);
        mesh.vertices.push_back(local(c + side * halfWidth * line.Right(s)));
        mesh.vertices.push_back(local(c - side * halfWidth * line.Right(s)));
        mesh.uv.push_back({rightFirst ? 1.0 : 0.0, v});
        mesh.uv.push_back({rightFirst ? 0.0 : 1.0, v});
    }
    for (int p = 0; p + 1 < static_cast<int>(layout.pairs.size()); ++p) {
        const int a = 2 * p;
        AddTriangle(mesh, a, a + 2, a + 1);
        AddTriangle(mesh, a + 1, a + 2, a + 3);
    }
    if (!std::isnan(layout.tip)) {
        const int last = static_cast<int>(mesh.vertices.size()) - 2;
        mesh.vertices.push_back(local(line.At(layout.tip) + glm::dvec3{0.0, lift, 0.0}));
        mesh.uv.push_back({0.5, (layout.tip - piece.from) / (2.0 * halfWidth)});
        AddTriangle(mesh, last, last + 1, last + 2);
    }
    return mesh;
}

}  // namespace

Json ToJson(const MeshData& mesh) {
    Json vertices = Json::array();
    for (glm::dvec3 v : mesh.vertices) vertices.push_back(Vec(v));
    Json uv = Json::array();
    for (glm::dvec2 t : mesh.uv) uv.push_back(Vec(t));
    return Json{{"vertices", vertices}, {"triangles", mesh.triangles}, {"uv", uv}};
}

double TrackEnd(const CentreLine& line) { return std::floor(line.length() / kSampleStep + 1e-9) * kSampleStep; }

std::vector<RoadPiece> CutRoad(const CentreLine& line, Random& random) {
    const int samples = static_cast<int>(std::lround(TrackEnd(line) / kSampleStep)) + 1;
    std::vector<RoadPiece> pieces;
    for (int first = 0; first < samples;) {
        int count = random.Int(kMinCentrePoints, kMaxCentrePoints);
        // The last piece takes what is left rather than leave a stub.
        if (samples - (first + count) < kMinCentrePoints) count = samples - first;
        RoadPiece piece;
        piece.order = static_cast<int>(pieces.size());
        piece.from = first * kSampleStep;
        piece.to = (first + count - 1) * kSampleStep;
        piece.backwards = random.Chance(kBackwardsChance);
        piece.loneTip = random.Chance(kLoneTipChance);
        const glm::dvec3 at = line.At(piece.from);
        piece.position = {Round(at.x, 1e-3), Round(at.y, 1e-3), Round(at.z, 1e-3)};
        double yaw = std::fmod(line.HeadingAt(piece.from) * 180.0 / std::numbers::pi, 360.0);
        if (yaw < 0.0) yaw += 360.0;
        piece.yaw = Round(yaw, 0.01);
        pieces.push_back(std::move(piece));
        first += count;
    }
    // Both ways must occur on every track, or the assembly's reversal goes untried.
    if (pieces.size() >= 2 && std::all_of(pieces.begin(), pieces.end(),
                                          [&](const RoadPiece& p) { return p.backwards == pieces[0].backwards; }))
        pieces[pieces.size() / 2].backwards = !pieces[pieces.size() / 2].backwards;
    // Two tips meeting at one seam would leave a hole at the road's edges between them.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        if (pieces[i].loneTip && !pieces[i].backwards && pieces[i + 1].loneTip && pieces[i + 1].backwards)
            pieces[i + 1].loneTip = false;
    for (RoadPiece& piece : pieces) {
        const Layout layout = LayOut(piece);
        piece.road = Strip(line, piece, layout, kRoadHalfWidth, 0.0, random.Chance(0.5));
        Layout stripeLayout = layout;
        stripeLayout.tip = std::numeric_limits<double>::quiet_NaN();
        std::sort(stripeLayout.pairs.begin(), stripeLayout.pairs.end());
        piece.stripe = Strip(line, piece, stripeLayout, kStripeHalfWidth, kStripeLift, true);
    }
    return pieces;
}

std::vector<platform::bezier::ChainLink> ChainLikeTheGame(const std::vector<RoadPiece>& pieces, const CentreLine& line,
                                                          glm::dvec3 start) {
    // A piece's centre points in its mesh's order: first and last.
    std::vector<platform::bezier::PieceEnds<glm::dvec3>> ends;
    ends.reserve(pieces.size());
    for (const RoadPiece& p : pieces) {
        const glm::dvec3 a = line.At(p.from);
        const glm::dvec3 b = line.At(p.to);
        ends.push_back(p.backwards ? platform::bezier::PieceEnds<glm::dvec3>{b, a}
                                   : platform::bezier::PieceEnds<glm::dvec3>{a, b});
    }
    return platform::bezier::ChainPieces(ends, start);
}

}  // namespace tools::level_gen
