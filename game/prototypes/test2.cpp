/*
 * Plugs path components into the shared chain follower: each piece's path comes from its own
 * path().
 */
#include "game/prototypes/test2.h"

namespace game {

GK_REGISTER_COMPONENT(test2);

void test2::Describe(engine::TypeBuilder<test2>&) {}

void test2::OnDrawGizmos(engine::Gizmos& gizmos) { DrawMainPath(gizmos); }

std::shared_ptr<const platform::bezier::VertexPath> test2::PathOf(platform::bezier::PathCreator& piece) const {
    return piece.path();
}

}  // namespace game
