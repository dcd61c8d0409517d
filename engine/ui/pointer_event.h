#pragma once
// One finger (or the mouse button) from its press to its lift, as the event system hands it to
// OnPointerDown and OnPointerUp.
//
// Positions are screen pixels from the bottom-left corner, y up; a front-end whose window
// counts y downwards flips it before queuing.
//
// Lifetime: the event system owns the data of a pressed pointer and updates it in place on
// every move, so a handler that keeps it sees the position follow the finger. Keep it by
// `event.shared_from_this()`; then it stays valid for as long as it is held. After the lift it
// is no longer updated (its position stays where the finger left) and pointerPress is empty.
// A plain pointer or reference is valid from the press until the lift has been delivered.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Camera;
class GameObject;

struct PointerEventData : std::enable_shared_from_this<PointerEventData> {
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};       // where the finger is now
    Vector2 pressPosition{0.0f, 0.0f};  // where it went down
    Ref<GameObject> pointerPress;       // the object that got the press, until the lift
    Ref<GameObject> pointerOver;        // the object a press at `position` would go to
    // The camera of the pressed canvas; overlay canvases, the only kind there is, have none.
    const Camera* pressEventCamera = nullptr;
};

}  // namespace engine
