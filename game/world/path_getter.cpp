/*
 * Awake gathers the scene's road pieces, checks them, orders them into a chain and collects their
 * vertices in points, from which GeneratePath builds mainPath. Each piece's path and points must
 * be ready by then, because they are read only this once. If a check fails, mainPath stays empty
 * and the pieces stay listed in paths.
 */
#include "game/world/path_getter.h"

#include <algorithm>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/world/sampled_path.h"
#include "platform/bezier/piece_chain.h"

namespace game {
namespace {

constexpr float kGizmoRadius = 0.05f;
constexpr engine::Color kGizmoColor{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

engine::Ref<PathGetter> PathGetter::instance;

GK_REGISTER_COMPONENT(PathGetter);

void PathGetter::Describe(engine::TypeBuilder<PathGetter>&) {}

void PathGetter::Awake() {
    instance = engine::RefTo(this);
    paths.clear();
    for (WayObject* piece : engine().FindObjectsOfType<WayObject>()) paths.push_back(engine::RefTo(piece));
    if (!PiecesGiveAPath()) return;

    std::vector<platform::bezier::PieceEnds<engine::Vector3>> ends;
    ends.reserve(paths.size());
    // Filled in the same order as paths, so that link.piece below indexes both lists.
    for (const engine::Ref<WayObject>& piece : paths) ends.push_back({piece->points.front(), piece->points.back()});
    for (const platform::bezier::ChainLink& link : platform::bezier::ChainPieces(ends, transform().position())) {
        currentPath = paths[link.piece];
        AppendPiece(*currentPath->path, link.reversed);
    }
    paths.clear();
    mainPath = GeneratePath();
}

bool PathGetter::PiecesGiveAPath() const {
    // Both failures share this opening, which names the object so the faulty level can be found
    // from the log.
    const std::string where = "The main path from \"" + gameObject().name() + "\" cannot be built: ";
    if (paths.empty()) {
        engine::Log::Error(where + "the level has no road piece");
        return false;
    }
    std::string broken;
    // Collects all the pieces without a path before reporting, so one message names them all:
    // pieces A and B give "A", "B".
    for (const engine::Ref<WayObject>& piece : paths)
        if (!piece->path) broken += (broken.empty() ? "\"" : ", \"") + piece->gameObject().name() + "\"";
    if (broken.empty()) return true;
    engine::Log::Error(where + "road piece " + broken + " gives no path");
    return false;
}

void PathGetter::AppendPiece(const platform::bezier::VertexPath& piecePath, bool reversed) {
    // Marks where this piece begins, so the reversal leaves earlier pieces untouched: with p, q
    // already stored, a piece a, b, c taken in reverse gives p, q, c, b, a.
    const std::size_t start = points.size();
    for (std::size_t i = 0; i < piecePath.NumPoints(); ++i) points.push_back(piecePath.GetPoint(i));
    if (reversed) std::reverse(points.begin() + static_cast<std::ptrdiff_t>(start), points.end());
}

std::shared_ptr<const platform::bezier::VertexPath> PathGetter::GeneratePath() {
    // Can still give null after the checks have passed, when the pieces together hold fewer points
    // than a path needs.
    return BuildSampledPath(engine(), points, "");
}

void PathGetter::OnDrawGizmos(engine::Gizmos& gizmos) {
    if (points.empty() || !mainPath || mainPath->NumPoints() < 2) return;
    gizmos.color = kGizmoColor;
    for (std::size_t i = 0; i < mainPath->NumPoints(); ++i) gizmos.DrawSphere(mainPath->GetPoint(i), kGizmoRadius);
}

}  // namespace game
