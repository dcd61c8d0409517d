/*
 * Drives the object's local scale from the current state of its Animator. Start snaps to the first
 * state's pose and keeps a reference to the Animator. LateUpdate compares the state's name with
 * the one last seen; on a change BlendTo sets the start, goal and duration, and that same call and
 * later ones step the scale along until the time is up. The codec reads and writes the pose
 * entries in content.
 */
#include "engine/anim/state_scale.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

// {"state": "Closed", "scale": [1, 0, 1]}, both required.
template <>
struct FieldCodec<StatePose> {
    static bool Read(const nlohmann::json& j, StatePose& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object with \"state\" and \"scale\"");
        bool ok = true;
        for (const auto& [key, value] : j.items())
            if (key != "state" && key != "scale") {
                auto step = ctx.Enter(key);
                ok = ctx.Fail("unknown key");
            }
        // The reader stands before `&& ok` so that an earlier failure does not skip it, and one
        // load can report several mistakes.
        ok = ReadState(j, out.state, ctx) && ok;
        ok = ReadScale(j, out.scale, ctx) && ok;
        return ok;
    }
    static nlohmann::json Write(const StatePose& pose) {
        return {{"state", pose.state}, {"scale", WriteField(pose.scale)}};
    }

private:
    static bool ReadState(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.contains("state")) return ctx.Fail("missing \"state\"");
        auto step = ctx.Enter("state");
        if (!codec::ReadString(j["state"], out, ctx)) return false;
        return !out.empty() || ctx.Fail("expected a name, not an empty string");
    }
    static bool ReadScale(const nlohmann::json& j, Vector3& out, LoadContext& ctx) {
        if (!j.contains("scale")) return ctx.Fail("missing \"scale\"");
        auto step = ctx.Enter("scale");
        return ReadField(j["scale"], out, ctx);
    }
};

void StateScale::Describe(TypeBuilder<StateScale>& b) {
    b.Field("poses", &StateScale::poses).Field("blendTime", &StateScale::blendTime);
}

// The result points into `poses`, so changing that vector can leave it dangling.
const StatePose* StateScale::FindPose(std::string_view state) const {
    auto it = std::find_if(poses.begin(), poses.end(), [&](const StatePose& pose) { return pose.state == state; });
    return it == poses.end() ? nullptr : &*it;
}

void StateScale::Start() {
    Animator* animator = GetComponent<Animator>();
    if (!animator) {
        Log::Warning("StateScale on \"" + gameObject().name() + "\": no Animator beside it, so nothing to show");
        return;
    }
    animator_ = RefTo(animator);
    ReportUnknownStates(*animator);
    seenState_ = animator->currentState();
    // A closed panel must not show open for a frame.
    if (const StatePose* pose = FindPose(seenState_)) transform().SetLocalScale(pose->scale);
    // Taken from the transform even when the state has no pose, so the first blend measures its
    // span from the scale really shown and not from the default of 1.
    to_ = transform().localScale();
}

void StateScale::LateUpdate() {
    const Animator* animator = animator_.get();
    if (!animator) return;
    if (animator->currentState() != seenState_) {
        seenState_ = animator->currentState();
        if (const StatePose* pose = FindPose(seenState_)) {
            BlendTo(*pose);
        } else {
            // A state without a pose stops a running blend where it stands, and that scale becomes
            // the base for the next span.
            blending_ = false;
            to_ = transform().localScale();
        }
    }
    if (!blending_) return;
    // The frame that saw the change counts, so the move shows at once.
    elapsed_ += engine().time().deltaTime;
    // Landing on to_ itself leaves no rounding error, and a zero duration ends here, before the
    // division below.
    if (IsDue(elapsed_, duration_)) {
        transform().SetLocalScale(to_);
        blending_ = false;
        return;
    }
    const auto t = static_cast<float>(elapsed_ / duration_);
    transform().SetLocalScale(from_ + (to_ - from_) * t);
}

// The speed is that of a full move between the two poses, so a panel turned back halfway
// takes half the time to get back.
void StateScale::BlendTo(const StatePose& pose) {
    from_ = transform().localScale();
    // Must be measured before to_ is overwritten, as it needs the previous goal.
    const float span = glm::length(pose.scale - to_);
    const float gap = glm::length(pose.scale - from_);
    // Closing from 1 to 0 on one axis and turned back at 0.5, the span is 1 and the gap 0.5, so a
    // blendTime of 0.25 gives 0.125 seconds. The cap at 1 keeps a move from outlasting blendTime.
    // With no span, any remaining gap takes the full time.
    const float share = span > 0.0f ? std::min(1.0f, gap / span) : (gap > 0.0f ? 1.0f : 0.0f);
    duration_ = static_cast<double>(std::max(blendTime, 0.0f) * share);
    to_ = pose.scale;
    elapsed_ = 0.0;
    blending_ = true;
}

// A misspelt state would leave its pose unused without a word.
void StateScale::ReportUnknownStates(const Animator& animator) const {
    // An Animator without states offers nothing to check against, so its poses are not reported.
    if (animator.states.empty()) return;
    for (std::size_t i = 0; i < poses.size(); ++i)
        if (std::find(animator.states.begin(), animator.states.end(), poses[i].state) == animator.states.end())
            Log::Error("StateScale on \"" + gameObject().name() + "\": poses[" + std::to_string(i) +
                       "].state names no state of its Animator: \"" + poses[i].state + "\"");
}

GK_REGISTER_COMPONENT(StateScale);

}  // namespace engine
