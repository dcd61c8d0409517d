/*
 * Turns raw pointer input into presses, lifts and clicks on interface objects. Callers queue
 * events, and ProcessPointerEvents replays them in order. A position is resolved by a raycast
 * through the canvases, topmost first, then a climb from the hit graphic to the nearest object
 * with a behaviour. pressed_ holds one shared record per finger from press to lift; moves update
 * it, IsHeldOn reads it, and the lift compares where the press began with where it ended to decide
 * on a click.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Parts that only lay out or draw; the casts also match types derived from these.
bool IsInterfacePart(const Component& c) {
    return dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const Canvas*>(&c) ||
           dynamic_cast<const Graphic*>(&c);
}

// An active Button counts as a behaviour, while an object with nothing but a picture does not.
bool HasBehaviour(const GameObject& object) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [](const auto& c) { return c->isActiveAndEnabled() && !IsInterfacePart(*c); });
}

// The raycast targets of one canvas layer, in drawing order.
void CollectTargets(const GameObject& object, bool layerRoot, std::vector<Graphic*>& targets) {
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    // A nested canvas is a layer of its own; without this its targets would be collected twice and
    // sorted with the wrong layer.
    if (!layerRoot && object.GetComponent<Canvas>()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->raycastTarget && graphic->isActiveAndEnabled()) targets.push_back(graphic);
    // Children come after their parent, so they count as drawn on top of it.
    for (const auto& child : object.transform().children()) CollectTargets(*child, false, targets);
}

template <class F>
void Deliver(GameObject& object, F&& call) {
    const auto components = object.components();  // a handler may add components
    // Checked just before each call, so a component that an earlier handler disabled is skipped.
    for (const auto& c : components)
        if (c->isActiveAndEnabled()) call(*c);
}

}  // namespace

void EventSystem::PointerDown(int pointerId, Vector2 screenPosition) {
    queue_.push_back({Kind::Down, pointerId, screenPosition});
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPosition) {
    queue_.push_back({Kind::Move, pointerId, screenPosition});
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPosition) {
    queue_.push_back({Kind::Up, pointerId, screenPosition});
}

void EventSystem::ProcessPointerEvents() {
    // Events queued by a handler wait for the next frame.
    const std::vector<Queued> events = std::exchange(queue_, {});
    for (const Queued& e : events) {
        switch (e.kind) {
            case Kind::Down: Press(e.pointerId, e.position); break;
            case Kind::Move: Move(e.pointerId, e.position); break;
            case Kind::Up: Lift(e.pointerId, e.position); break;
        }
    }
}

void EventSystem::SetScreenSize(Vector2 size) {
    // An empty size is ignored and the last usable one stays.
    if (size.x > 0.0f && size.y > 0.0f) screenSize_ = size;
}

// False while the finger has slid off the object it pressed, and true again once it slides back.
bool EventSystem::IsHeldOn(const GameObject& object) const {
    return std::any_of(pressed_.begin(), pressed_.end(), [&](const auto& entry) {
        const PointerEventData& data = *entry.second;
        return data.pointerPress.get() == &object && data.pointerOver.get() == &object;
    });
}

void EventSystem::SetSelectedGameObject(GameObject* object) { selected_ = RefTo(object); }

const std::vector<Ref<Canvas>>& EventSystem::Canvases() const {
    // The search through the objects is repeated only when the hierarchy version has changed.
    if (canvasesVersion_ != engine_.hierarchyVersion()) {
        canvases_.clear();
        for (Canvas* canvas : engine_.FindObjectsOfType<Canvas>(true)) canvases_.push_back(RefTo(canvas));
        canvasesVersion_ = engine_.hierarchyVersion();
    }
    return canvases_;
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
    layers_.clear();
    for (const Ref<Canvas>& canvas : Canvases())
        if (Canvas* live = canvas.get(); live && live->enabled)  // an inactive one collects no targets
            layers_.push_back(live);
    // The sort must be stable: canvases of equal order keep the order they were found in.
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    drawn_.clear();
    for (const Canvas* canvas : layers_) CollectTargets(canvas->gameObject(), true, drawn_);
    // Backwards through the drawing order, so the first rectangle that contains the point is the
    // topmost.
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
        const auto* rect = (*it)->GetComponent<RectTransform>();
        if (rect && rect->ScreenRect(screenSize_).Contains(screenPoint)) return *it;
    }
    return nullptr;
}

GameObject* EventSystem::PressTargetAt(Vector2 screenPoint) const {
    Graphic* hit = RaycastTopmost(screenPoint);
    // A label inside a button resolves to the button. Only the topmost graphic is tried, so one
    // without a behaviour on it or above it still blocks what lies beneath.
    for (GameObject* object = hit ? &hit->gameObject() : nullptr; object; object = object->parentObject())
        if (HasBehaviour(*object)) return object;
    return nullptr;
}

void EventSystem::Press(int pointerId, Vector2 position) {
    // A press of a finger that never lifted ends its old press first.
    if (auto old = pressed_.find(pointerId); old != pressed_.end()) Lift(pointerId, old->second->position);
    auto data = std::make_shared<PointerEventData>();
    data->pointerId = pointerId;
    data->position = position;
    data->pressPosition = position;
    GameObject* target = PressTargetAt(position);
    data->pointerPress = RefTo(target);
    data->pointerOver = RefTo(target);
    // Stored before delivery, so IsHeldOn already answers for this press inside OnPointerDown, and
    // a handler that sets the selection has the last word.
    pressed_[pointerId] = data;
    selected_ = RefTo(target);
    if (target) Deliver(*target, [&](Component& c) { c.OnPointerDown(*data); });
}

void EventSystem::Move(int pointerId, Vector2 position) {
    auto it = pressed_.find(pointerId);
    // Movement of a finger that is not down is ignored.
    if (it == pressed_.end()) return;
    it->second->position = position;
    it->second->pointerOver = RefTo(PressTargetAt(position));
}

void EventSystem::Lift(int pointerId, Vector2 position) {
    auto it = pressed_.find(pointerId);
    if (it == pressed_.end()) return;
    // A share of its own keeps the data alive whatever the handlers do to the map.
    const std::shared_ptr<PointerEventData> data = it->second;
    data->position = position;
    data->pointerOver = RefTo(PressTargetAt(position));
    // The finger still counts while its lift is delivered.
    if (GameObject* pressedObject = data->pointerPress.get()) {
        Deliver(*pressedObject, [&](Component& c) { c.OnPointerUp(*data); });
        // Sliding off before lifting gives OnPointerUp but no click.
        if (data->pointerOver == pressedObject)
            for (Button* button : pressedObject->GetComponents<Button>()) button->Click();
    }
    data->pointerPress = {};
    // Erased by id rather than through the iterator, since handlers have run since it was found.
    pressed_.erase(pointerId);
}

}  // namespace engine
