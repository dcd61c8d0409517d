/*
 * Carries its object along a path at constant speed: each physics step adds to t and places the
 * object at that distance.
 */
#include "game/prototypes/test.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

GK_REGISTER_COMPONENT(test);

void test::Describe(engine::TypeBuilder<test>& type) { type.Field("mainPath", &test::mainPath); }

void test::Start() {
    if (!mainPath) engine::Log::Error("test on \"" + gameObject().name() + "\" has no mainPath to ride; it stays put");
}

void test::FixedUpdate() {
    if (!mainPath) return;
    // Asked for on each step; t stands still until the component has a path.
    const auto path = mainPath->path();
    if (!path) return;
    t += engine().time().deltaTime * kSpeed;
    transform().SetPosition(path->GetPointAtDistance(t));
}

}  // namespace game
