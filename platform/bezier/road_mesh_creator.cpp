/*
 * Extrudes a rectangular cross-section along a sampled path and writes it as vertices, uvs and
 * triangles into one mesh the component keeps. TriggerUpdate() drives it all: it makes sure the
 * mesh exists and is shown, fetches the path, then either empties the mesh and reports why, or
 * hands the path to BuildAlong(). There the vertices are placed by block and path vertex, and
 * AddFace() joins them by the same index layout, so the two must change together.
 */
#include "platform/bezier/road_mesh_creator.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "engine/content/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"

namespace platform::bezier {
namespace {

using engine::Vector3;

enum Block : std::size_t { kTop, kBottom, kLeftSide, kRightSide, kBlocks };

// Stream formatting keeps tiny values readable: 1e-7 comes out as 1e-07, where std::to_string
// would give 0.000000.
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Level and square to the path, pointing right; `previous` where the path runs straight up or
// down and has no right of its own.
Vector3 RightOf(Vector3 tangent, Vector3 previous) {
    const Vector3 side = glm::cross(engine::kUp, tangent);
    const float length = glm::length(side);
    // The cross product shrinks to 0 as the path nears vertical, and is 0 for a zero tangent;
    // dividing by it would give noise or NaN.
    return length > 1e-6f ? side / length : previous;
}

// The road's up at a vertex: square to the path and to its right, so the thickness stays the
// same on a slope.
Vector3 SurfaceUp(Vector3 tangent, Vector3 right) {
    const Vector3 up = glm::cross(tangent, right);
    // Two unit vectors at right angles give length 1; a zero tangent gives 0, and then world up
    // stands in.
    return glm::length(up) > 0.5f ? up : engine::kUp;
}

// Distance along the path at each vertex over the whole length (0 where it has none).
std::vector<float> Fractions(const VertexPath& path) {
    const std::size_t n = path.NumPoints();
    std::vector<double> along(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(path.GetPoint(i - 1), path.GetPoint(i));
    std::vector<float> fractions(n, 0.0f);
    // A path without length keeps its zeros instead of dividing 0 by 0.
    if (along.back() > 0.0)
        for (std::size_t i = 0; i < n; ++i) fractions[i] = static_cast<float>(along[i] / along.back());
    return fractions;
}

// Two triangles between each pair and the next, facing out of the road. The top's and the right
// side's pairs run the way round that faces out; the bottom's and the left side's the other way.
void AddFace(std::vector<int32_t>& triangles, Block block, std::size_t pairs) {
    const bool reversed = block == kBottom || block == kLeftSide;
    for (std::size_t i = 0; i + 1 < pairs; ++i) {
        // Matches the index in put(): with 3 pairs per block, pair 1 of kLeftSide starts at 2 * (2
        // * 3 + 1) = 14, and the face's other corners are 15, 16 and 17.
        const auto a0 = static_cast<int32_t>(2 * (block * pairs + i));
        const int32_t b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        if (reversed)
            triangles.insert(triangles.end(), {a0, b0, a1, b0, b1, a1});
        else
            triangles.insert(triangles.end(), {a0, a1, b0, b0, a1, b1});
    }
}

}  // namespace

GK_REGISTER_COMPONENT(RoadMeshCreator);

void RoadMeshCreator::Describe(engine::TypeBuilder<RoadMeshCreator>& type) {
    type.Field("pathCreator", &RoadMeshCreator::pathCreator)
        .Field("roadWidth", &RoadMeshCreator::roadWidth)
        .Field("thickness", &RoadMeshCreator::thickness);
}

void RoadMeshCreator::Awake() { TriggerUpdate(); }

void RoadMeshCreator::TriggerUpdate() {
    ShowOwnMesh();
    PathCreator* source = pathCreator ? pathCreator.get() : GetComponent<PathCreator>();
    const std::shared_ptr<const VertexPath> path = source ? source->path() : nullptr;
    // Problem() also covers a null source or path, so the dereference below is reached only with a
    // path to follow.
    if (const std::string problem = Problem(source, path.get()); !problem.empty()) {
        mesh_->Clear();
        Report(problem);
        return;
    }
    reportedProblem_.clear();
    BuildAlong(*path);
}

std::string RoadMeshCreator::Problem(PathCreator* source, const VertexPath* path) const {
    // Written as a negation so that NaN, which fails this comparison, is refused too.
    if (!(roadWidth > 0.0f)) return "roadWidth must be above 0, got " + Number(roadWidth);
    if (!(thickness > 0.0f)) return "thickness must be above 0, got " + Number(thickness);
    if (!source) return "no PathCreator to build the road along";
    if (!path) return "PathCreator on \"" + source->gameObject().name() + "\" gives no path";
    return {};
}

void RoadMeshCreator::Report(const std::string& problem) {
    if (problem == reportedProblem_) return;
    engine::Log::Error("RoadMeshCreator on \"" + gameObject().name() + "\": " + problem);
    reportedProblem_ = problem;
}

void RoadMeshCreator::ShowOwnMesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<engine::Mesh>();
        mesh_->name = "Road Mesh";
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    if (filter->sharedMesh != mesh_) filter->SetMesh(mesh_);
}

void RoadMeshCreator::BuildAlong(const VertexPath& path) {
    const std::size_t n = path.NumPoints();
    // Offsets are added in world space and only then taken to local, so the object's scale cancels
    // out: at a uniform scale of 2, a roadWidth of 0.4 is stored 0.2 wide and still spans 0.4 in
    // the world.
    const engine::Matrix4 toLocal = transform().worldToLocalMatrix();
    const std::vector<float> fractions = Fractions(path);
    engine::Mesh& mesh = *mesh_;
    mesh.Clear();
    mesh.vertices.resize(kBlocks * 2 * n);
    mesh.uv.resize(kBlocks * 2 * n);
    const auto put = [&](Block block, std::size_t i, Vector3 first, Vector3 second) {
        const std::size_t at = block * 2 * n + 2 * i;
        mesh.vertices[at] = engine::TransformPoint(toLocal, first);
        mesh.vertices[at + 1] = engine::TransformPoint(toLocal, second);
        mesh.uv[at] = {0.0f, fractions[i]};
        mesh.uv[at + 1] = {1.0f, fractions[i]};
    };

    // Carried from vertex to vertex so that a vertical stretch keeps the last known right; this
    // start value serves a path that begins vertical.
    Vector3 right = engine::kRight;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 centre = path.GetPoint(i);
        const Vector3 tangent = path.GetTangent(i);
        right = RightOf(tangent, right);
        const Vector3 halfAcross = right * (roadWidth / 2.0f);
        const Vector3 down = -SurfaceUp(tangent, right) * thickness;
        const Vector3 topLeft = centre - halfAcross, topRight = centre + halfAcross;
        put(kTop, i, topLeft, topRight);
        put(kBottom, i, topLeft + down, topRight + down);
        put(kLeftSide, i, topLeft, topLeft + down);
        put(kRightSide, i, topRight, topRight + down);
    }
    for (const Block block : {kTop, kBottom, kLeftSide, kRightSide}) AddFace(mesh.triangles, block, n);
    // Works from the finished vertices and triangles, so it has to come last.
    mesh.RecalculateNormals();
}

}  // namespace platform::bezier
