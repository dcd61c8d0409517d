#pragma once
// The level's main path, assembled once at creation on the start-point object: the road pieces
// are chained by nearest end from the start point on (platform/bezier/piece_chain.h), each taken
// in the direction that continues the chain, and one smooth path is built through all their
// sampled vertices.

#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/gizmos.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/world/way_object.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class PathGetter : public engine::Component {
public:
    static engine::Ref<PathGetter> instance;

    // Pieces not yet chained.
    std::vector<engine::Ref<WayObject>> paths;
    std::vector<engine::Vector3> points;
    // After assembly, the last piece of the track.
    engine::Ref<WayObject> currentPath;
    // Empty when the level has no road piece or a piece that gives no path.
    std::shared_ptr<const platform::bezier::VertexPath> mainPath;

    void Awake() override;
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    [[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> GeneratePath();
    [[nodiscard]] bool HasMainPath() const noexcept { return mainPath != nullptr; }

    static void Describe(engine::TypeBuilder<PathGetter>& type);

private:
    // Whether every piece gives a path; logs the level's problem when not.
    [[nodiscard]] bool PiecesGiveAPath() const;
    void AppendPiece(const platform::bezier::VertexPath& piecePath, bool reversed);
};

}  // namespace game
