#pragma once
// A small animation state machine: named parameters (triggers, bools, integers) and, from content,
// named states joined by trigger transitions. What a front-end or a test reads is the current
// state's name; there are no clips.
//
// The machine steps once per frame in its LateUpdate, so a trigger set anywhere earlier in the
// frame (updates, routines, contacts, button presses) moves it in the same frame. A step takes
// the first transition, in list order, that leaves the current state (or "Any") on a pending
// trigger, and consumes that trigger. A trigger that no transition takes stays pending until it is
// reset or a later state takes it, like the engine we mimic.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/content/type_registry.h"

namespace engine {

struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "Any";

    std::string from;  // a state, or kAnyState
    std::string to;
    std::string trigger;
};

class Animator : public Component {
public:
    static void Describe(TypeBuilder<Animator>& b);

    std::vector<std::string> states;  // the first is where the machine starts
    std::vector<AnimatorTransition> transitions;
    float speed = 1.0f;  // how fast stateTime runs

    void Awake() override;
    void LateUpdate() override;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;  // false when never set
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;  // 0 when never set

    [[nodiscard]] bool IsTriggerPending(std::string_view name) const;
    // Since creation, whether or not a transition took it.
    [[nodiscard]] bool WasTriggerSet(std::string_view name) const { return TriggerCount(name) > 0; }
    [[nodiscard]] int TriggerCount(std::string_view name) const;

    // The first of `states` (empty without states) until a transition moves the machine.
    [[nodiscard]] std::string_view currentState() const;
    // Seconds in the current state, times `speed`.
    [[nodiscard]] float stateTime() const { return stateTime_; }

private:
    [[nodiscard]] const AnimatorTransition* TransitionToTake() const;
    void ReportUnknownStates() const;

    bool moved_ = false;
    std::string state_;  // valid once moved_
    float stateTime_ = 0.0f;
    std::set<std::string, std::less<>> pendingTriggers_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> integers_;
};

}  // namespace engine
