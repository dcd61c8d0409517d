#pragma once
// Trial follower: rides one path component laid out in the scene, position only.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/bezier/path_creator.h"

namespace game {

class test : public engine::Component {
public:
    // Units per second of physics time.
    static constexpr float kSpeed = 100.0f;

    engine::Ref<platform::bezier::PathCreator> mainPath;
    // Distance travelled; the ride starts again from the path's start after its end.
    float t = 0.0f;

    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<test>& type);
};

}  // namespace game
