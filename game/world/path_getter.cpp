#include "game/world/path_getter.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/content/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/world/sampled_path.h"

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

    for (bool firstPass = true; firstPass || !paths.empty(); firstPass = false) {
        ChooseNextPiece(firstPass ? transform().position() : points.back());
        AppendCurrentPiece(firstPass);
    }
    mainPath = GeneratePath();
}

bool PathGetter::PiecesGiveAPath() const {
    const std::string where = "The main path from \"" + gameObject().name() + "\" cannot be built: ";
    if (paths.empty()) {
        engine::Log::Error(where + "the level has no road piece");
        return false;
    }
    std::string broken;
    for (const engine::Ref<WayObject>& piece : paths)
        if (!piece->path) broken += (broken.empty() ? "\"" : ", \"") + piece->gameObject().name() + "\"";
    if (broken.empty()) return true;
    engine::Log::Error(where + "road piece " + broken + " gives no path");
    return false;
}

// Of pieces equally near, the later one in the list wins.
void PathGetter::ChooseNextPiece(engine::Vector3 reference) {
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<WayObject>& piece : paths) {
        const float toFirst = engine::Distance(reference, piece->points.front());
        const float toLast = engine::Distance(reference, piece->points.back());
        if (toFirst <= best || toLast <= best) currentPath = piece;
        best = std::min({best, toFirst, toLast});
    }
}

void PathGetter::AppendCurrentPiece(bool firstPass) {
    const platform::bezier::VertexPath& piecePath = *currentPath->path;
    std::vector<engine::Vector3> segment;
    segment.reserve(piecePath.NumPoints());
    for (std::size_t i = 0; i < piecePath.NumPoints(); ++i) segment.push_back(piecePath.GetPoint(i));
    std::erase(paths, currentPath);

    const engine::Vector3 joint = firstPass ? transform().position() : points.back();
    // On equal distances the piece keeps its own order.
    if (engine::Distance(segment.back(), joint) < engine::Distance(segment.front(), joint))
        std::reverse(segment.begin(), segment.end());
    points.insert(points.end(), segment.begin(), segment.end());
}

std::shared_ptr<const platform::bezier::VertexPath> PathGetter::GeneratePath() {
    return BuildSampledPath(engine(), points, "");
}

void PathGetter::OnDrawGizmos(engine::Gizmos& gizmos) {
    if (points.empty() || !mainPath || mainPath->NumPoints() < 2) return;
    gizmos.color = kGizmoColor;
    for (std::size_t i = 0; i < mainPath->NumPoints(); ++i) gizmos.DrawSphere(mainPath->GetPoint(i), kGizmoRadius);
}

}  // namespace game
