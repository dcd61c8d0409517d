#pragma once
// The trial followers' ride: at start every piece in the loaded scenes is chained from the
// follower's own position on, the next piece always the one whose object stands nearest the
// chain's end (of equally near ones the earlier in the list), each piece turned to continue the
// chain; then the follower rides one path through all the pieces' vertices at a fixed speed per
// second of physics time, turning with the path's heading but never tilting.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/gizmos.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/world/sampled_path.h"
#include "platform/bezier/vertex_path.h"

namespace game {

template <class Piece>
class PieceChainFollower : public engine::Component {
public:
    // Units per second of physics time.
    static constexpr float kSpeed = 10.0f;

    // Pieces not yet chained.
    std::vector<engine::Ref<Piece>> paths;
    std::vector<engine::Vector3> points;
    // After the chaining, the last piece.
    engine::Ref<Piece> currentPath;
    // Empty when there is no piece or a piece gives no path; the follower then stays put.
    std::shared_ptr<const platform::bezier::VertexPath> mainPath;
    float distance = 0.0f;
    engine::Quaternion currentRotation = engine::Identity();

    void Start() override;
    void FixedUpdate() override;

protected:
    // `pieceKind` names the pieces in error lines ("road piece").
    explicit PieceChainFollower(const char* pieceKind) : pieceKind_(pieceKind) {}

    // The piece's own sampled path, or null when it gives none.
    [[nodiscard]] virtual std::shared_ptr<const platform::bezier::VertexPath> PathOf(Piece& piece) const = 0;
    // A sphere at every vertex of the main path, in the gizmos' current colour.
    void DrawMainPath(engine::Gizmos& gizmos) const;

private:
    [[nodiscard]] bool PiecesGiveAPath();
    void ChooseNextPiece(engine::Vector3 reference);
    void AppendCurrentPiece(engine::Vector3 reference);

    const char* pieceKind_;
};

template <class Piece>
void PieceChainFollower<Piece>::Start() {
    paths.clear();
    for (Piece* piece : engine().template FindObjectsOfType<Piece>()) paths.push_back(engine::RefTo(piece));
    if (!PiecesGiveAPath()) return;

    for (bool firstPass = true; firstPass || !paths.empty(); firstPass = false) {
        const engine::Vector3 reference = firstPass ? transform().position() : points.back();
        ChooseNextPiece(reference);
        AppendCurrentPiece(reference);
    }
    mainPath = BuildSampledPath(engine(), points, "");
}

template <class Piece>
void PieceChainFollower<Piece>::FixedUpdate() {
    if (!mainPath) return;
    distance += engine().time().deltaTime * kSpeed;
    transform().SetPosition(mainPath->GetPointAtDistance(distance));
    const float heading = engine::EulerAngles(mainPath->GetRotationAtDistance(distance)).y;
    currentRotation = engine::Euler({0.0f, heading, 0.0f});
    transform().SetRotation(currentRotation);
}

template <class Piece>
bool PieceChainFollower<Piece>::PiecesGiveAPath() {
    const engine::TypeInfo* type = typeInfo();
    const std::string where =
        (type ? type->name : std::string("Follower")) + " on \"" + gameObject().name() + "\" cannot build its path: ";
    if (paths.empty()) {
        engine::Log::Error(where + "the scene has no " + pieceKind_);
        return false;
    }
    std::string broken;
    for (const engine::Ref<Piece>& piece : paths)
        if (!PathOf(*piece)) broken += (broken.empty() ? "\"" : ", \"") + piece->gameObject().name() + "\"";
    if (broken.empty()) return true;
    engine::Log::Error(where + pieceKind_ + " " + broken + " gives no path");
    return false;
}

template <class Piece>
void PieceChainFollower<Piece>::ChooseNextPiece(engine::Vector3 reference) {
    // Starting from the first piece, rather than from an infinite distance, always chooses one.
    currentPath = paths.front();
    float best = engine::Distance(reference, currentPath->transform().position());
    for (const engine::Ref<Piece>& piece : paths) {
        const float d = engine::Distance(reference, piece->transform().position());
        if (d < best) {
            best = d;
            currentPath = piece;
        }
    }
}

template <class Piece>
void PieceChainFollower<Piece>::AppendCurrentPiece(engine::Vector3 reference) {
    const platform::bezier::VertexPath& piecePath = *PathOf(*currentPath);
    std::vector<engine::Vector3> segment;
    segment.reserve(piecePath.NumPoints());
    for (std::size_t i = 0; i < piecePath.NumPoints(); ++i) segment.push_back(piecePath.GetPoint(i));
    std::erase(paths, currentPath);

    // On equal distances the piece keeps its own order.
    if (engine::Distance(segment.back(), reference) < engine::Distance(segment.front(), reference))
        std::reverse(segment.begin(), segment.end());
    points.insert(points.end(), segment.begin(), segment.end());
}

template <class Piece>
void PieceChainFollower<Piece>::DrawMainPath(engine::Gizmos& gizmos) const {
    constexpr float kRadius = 0.05f;
    if (!mainPath || mainPath->NumPoints() < 2) return;
    for (std::size_t i = 0; i < mainPath->NumPoints(); ++i) gizmos.DrawSphere(mainPath->GetPoint(i), kRadius);
}

}  // namespace game
