#pragma once
// The start-up scene's only component: a first start goes to the consent screen, every later
// one straight to the main scene.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace game {

class loading : public engine::Component {
public:
    void Start() override;

    static void Describe(engine::TypeBuilder<loading>& type);
};

}  // namespace game
