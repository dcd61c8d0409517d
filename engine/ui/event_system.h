#pragma once
// Pointer input. A front-end (or the headless player) queues presses, moves and lifts; each
// frame, after the fixed steps and before Update, they are delivered in the order queued.
//
// A press goes to the topmost raycast target under it: an active, enabled Image or Text with
// raycastTarget set, on an element of an enabled Canvas. Canvases are drawn by sortingOrder
// (equal orders in hierarchy order), each one's elements depth first, so the last drawn is on
// top; a Canvas below another starts a layer of its own. A target that only shows something
// passes the press to its nearest ancestor that has more than interface parts (RectTransform,
// Canvas, Image, Text), so a label on a button does not swallow the button's press.
//
// Every active and enabled component of the object that takes the press gets OnPointerDown.
// The lift goes to the same object's components as OnPointerUp, wherever the finger is then;
// if the finger is still over that object, its buttons are clicked after that. A press that
// hits nothing is still a finger on the screen. Each press also makes the object that takes it
// (or nothing) the current selection.
//
// Positions are screen pixels from the bottom-left corner, y up.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Engine;
class GameObject;
class Canvas;
class Graphic;

class EventSystem {
public:
    static constexpr Vector2 kDefaultScreenSize{1080.0f, 1920.0f};

    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    // Delivers the pointer events queued since the last frame.
    void ProcessPointerEvents();

    // Fingers on the screen, as of the events delivered so far.
    [[nodiscard]] int touchCount() const { return static_cast<int>(pressed_.size()); }
    // Whether a finger that went down on this object is still on it (a button to show pressed).
    [[nodiscard]] bool IsHeldOn(const GameObject& object) const;

    [[nodiscard]] Vector2 screenSize() const { return screenSize_; }
    // A size without area (a minimised window) is ignored: the layout keeps the last real one.
    void SetScreenSize(Vector2 size);

    [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    // The topmost raycast target under a screen point, and the object a press there goes to.
    [[nodiscard]] Graphic* RaycastTopmost(Vector2 screenPoint) const;
    [[nodiscard]] GameObject* PressTargetAt(Vector2 screenPoint) const;

private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        int pointerId;
        Vector2 position;
    };

    void Press(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Lift(int pointerId, Vector2 position);
    // The canvases of the scene, active or not, found again only when the hierarchy changes.
    const std::vector<Ref<Canvas>>& Canvases() const;

    Engine& engine_;
    Vector2 screenSize_ = kDefaultScreenSize;
    std::vector<Queued> queue_;
    std::map<int, std::shared_ptr<PointerEventData>> pressed_;
    Ref<GameObject> selected_;
    mutable std::vector<Ref<Canvas>> canvases_;
    mutable uint64_t canvasesVersion_ = 0;  // the hierarchy version they were found at; none is 0
    // A raycast's working lists, kept so that a press allocates nothing.
    mutable std::vector<Canvas*> layers_;
    mutable std::vector<Graphic*> drawn_;
};

}  // namespace engine
