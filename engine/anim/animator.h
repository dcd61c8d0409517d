#pragma once
// A small animation state machine: named parameters (triggers, bools, integers) and, from content,
// named states joined by transitions on a trigger or on a bool's value. A state may name a clip
// (animation_clip.h) that moves the bones below the animator's object; a clip played once may end
// in a change to another state.
//
// The machine steps once per frame in its LateUpdate, so a trigger set anywhere earlier in the
// frame (updates, routines, contacts, button presses) moves it in the same frame. A step takes
// the first transition, in list order, that leaves the current state (or "Any") on a pending
// trigger, and consumes that trigger, or whose bool has its value (and that leads elsewhere). A
// trigger that no transition takes stays pending until it is reset or a later state takes it,
// like the engine we mimic.
//
// Poses: every frame the current state's clip is sampled at the state's time and put on its
// bones; a bone that the state's clip leaves alone stands in its rest pose (where the content put
// it). A state change cross-fades over the transition's duration, from the pose shown at the
// change to the new state's moving pose. An animator whose states name no clip moves nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationClip;
class Transform;

inline constexpr float kDefaultCrossFade = 0.25f;

// {"from": "Closed", "to": "Open", "trigger": "isRun"} or, on a bool,
// {"from": "Ride", "to": "Stand", "bool": "isMove", "value": false}; "duration" is the
// cross-fade in seconds.
struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "Any";

    AnimatorTransition() = default;
    AnimatorTransition(std::string from, std::string to, std::string trigger, float duration = kDefaultCrossFade)
        : from(std::move(from)), to(std::move(to)), trigger(std::move(trigger)), duration(duration) {}
    [[nodiscard]] static AnimatorTransition OnBool(std::string from, std::string to, std::string parameter, bool value,
                                                   float duration = kDefaultCrossFade) {
        AnimatorTransition t(std::move(from), std::move(to), "", duration);
        t.boolParameter = std::move(parameter);
        t.boolValue = value;
        return t;
    }

    std::string from;  // a state, or kAnyState
    std::string to;
    std::string trigger;        // empty for a transition on a bool
    std::string boolParameter;  // with boolValue, for a transition on a bool
    bool boolValue = true;
    float duration = kDefaultCrossFade;
};

// {"state": "Ride", "clip": "Animations/Skater/Ride"}, plus for a clip played once
// "then": "Glide" (the state it leads to when it ends) and "fade" (that change's cross-fade).
struct StateMotion {
    StateMotion() = default;
    StateMotion(std::string state, std::shared_ptr<const AnimationClip> clip, std::string then = "",
                float fade = kDefaultCrossFade)
        : state(std::move(state)), clip(std::move(clip)), then(std::move(then)), fade(fade) {}

    std::string state;
    std::shared_ptr<const AnimationClip> clip;
    std::string then;
    float fade = kDefaultCrossFade;
};

class Animator : public Component {
public:
    static void Describe(TypeBuilder<Animator>& b);

    std::vector<std::string> states;  // the first is where the machine starts
    std::vector<AnimatorTransition> transitions;
    std::vector<StateMotion> motions;  // with two for one state, the first counts
    float speed = 1.0f;                // how fast stateTime (and every clip) runs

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
    // The motion content gives a state, or null.
    [[nodiscard]] const StateMotion* FindMotion(std::string_view state) const;

private:
    struct BonePose {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};

        [[nodiscard]] bool SameBits(const BonePose& other) const;
    };

    [[nodiscard]] const AnimatorTransition* TransitionToTake() const;
    void MoveTo(const std::string& state, float fade);
    void Advance(float seconds);
    void BindBones();
    void SamplePose(std::vector<BonePose>& pose);
    void ApplyPose();
    void ReportUnknownStates() const;

    bool moved_ = false;
    std::string state_;  // valid once moved_
    float stateTime_ = 0.0f;
    // The bones the clips move, by path below this object; the rest pose each had when bound.
    bool bound_ = false;
    std::vector<std::string> bonePaths_;
    std::vector<Ref<Transform>> bones_;
    std::vector<BonePose> restPose_;
    // Per motion, per curve: its bone, where its last sample fell and, for a rotation, that
    // sample's rotation, made again only when the sample changes (a clip holding still makes none).
    struct CurveState {
        std::size_t bone = 0;
        std::size_t key = 0;
        bool sampled = false;
        Vector3 lastValue{0.0f};
        Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<std::vector<CurveState>> curveStates_;
    std::vector<BonePose> shownPose_;  // as last put on the bones
    std::vector<BonePose> fadeFrom_;
    // What shownPose_ was blended from, besides fadeFrom_: a bone whose sampled pose and weight
    // have the same bits as then keeps its blend (most bones hold still most of the time).
    bool blendKept_ = false;  // false once fadeFrom_ changes
    float blendWeight_ = 0.0f;
    std::vector<BonePose> blendedTo_;
    std::vector<uint64_t> boneVersions_;  // each bone's localVersion once it showed shownPose_
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    std::vector<BonePose> scratch_;
    std::set<std::string, std::less<>> pendingTriggers_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> integers_;
};

}  // namespace engine
