#pragma once
// Holds a body to another at a shared point and keeps it within an angle of the pose the two had
// when the joint first took effect, as a hip, a knee or a neck does. The joint sits on the child
// body's object; both bodies are moved by the position solver from then on.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    static void Describe(TypeBuilder<Joint>& b);

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};      // the shared point, in this object's local space
    float angleLimit = 45.0f;  // degrees either way from the first pose

    void Awake() override;

    // The body on this object, if any.
    [[nodiscard]] Rigidbody* body() const;

private:
    friend class PositionSolver;
    // Taken when the joint first takes effect.
    bool rested_ = false;
    Vector3 connectedAnchor_{0.0f};         // in the connected body's local space
    Quaternion restRotation_ = Identity();  // this body's rotation relative to the connected one
};

}  // namespace engine
