#pragma once
// A placeholder component kept so the scenes that carry it still load; it does nothing.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace game {

class TestCompression : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TestCompression>& type);
};

}  // namespace game
