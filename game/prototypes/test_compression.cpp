/*
 * Registers an empty component type without fields or behaviour.
 */
#include "game/prototypes/test_compression.h"

namespace game {

GK_REGISTER_COMPONENT(TestCompression);

void TestCompression::Describe(engine::TypeBuilder<TestCompression>&) {}

}  // namespace game
