#pragma once
// Base of every behaviour. All callbacks are optional; the engine calls them in the frame order
// written at the top of engine.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct PointerEventData;
struct TypeInfo;
class Gizmos;

class Component : public Object {
public:
    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const { return *transform_; }
    [[nodiscard]] Engine& engine() const;
    [[nodiscard]] const TypeInfo* typeInfo() const;

    // A disabled component gets no frame callbacks; its object's other components still do.
    bool enabled = true;
    // Enabled, on an object active in the hierarchy, not destroyed.
    [[nodiscard]] bool isActiveAndEnabled() const { return enabled && objectActive_ && !destroyPending_; }

    virtual void Awake() {}
    virtual void Start() {}
    // The do-nothing versions of the frame steps note that the component's type lacks the step,
    // so that the frame loop stops calling it.
    virtual void Update() { lackedSteps_ |= kLacksUpdate; }
    virtual void FixedUpdate() { lackedSteps_ |= kLacksFixedUpdate; }
    virtual void LateUpdate() { lackedSteps_ |= kLacksLateUpdate; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Editor-only drawing, recorded when a front-end asks for it.
    virtual void OnDrawGizmos(Gizmos& /*gizmos*/) {}

    // Runs the routine at once up to its first wait.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    // Calls the named method (from this type's registry) after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();

    template <class T>
    [[nodiscard]] T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    // The flags the frame loop reads sit next to `enabled` and the vtable pointer, in one cache line.
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool objectActive_ = false;  // a copy of the object's activeInHierarchy
    enum : uint8_t { kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4 };
    uint8_t lackedSteps_ = 0;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept at hand: the frame steps ask for it all the time
};

}  // namespace engine
