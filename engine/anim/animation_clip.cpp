/*
 * Parses a clip's JSON into curves of timed keys, then answers questions about time and value
 * while it plays. ReadAnimationClip passes curves to ReadCurve, which passes keys to ReadKey; all
 * three walk their object through ReadKeys and carry on after most errors, so one load can report
 * many problems. In playback, LocalTime turns the time since the start into a time within the
 * clip, which ClipCurve::Sample turns into a value. Sampling leans on what parsing enforced: keys
 * in strictly rising time order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"

namespace engine {
namespace {

using nlohmann::json;

// As the engine's timers: float frame times add up to a clip's length without falling short.
constexpr double kTimeSlack = 1e-6;

// Sees only the members that are present, so callers check for missing required keys themselves
// afterwards. The call to readKey stands left of the && so that it still runs once an earlier
// member has failed.
template <class F>
bool ReadKeys(const json& object, std::initializer_list<const char*> known, LoadContext& ctx, F&& readKey) {
    bool ok = true;
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        const json& value = item.value();
        auto step = ctx.Enter(key);
        if (std::find_if(known.begin(), known.end(), [&name = key](const char* k) { return name == k; }) == known.end())
            ok = ctx.Fail("unknown key");
        else
            ok = readKey(key, value) && ok;
    }
    return ok;
}

// Callers cast the index to an enum, so the names must be listed in the enum's order: "scale" is
// found at index 2, which is ClipProperty::Scale. On failure `out` is left untouched.
bool ReadChoice(const json& j, const std::vector<std::string>& names, int& out, LoadContext& ctx) {
    if (j.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (j.get_ref<const std::string&>() == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return ctx.Fail("expected one of " + list);
}

bool ReadKey(const json& j, ClipKey& key, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object {\"time\": ..., \"value\": [x, y, z]}");
    bool ok = ReadKeys(j, {"time", "value"}, ctx, [&](const std::string& name, const json& value) {
        if (name == "time") {
            if (!codec::ReadFloat(value, key.time, ctx)) return false;
            return key.time >= 0.0f || ctx.Fail("expected a time of 0 or more");
        }
        return ReadField(value, key.value, ctx);
    });
    for (const char* required : {"time", "value"})
        if (!j.contains(required)) ok = ctx.Fail(std::string("missing \"") + required + "\"");
    return ok;
}

bool ReadCurve(const json& j, ClipCurve& curve, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object {\"bone\": ..., \"property\": ..., \"keys\": [...]}");
    bool ok = ReadKeys(j, {"bone", "property", "interpolation", "keys"}, ctx,
                       [&](const std::string& name, const json& value) {
                           int choice = 0;
                           if (name == "bone") return codec::ReadString(value, curve.bone, ctx);
                           if (name == "property") {
                               if (!ReadChoice(value, {"position", "rotation", "scale"}, choice, ctx)) return false;
                               curve.property = static_cast<ClipProperty>(choice);
                               return true;
                           }
                           if (name == "interpolation") {
                               if (!ReadChoice(value, {"linear", "smooth"}, choice, ctx)) return false;
                               curve.interpolation = static_cast<ClipInterpolation>(choice);
                               return true;
                           }
                           if (!value.is_array() || value.empty())
                               return ctx.Fail("expected an array of at least one key");
                           bool keysOk = true;
                           for (std::size_t i = 0; i < value.size(); ++i) {
                               auto at = ctx.Enter(i);
                               ClipKey key;
                               // An unreadable key is not stored, so the next one is compared with
                               // the last key that could be read.
                               if (!ReadKey(value[i], key, ctx)) {
                                   keysOk = false;
                                   continue;
                               }
                               // Equal times are refused too, because Sample divides by the gap
                               // between neighbours and searches by time. Of the times 0, 0.6,
                               // 0.3, 0.5 only 0.3 is reported: it is stored all the same, and 0.5
                               // comes after it.
                               if (!curve.keys.empty() && key.time <= curve.keys.back().time)
                                   keysOk = ctx.Fail("expected a time after the previous key's");
                               curve.keys.push_back(key);
                           }
                           return keysOk;
                       });
    for (const char* required : {"bone", "property", "keys"})
        if (!j.contains(required)) ok = ctx.Fail(std::string("missing \"") + required + "\"");
    return ok;
}

// Smooth has zero slope at both ends: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they are.
float Ease(float t, ClipInterpolation interpolation) {
    return interpolation == ClipInterpolation::Smooth ? t * t * (3.0f - 2.0f * t) : t;
}

}  // namespace

Vector3 ClipCurve::Sample(float time) const {
    std::size_t key = 0;
    return Sample(time, key);
}

Vector3 ClipCurve::Sample(float time, std::size_t& key) const {
    if (keys.empty()) return Vector3{0.0f};
    // These two exits settle times outside the keys and curves with a single key, so past them a
    // pair around `time` exists. They leave `key` alone; an outdated index is caught by the bounds
    // check in `within`.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The keys a and b with a.time <= time < b.time: the one found last time, the one after it,
    // or else a search.
    auto within = [&](std::size_t i) { return i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time; };
    // With keys at 0, 0.6 and 1.2 and a time of 0.7, the search finds index 2, the first key later
    // than 0.7, and steps back to 1. A loop that wraps to an earlier pair of keys also ends up in
    // the search.
    if (!within(key)) {
        if (within(key + 1))
            ++key;
        else
            key = static_cast<std::size_t>(std::upper_bound(keys.begin(), keys.end(), time,
                                                            [](float t, const ClipKey& k) { return t < k.time; }) -
                                           keys.begin()) -
                  1;
    }
    const ClipKey& a = keys[key];
    const ClipKey& b = keys[key + 1];
    const float t = Ease((time - a.time) / (b.time - a.time), interpolation);
    return a.value + (b.value - a.value) * t;
}

float AnimationClip::LocalTime(double timeSinceStart) const {
    if (length <= 0.0f) return 0.0f;
    if (!loop) return static_cast<float>(std::min(timeSinceStart, static_cast<double>(length)));
    // The slack is added before wrapping and taken off after, so a sum of frames a hair short of
    // the end counts as the new round. With length 1.5, 1.4999995 wraps to 0.0000005, drops below
    // zero and is raised to 0; 1.75 gives 0.25.
    const double wrapped = std::fmod(timeSinceStart + kTimeSlack, static_cast<double>(length)) - kTimeSlack;
    return static_cast<float>(std::max(wrapped, 0.0));
}

// Uses the same slack as LocalTime, so 1.4999995 seconds already end a clip of 1.5 and no extra
// frame is spent on the last pose.
bool AnimationClip::HasEnded(double timeSinceStart) const {
    return !loop && timeSinceStart + kTimeSlack >= static_cast<double>(length);
}

std::shared_ptr<AnimationClip> ReadAnimationClip(const json& document, LoadContext& ctx) {
    if (!document.is_object()) {
        ctx.Fail("expected an object {\"length\": ..., \"loop\": ..., \"curves\": [...]}");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    bool lengthGiven = false;
    bool ok = ReadKeys(document, {"length", "loop", "curves"}, ctx, [&](const std::string& name, const json& value) {
        if (name == "loop") return codec::ReadBool(value, clip->loop, ctx);
        if (name == "length") {
            lengthGiven = true;
            if (!codec::ReadFloat(value, clip->length, ctx)) return false;
            return clip->length > 0.0f || ctx.Fail("expected a length above 0");
        }
        if (!value.is_array()) return ctx.Fail("expected an array of curves");
        bool curvesOk = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto at = ctx.Enter(i);
            ClipCurve curve;
            curvesOk = ReadCurve(value[i], curve, ctx) && curvesOk;
            clip->curves.push_back(std::move(curve));
        }
        return curvesOk;
    });
    if (!document.contains("curves")) ok = ctx.Fail("missing \"curves\"");
    // Must come before the length is derived: only curves that passed ReadCurve are sure to have a
    // last key to take the time from.
    if (!ok) return nullptr;
    // Curves ending at 0.6 and 1.2 give a length of 1.2. A given length stands even if keys lie
    // beyond it.
    if (!lengthGiven)
        for (const ClipCurve& curve : clip->curves) clip->length = std::max(clip->length, curve.keys.back().time);
    // Reached when no length was given and there are no curves, or their keys all sit at time 0.
    // Looping divides by the length, so it has to be positive.
    if (clip->length <= 0.0f) {
        ctx.Fail("a clip needs a \"length\" or a key after time 0");
        return nullptr;
    }
    return clip;
}

}  // namespace engine
