#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/content/field_codec.h"
#include "engine/core/log.h"

namespace engine {

// {"from": "Closed", "to": "Open", "trigger": "isRun"}, all three required.
template <>
struct FieldCodec<AnimatorTransition> {
    static bool Read(const nlohmann::json& j, AnimatorTransition& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object with \"from\", \"to\" and \"trigger\"");
        bool ok = true;
        for (const auto& [key, value] : j.items())
            if (key != "from" && key != "to" && key != "trigger") {
                auto step = ctx.Enter(key);
                ok = ctx.Fail("unknown key");
            }
        ok = ReadName(j, "from", out.from, ctx) && ok;
        ok = ReadName(j, "to", out.to, ctx) && ok;
        ok = ReadName(j, "trigger", out.trigger, ctx) && ok;
        return ok;
    }
    static nlohmann::json Write(const AnimatorTransition& t) {
        return {{"from", t.from}, {"to", t.to}, {"trigger", t.trigger}};
    }

private:
    static bool ReadName(const nlohmann::json& j, const char* key, std::string& out, LoadContext& ctx) {
        if (!j.contains(key)) return ctx.Fail(std::string("missing \"") + key + "\"");
        auto step = ctx.Enter(key);
        if (!codec::ReadString(j[key], out, ctx)) return false;
        return !out.empty() || ctx.Fail("expected a name, not an empty string");
    }
};

namespace {

template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& b) {
    b.Field("states", &Animator::states).Field("transitions", &Animator::transitions).Field("speed", &Animator::speed);
}

void Animator::Awake() { ReportUnknownStates(); }

void Animator::LateUpdate() {
    if (const AnimatorTransition* transition = TransitionToTake()) {
        pendingTriggers_.erase(pendingTriggers_.find(transition->trigger));
        state_ = transition->to;
        moved_ = true;
        stateTime_ = 0.0f;
        return;
    }
    stateTime_ += engine().time().deltaTime * speed;
}

const AnimatorTransition* Animator::TransitionToTake() const {
    const std::string_view state = currentState();
    for (const AnimatorTransition& t : transitions)
        if ((t.from == AnimatorTransition::kAnyState || t.from == state) && IsTriggerPending(t.trigger)) return &t;
    return nullptr;
}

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

void Animator::SetInteger(std::string_view name, int value) { integers_.insert_or_assign(std::string(name), value); }

int Animator::GetInteger(std::string_view name) const { return Lookup(integers_, name, 0); }

bool Animator::IsTriggerPending(std::string_view name) const { return pendingTriggers_.contains(name); }

int Animator::TriggerCount(std::string_view name) const { return Lookup(triggerCounts_, name, 0); }

std::string_view Animator::currentState() const {
    if (moved_) return state_;
    return states.empty() ? std::string_view{} : std::string_view{states.front()};
}

// A misspelt state would leave the machine stuck in a state no transition leaves.
void Animator::ReportUnknownStates() const {
    if (states.empty()) return;
    auto known = [this](const std::string& s) { return std::find(states.begin(), states.end(), s) != states.end(); };
    auto report = [this](std::size_t index, std::string_view field, const std::string& state) {
        Log::Error("Animator on \"" + gameObject().name() + "\": transitions[" + std::to_string(index) + "]." +
                   std::string(field) + " names no state: \"" + state + "\"");
    };
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.from != AnimatorTransition::kAnyState && !known(t.from)) report(i, "from", t.from);
        if (!known(t.to)) report(i, "to", t.to);
    }
}

GK_REGISTER_COMPONENT(Animator);

}  // namespace engine
