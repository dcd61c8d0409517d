#pragma once
// Trial path assembly over the level's road pieces, each chosen by where its object stands,
// and a ride along it.

#include <memory>

#include "engine/content/type_registry.h"
#include "engine/core/gizmos.h"
#include "game/prototypes/piece_chain_follower.h"
#include "game/world/way_object.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class test4 : public PieceChainFollower<WayObject> {
public:
    test4() : PieceChainFollower("road piece") {}

    // Green, to tell it from the main path's red.
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    static void Describe(engine::TypeBuilder<test4>& type);

protected:
    [[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> PathOf(WayObject& piece) const override;
};

}  // namespace game
