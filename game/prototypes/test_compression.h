#pragma once
// A placeholder component kept so the scenes that carry it still load; it does nothing.

#include "engine/core/component.h"
#include "engine/content/type_registry.h"

namespace game {

class TestCompression : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TestCompression>& type);
};

}  // namespace game
