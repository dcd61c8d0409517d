/*
 * Carries out script events as if a player and the platform had produced them: touches, focus and
 * pause changes, network state, ads and push messages. ApplyDue walks the list with next_, and
 * Apply picks the action by verb, handing ads to ApplyAd and reports to Inspect. One simulated
 * finger is remembered between events. Failures print a line on standard error and travel back as
 * false, while reports go to standard output. Argument counts and fixed words are taken as already
 * checked by the script parser.
 */
#include "app/headless/player.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/targets.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "platform/ads/ad_kind.h"
#include "platform/ads/ad_network.h"
#include "platform/push/push_messaging.h"

namespace headless {
namespace {

constexpr int kFinger = 0;

// fmt must take exactly one double. Results longer than 63 characters are cut off.
std::string Format(const char* fmt, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, v);
    return buffer;
}

// Keeps a value on one line with a recognisable end: quotes and backslashes get a backslash before
// them, and a newline becomes \n. The text say "hi" comes out as "say \"hi\"".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The comma goes before each value but the first: 1, 2.5 and 3 with "%.3f" give 1.000,2.500,3.000.
std::string Joined(const char* fmt, std::initializer_list<float> values) {
    std::string out;
    for (const float v : values) out += (out.empty() ? "" : ",") + Format(fmt, v);
    return out;
}

// A word as a script writes it: quoted when it holds a blank or a quote.
std::string AsWritten(const std::string& word) {
    return word.find_first_of(" \t\"") == std::string::npos && !word.empty() ? word : Quoted(word);
}

// An image's own colour, else the first material of a renderer.
std::optional<engine::Color> ColorOf(engine::GameObject& object, const engine::Image* image) {
    if (image) return image->color;
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
        if (std::shared_ptr<engine::Material> material = renderer->sharedMaterial()) return material->color;
    return std::nullopt;
}

}  // namespace

// Only a reference to the engine is kept, so the engine must outlive the player. The events must
// be in time order, since ApplyDue stops at the first one that is not yet due.
ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptEvent> events)
    : engine_(engine), events_(std::move(events)) {}

// next_ moves on before the event is applied, so an event runs at most once, even one that fails.
bool ScriptPlayer::ApplyDue() {
    // By the engine's game-time rule, so "0.4 press" lands on frame 24 at 1/60 s.
    while (next_ < events_.size() && engine::IsDue(engine_.time().elapsed, events_[next_].time))
        if (!Apply(events_[next_++])) return false;
    return true;
}

// A press may come without coordinates; it then lands in the middle of the screen.
engine::Vector2 ScriptPlayer::PointOf(const ScriptEvent& e) const {
    if (e.point) return {e.point->x, e.point->y};
    return engine_.eventSystem().screenSize() * 0.5f;
}

// Returns false so that callers can report and fail in one return statement.
bool ScriptPlayer::Fail(const ScriptEvent& e, const std::string& message) {
    std::fprintf(stderr, "gravelkid-headless: script line %d: %s\n", e.line, message.c_str());
    return false;
}

bool ScriptPlayer::Apply(const ScriptEvent& e) {
    auto& events = engine_.eventSystem();
    const std::string& verb = e.verb;
    if (verb == "press") {
        // A press while the finger is down lifts it first, at its last position, so the event
        // system gets an up before the next down.
        if (fingerDown_) events.PointerUp(kFinger, finger_);
        finger_ = PointOf(e);
        fingerDown_ = true;
        events.PointerDown(kFinger, finger_);
    } else if (verb == "lift") {
        if (fingerDown_) events.PointerUp(kFinger, finger_);
        fingerDown_ = false;
    } else if (verb == "drag") {
        finger_ = PointOf(e);
        // With the finger up nothing is sent, and the next press sets its own position.
        if (fingerDown_) events.PointerMove(kFinger, finger_);
    } else if (verb == "focus") {
        engine_.NotifyFocus(e.args[0] == "gained");
    } else if (verb == "pause" || verb == "resume") {
        engine_.NotifyPause(verb == "pause");
    } else if (verb == "quit") {
        engine_.Quit();
    } else if (verb == "net") {
        engine_.application().internetReachability = e.args[0] == "on"
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable;
    } else if (verb == "ad") {
        return ApplyAd(e);
    } else if (verb == "push") {
        auto& push = platform::push::PushMessaging::For(engine_);
        if (e.args[0] == "token") {
            push.DeliverToken(e.args[1]);
        } else if (!push.DeliverMessage(e.args[1])) {
            return Fail(e, "nothing is subscribed to push messages");
        }
    } else {
        std::string why;
        // The verbs left are inspect, click and type, whose first argument names an object.
        engine::GameObject* object = ResolveTarget(engine_, e.args[0], why);
        if (!object) return Fail(e, why);
        if (verb == "inspect") {
            Inspect(e, *object);
        } else if (verb == "click") {
            auto* button = object->GetComponent<engine::Button>();
            if (!button) return Fail(e, "\"" + e.args[0] + "\" is not a button");
            // Click is called directly, not through a touch, so the button's state is checked here
            // and an inactive one fails the script.
            if (!button->isActiveAndEnabled()) return Fail(e, "\"" + e.args[0] + "\" is not active");
            button->Click();
        } else if (verb == "type") {
            auto* field = object->GetComponent<engine::InputField>();
            if (!field) return Fail(e, "\"" + e.args[0] + "\" is not an input field");
            field->SetText(e.text);
        }
    }
    return true;
}

bool ScriptPlayer::ApplyAd(const ScriptEvent& e) {
    auto& network = platform::ads::AdNetwork::For(engine_);
    // Three arguments are the form KIND fill on|off. The parser lets through only interstitial,
    // rewarded or banner as KIND, which the dereference relies on.
    if (e.args.size() == 3) {
        network.SetFill(*platform::ads::ParseAdKind(e.args[0]), e.args[2] == "on");
        return true;
    }
    // With two arguments, finish and skip occur only for rewarded ads, so anything else is
    // interstitial close.
    bool onScreen = e.args[1] == "finish" ? network.FinishRewarded()
                    : e.args[1] == "skip" ? network.SkipRewarded()
                                          : network.CloseInterstitial();
    return onScreen || Fail(e, "no " + e.args[0] + " ad is on screen");
}

// Prints one line of name=value parts in a fixed order, leaving out those the object lacks, for
// example: inspect Play: active=1 text="Go" rect=10,20,300,40 children=0.
void ScriptPlayer::Inspect(const ScriptEvent& e, engine::GameObject& object) {
    std::string line = "inspect " + AsWritten(e.args[0]) + ": active=" + (object.activeInHierarchy() ? "1" : "0");
    if (auto* text = object.GetComponent<engine::Text>())
        line += " text=" + Quoted(text->text);
    else if (auto* field = object.GetComponent<engine::InputField>())
        line += " text=" + Quoted(field->text());
    auto* image = object.GetComponent<engine::Image>();
    if (image) line += " fill=" + Format("%.3f", image->fillAmount());
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        engine::Rect r = rect->ScreenRect();
        line += " rect=" + Joined("%.0f", {r.x, r.y, r.width, r.height});
    } else {
        const engine::Vector3 p = object.transform().position();
        const engine::Vector3 angles = object.transform().eulerAngles();
        line += " position=" + Joined("%.3f", {p.x, p.y, p.z});
        line += " rotation=" + Joined("%.3f", {angles.x, angles.y, angles.z});
    }
    line += " children=" + std::to_string(object.transform().children().size());
    if (std::optional<engine::Color> color = ColorOf(object, image))
        line += " color=" + Joined("%.3f", {color->r, color->g, color->b, color->a});
    if (image && image->sprite) line += " sprite=" + AsWritten(image->sprite->name);
    if (auto* animator = object.GetComponent<engine::Animator>(); animator && !animator->currentState().empty())
        line += " animator=" + AsWritten(std::string(animator->currentState()));
    // A source that is silent or has no clip adds nothing, so audio= means a clip is playing now.
    if (auto* source = object.GetComponent<engine::AudioSource>(); source && source->clip && source->isPlaying())
        line += " audio=" + AsWritten(source->clip->name);
    std::printf("%s\n", line.c_str());
    // Flushed so that a reader on a pipe gets the report while the run goes on.
    std::fflush(stdout);
}

}  // namespace headless
