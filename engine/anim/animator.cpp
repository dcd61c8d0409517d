/*
 * Runs a state machine whose states may play clips, and writes the blended pose onto the bones. In
 * LateUpdate a step either takes one transition or advances time, then ApplyPose samples the
 * current state's clip and blends it with the pose shown when the state was entered. Callers steer
 * it through triggers and bools, which are read at the next step. Bones, rest pose and curve
 * states are parallel arrays built once by BindBones, so `motions` and the curves of their clips
 * must keep their order and size from then on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/animation_clip.h"
#include "engine/content/field_codec.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

bool FailUnknownKeys(const json& j, std::initializer_list<std::string_view> known, LoadContext& ctx) {
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            auto step = ctx.Enter(key);
            ok = ctx.Fail("unknown key");
        }
    return ok;
}

// For required names. Refusing an empty string matters beyond tidiness: an empty `trigger` is how
// the rest of the code recognises a transition driven by a bool.
bool ReadName(const json& j, const char* key, std::string& out, LoadContext& ctx) {
    if (!j.contains(key)) return ctx.Fail(std::string("missing \"") + key + "\"");
    auto step = ctx.Enter(key);
    if (!codec::ReadString(j[key], out, ctx)) return false;
    return !out.empty() || ctx.Fail("expected a name, not an empty string");
}

// An absent key is fine and leaves the default already in `out`.
bool ReadSeconds(const json& j, const char* key, float& out, LoadContext& ctx) {
    if (!j.contains(key)) return true;
    auto step = ctx.Enter(key);
    if (!codec::ReadFloat(j[key], out, ctx)) return false;
    return out >= 0.0f || ctx.Fail("expected 0 seconds or more");
}

}  // namespace

template <>
struct FieldCodec<AnimatorTransition> {
    static bool Read(const json& j, AnimatorTransition& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object with \"from\", \"to\" and \"trigger\"");
        bool ok = FailUnknownKeys(j, {"from", "to", "trigger", "bool", "value", "duration"}, ctx);
        ok = ReadName(j, "from", out.from, ctx) && ok;
        ok = ReadName(j, "to", out.to, ctx) && ok;
        ok = ReadSeconds(j, "duration", out.duration, ctx) && ok;
        // The two are equal when both are present or both are absent, and either case is refused.
        if (j.contains("trigger") == j.contains("bool")) return ctx.Fail("expected either \"trigger\" or \"bool\"");
        if (j.contains("trigger")) return ReadName(j, "trigger", out.trigger, ctx) && ok;
        ok = ReadName(j, "bool", out.boolParameter, ctx) && ok;
        if (!j.contains("value")) return ctx.Fail("missing \"value\" (true or false) for the bool");
        auto step = ctx.Enter("value");
        return codec::ReadBool(j["value"], out.boolValue, ctx) && ok;
    }
    static json Write(const AnimatorTransition& t) {
        json out = {{"from", t.from}, {"to", t.to}};
        // The default cross-fade is left out of the written content.
        if (t.duration != kDefaultCrossFade) out["duration"] = t.duration;
        if (t.trigger.empty()) {
            out["bool"] = t.boolParameter;
            out["value"] = t.boolValue;
        } else {
            out["trigger"] = t.trigger;
        }
        return out;
    }
};

template <>
struct FieldCodec<StateMotion> {
    static bool Read(const json& j, StateMotion& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object with \"state\" and \"clip\"");
        bool ok = FailUnknownKeys(j, {"state", "clip", "then", "fade"}, ctx);
        ok = ReadName(j, "state", out.state, ctx) && ok;
        ok = ReadSeconds(j, "fade", out.fade, ctx) && ok;
        if (j.contains("then")) ok = ReadName(j, "then", out.then, ctx) && ok;
        if (!j.contains("clip")) return ctx.Fail("missing \"clip\"");
        auto step = ctx.Enter("clip");
        if (!j["clip"].is_string()) return ctx.Fail("expected the resource path of an animation clip");
        const auto& path = j["clip"].get_ref<const std::string&>();
        // The clip is loaded while the field is read, so a wrong path fails the content's load
        // instead of surfacing during play.
        out.clip = ctx.resources().LoadAnimationClip(path);
        if (!out.clip) return ctx.Fail("missing animation clip \"" + path + "\"");
        return ok;
    }
    static json Write(const StateMotion& m) {
        json out = {{"state", m.state}, {"clip", m.clip ? json(m.clip->name) : json(nullptr)}, {"fade", m.fade}};
        if (!m.then.empty()) out["then"] = m.then;
        return out;
    }
};

namespace {

// Takes a string_view so that a query builds no string, and adds no entry for a name that was
// never set.
template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& b) {
    b.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("motions", &Animator::motions)
        .Field("speed", &Animator::speed);
}

void Animator::Awake() { ReportUnknownStates(); }

void Animator::LateUpdate() {
    if (!bound_ && !motions.empty()) BindBones();
    // On the step that takes a transition no time passes: the new state starts at 0 and, with a
    // fade above 0, the pose shown is still the old one. At most one transition is taken per step.
    if (const AnimatorTransition* transition = TransitionToTake()) {
        // Taking the transition uses up the trigger, or it would fire again on the next step.
        // TransitionToTake has just found it pending, so the iterator is valid.
        if (!transition->trigger.empty()) pendingTriggers_.erase(pendingTriggers_.find(transition->trigger));
        MoveTo(transition->to, transition->duration);
    } else {
        Advance(engine().time().deltaTime * speed);
        const StateMotion* motion = FindMotion(currentState());
        // Time beyond the clip's end is not carried over: with a clip of 0.5 seconds and frames of
        // 0.2, the end is noticed at 0.6 and the next state starts at 0, not 0.1.
        if (motion && motion->clip && !motion->then.empty() && motion->clip->HasEnded(stateTime_)) {
            // The next state fades in from the clip's last pose, not from the frame before it.
            if (bound_) ApplyPose();
            MoveTo(motion->then, motion->fade);
        }
    }
    if (bound_) ApplyPose();
}

// The first match in list order wins, so the order of `transitions` is their priority.
const AnimatorTransition* Animator::TransitionToTake() const {
    const std::string_view state = currentState();
    for (const AnimatorTransition& t : transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != state) continue;
        // A bool keeps its value, so without the `t.to != state` test a transition from any state
        // would re-enter its target on each step and hold its clip at the start. A trigger is used
        // up, so it may restart the current state. A bool never set reads as false and can satisfy
        // a transition that waits for false.
        if (t.trigger.empty() ? (GetBool(t.boolParameter) == t.boolValue && t.to != state)
                              : IsTriggerPending(t.trigger))
            return &t;
    }
    return nullptr;
}

// Starts the fade from the pose on show, even one halfway through another fade, so an interrupted
// blend does not jump. Clearing `blendKept_` forces a new blend: weight and target may match the
// last ones while the pose faded from has changed.
void Animator::MoveTo(const std::string& state, float fade) {
    state_ = state;
    moved_ = true;
    stateTime_ = 0.0f;
    fadeFrom_ = shownPose_;
    blendKept_ = false;
    fadeDuration_ = fade;
    fadeElapsed_ = 0.0f;
}

void Animator::Advance(float seconds) {
    stateTime_ += seconds;
    fadeElapsed_ += seconds;
}

// Bones are looked up once, on the first step: a template's objects all exist by then.
void Animator::BindBones() {
    bound_ = true;
    curveStates_.resize(motions.size());
    for (std::size_t m = 0; m < motions.size(); ++m) {
        const StateMotion& motion = motions[m];
        if (!motion.clip) continue;
        for (const ClipCurve& curve : motion.clip->curves) {
            const auto known = std::find(bonePaths_.begin(), bonePaths_.end(), curve.bone);
            // For a path not seen before, `known` is the end, so the index equals the current
            // size, which is the slot the pushes below fill. Curves on the same bone share one
            // slot.
            curveStates_[m].push_back({.bone = static_cast<std::size_t>(known - bonePaths_.begin())});
            if (known != bonePaths_.end()) continue;
            Transform* bone = curve.bone.empty() ? &transform() : transform().Find(curve.bone);
            if (!bone)
                Log::Error("Animator on \"" + gameObject().name() + "\": clip \"" + motion.clip->name + "\" moves \"" +
                           curve.bone + "\", which is not below it");
            bonePaths_.push_back(curve.bone);
            // A missing bone still takes a slot, with an empty ref, to keep the arrays aligned.
            // ApplyPose skips it, and its path is reported once however many curves name it.
            bones_.push_back(bone ? RefTo(bone) : Ref<Transform>{});
            restPose_.push_back(bone ? BonePose{bone->localPosition(), bone->localRotation(), bone->localScale()}
                                     : BonePose{});
        }
    }
    shownPose_ = restPose_;
    fadeFrom_ = restPose_;
    blendedTo_ = restPose_;
    boneVersions_.assign(bones_.size(), 0);
    blendKept_ = false;
}

void Animator::SamplePose(std::vector<BonePose>& pose) {
    // Starting from the rest pose means that a bone or property the current state does not animate
    // returns to where it stood at binding, instead of keeping what the previous state left. A
    // state without a motion shows the rest pose throughout.
    pose = restPose_;
    const StateMotion* motion = FindMotion(currentState());
    if (!motion || !motion->clip) return;
    const float time = motion->clip->LocalTime(stateTime_);
    // FindMotion returns a pointer into `motions`, so the difference is the motion's index, which
    // also selects its curve states.
    const auto m = static_cast<std::size_t>(motion - motions.data());
    std::vector<CurveState>& states = curveStates_[m];
    for (std::size_t c = 0; c < motion->clip->curves.size(); ++c) {
        const ClipCurve& curve = motion->clip->curves[c];
        CurveState& state = states[c];
        const Vector3 value = curve.Sample(time, state.key);
        BonePose& bone = pose[state.bone];
        switch (curve.property) {
            case ClipProperty::Position: bone.position = value; break;
            case ClipProperty::Rotation:
                // The angles are converted again only when they changed, so a held rotation reuses
                // its quaternion. `sampled` guards the first pass, when there is no last value
                // yet.
                if (!state.sampled || !SameBits(value, state.lastValue)) {
                    state.sampled = true;
                    state.lastValue = value;
                    state.lastRotation = Euler(value);
                }
                bone.rotation = state.lastRotation;
                break;
            case ClipProperty::Scale: bone.scale = value; break;
        }
    }
}

// Compares bytes, so 0.0 and -0.0 count as different, which costs no more than a needless blend.
// Padding would bring in stray bytes, hence the assertion.
bool Animator::BonePose::SameBits(const BonePose& other) const {
    static_assert(sizeof(BonePose) == 10 * sizeof(float), "ten floats, no padding");
    return std::memcmp(this, &other, sizeof(BonePose)) == 0;
}

void Animator::ApplyPose() {
    SamplePose(scratch_);
    // 0.05 seconds into a fade of 0.2 the weight is 0.25. A fade of 0 gives 1 at once and avoids
    // the division; after the fade the weight stays at 1, which lets held poses be skipped.
    const float weight = fadeDuration_ > 0.0f ? Clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
    // The last blend can be reused only if the pose faded from, the weight and the bone's target
    // are all unchanged. MoveTo and BindBones clear `blendKept_` to cover the first of these.
    const bool sameBlend = blendKept_ && SameBits(weight, blendWeight_);
    blendKept_ = true;
    blendWeight_ = weight;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        BonePose& pose = shownPose_[i];
        const BonePose& from = fadeFrom_[i];
        const BonePose& to = scratch_[i];
        const bool poseKept = sameBlend && to.SameBits(blendedTo_[i]);
        if (!poseKept) {
            pose = {Lerp(from.position, to.position, weight), Slerp(from.rotation, to.rotation, weight),
                    Lerp(from.scale, to.scale, weight)};
            blendedTo_[i] = to;
        }
        Transform* bone = bones_[i].get();
        // A kept pose on a bone nothing has set since it was put there is there still.
        if (!bone || (poseKept && bone->localVersion() == boneVersions_[i])) continue;
        // A bone left where it stands keeps its world pose, and those of the bones below it.
        if (bone->localPosition() != pose.position) bone->SetLocalPosition(pose.position);
        if (bone->localRotation() != pose.rotation) bone->SetLocalRotation(pose.rotation);
        if (bone->localScale() != pose.scale) bone->SetLocalScale(pose.scale);
        // Read after the setters, so that the animator's own writes are not taken for someone
        // else's on the next step.
        boneVersions_[i] = bone->localVersion();
    }
}

// If several motions name the same state, the first is used. Null means the state has no motion.
const StateMotion* Animator::FindMotion(std::string_view state) const {
    auto it =
        std::find_if(motions.begin(), motions.end(), [&](const StateMotion& motion) { return motion.state == state; });
    return it == motions.end() ? nullptr : &*it;
}

// The trigger stays pending until a transition takes it or ResetTrigger drops it. The count is
// separate: neither of those lowers it, so it tells how often the trigger was set, not how often
// it had an effect.
void Animator::SetTrigger(std::string_view name) {
    pendingTriggers_.emplace(name);
    auto [it, added] = triggerCounts_.try_emplace(std::string(name), 0);
    ++it->second;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = pendingTriggers_.find(name); it != pendingTriggers_.end()) pendingTriggers_.erase(it);
}

void Animator::SetBool(std::string_view name, bool value) { bools_.insert_or_assign(std::string(name), value); }

bool Animator::GetBool(std::string_view name) const { return Lookup(bools_, name, false); }

// Transitions test only triggers and bools, so an integer is kept for callers to read back and
// does not move the state.
void Animator::SetInteger(std::string_view name, int value) { integers_.insert_or_assign(std::string(name), value); }

int Animator::GetInteger(std::string_view name) const { return Lookup(integers_, name, 0); }

bool Animator::IsTriggerPending(std::string_view name) const { return pendingTriggers_.contains(name); }

int Animator::TriggerCount(std::string_view name) const { return Lookup(triggerCounts_, name, 0); }

// Until the first move the machine is in the first listed state, or in an empty one if none are
// listed. The view points into `state_` or `states`, so do not hold it across a MoveTo.
std::string_view Animator::currentState() const {
    if (moved_) return state_;
    return states.empty() ? std::string_view{} : std::string_view{states.front()};
}

// A misspelt state would leave the machine stuck in a state no transition leaves, or a clip unused.
void Animator::ReportUnknownStates() const {
    // Without a list of states there is nothing to check names against. Otherwise problems are
    // logged and the entries stay in use.
    if (states.empty()) return;
    auto known = [this](const std::string& s) { return std::find(states.begin(), states.end(), s) != states.end(); };
    auto report = [this](std::string_view list, std::size_t index, std::string_view field, const std::string& state) {
        Log::Error("Animator on \"" + gameObject().name() + "\": " + std::string(list) + "[" + std::to_string(index) +
                   "]." + std::string(field) + " names no state: \"" + state + "\"");
    };
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.from != AnimatorTransition::kAnyState && !known(t.from)) report("transitions", i, "from", t.from);
        if (!known(t.to)) report("transitions", i, "to", t.to);
    }
    for (std::size_t i = 0; i < motions.size(); ++i) {
        if (!known(motions[i].state)) report("motions", i, "state", motions[i].state);
        if (!motions[i].then.empty() && !known(motions[i].then)) report("motions", i, "then", motions[i].then);
    }
}

GK_REGISTER_COMPONENT(Animator);

}  // namespace engine
