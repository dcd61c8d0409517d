#pragma once
// Trial path assembly over the path components laid out in the scene, and a ride along it.

#include <memory>

#include "engine/content/type_registry.h"
#include "engine/core/gizmos.h"
#include "game/prototypes/piece_chain_follower.h"
#include "platform/bezier/path_creator.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class test2 : public PieceChainFollower<platform::bezier::PathCreator> {
public:
    test2() : PieceChainFollower("path component") {}

    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    static void Describe(engine::TypeBuilder<test2>& type);

protected:
    [[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> PathOf(
        platform::bezier::PathCreator& piece) const override;
};

}  // namespace game
