#include "game/prototypes/test4.h"

namespace game {
namespace {

constexpr engine::Color kGizmoColor{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

GK_REGISTER_COMPONENT(test4);

void test4::Describe(engine::TypeBuilder<test4>&) {}

void test4::OnDrawGizmos(engine::Gizmos& gizmos) {
    // Only when there is something to draw, like the other path drawings.
    if (!mainPath || mainPath->NumPoints() < 2) return;
    gizmos.color = kGizmoColor;
    DrawMainPath(gizmos);
}

std::shared_ptr<const platform::bezier::VertexPath> test4::PathOf(WayObject& piece) const { return piece.path; }

}  // namespace game
