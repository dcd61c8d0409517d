/*
 * Parses a clip's JSON in one forward pass, straight into the clip, building no document tree.
 * ReadClip drives ReadObject, which matches each key against a fixed table and calls back with its
 * index; the readers for curves and keys nest inside it the same way. Input outside the narrow
 * form throws NotTaken from whatever depth it is met at, and QuickReadAnimationClip turns that
 * into false and an emptied clip. Each enum must keep the order of its name table, since the index
 * serves as both enum value and bit number.
 */
#include "engine/anim/quick_clip.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/content/quick_values.h"

namespace engine {
namespace {

bool ReadBool(JsonCursor& cursor) {
    // One character picks the word to expect, so a value that does not start with t is held to
    // "false".
    if (cursor.Peek() == 't') {
        cursor.ExpectWord("true");
        return true;
    }
    cursor.ExpectWord("false");
    return false;
}

// Steps over the string `name` when it comes next, written without escapes.
bool TakeString(JsonCursor& cursor, std::string_view name) {
    // Matching runs on a copy and the cursor moves only after the closing quote, so ReadChoice can
    // try the next name from the same place, and "loops" does not pass for "loop".
    JsonCursor at = cursor;
    if (!at.Take('"')) return false;
    for (char c : name)
        if (!at.Take(c)) return false;
    if (!at.Take('"')) return false;
    cursor = at;
    return true;
}

// The index of the string among `names`, matched in the text with no string made. Any other
// string, or one of them written with escapes, is not taken.
template <std::size_t N>
int ReadChoice(JsonCursor& cursor, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (TakeString(cursor, names[i])) return static_cast<int>(i);
    throw NotTaken{};
}

// {"key": value, ...} with keys from `names`, each at most once: `read` gets the key's index
// with the cursor at its value. Returns the keys given, a bit for each.
template <std::size_t N, class Read>
unsigned ReadObject(JsonCursor& cursor, const std::array<std::string_view, N>& names, Read read) {
    unsigned given = 0;
    cursor.Expect('{');
    // The body runs before the first test for a comma, so an empty object is not taken, nor is a
    // comma with no key after it.
    do {
        cursor.SkipSpace();
        const int key = ReadChoice(cursor, names);
        // A second "time" in a key finds bit 0 already set and is refused, so no value is silently
        // overwritten.
        if (given & (1u << key)) throw NotTaken{};
        given |= 1u << key;
        cursor.SkipSpace();
        cursor.Expect(':');
        cursor.SkipSpace();
        read(key);
        cursor.SkipSpace();
    } while (cursor.Take(','));
    cursor.Expect('}');
    return given;
}

void Require(unsigned given, unsigned required) {
    if ((given & required) != required) throw NotTaken{};
}

enum KeyField { kTime, kValue };
constexpr std::array<std::string_view, 2> kKeyFields{"time", "value"};

ClipKey ReadKey(JsonCursor& cursor) {
    ClipKey key;
    const unsigned given = ReadObject(cursor, kKeyFields, [&](int field) {
        if (field == kTime) {
            key.time = ReadFloat(cursor);
            if (key.time < 0.0f) throw NotTaken{};
        } else {
            key.value = ReadVector<3>(cursor);
        }
    });
    Require(given, 1u << kTime | 1u << kValue);
    return key;
}

enum CurveField { kBone, kProperty, kInterpolation, kKeys };
constexpr std::array<std::string_view, 4> kCurveFields{"bone", "property", "interpolation", "keys"};
constexpr std::array<std::string_view, 3> kProperties{"position", "rotation", "scale"};
constexpr std::array<std::string_view, 2> kInterpolations{"linear", "smooth"};

void ReadKeys(JsonCursor& cursor, std::vector<ClipKey>& keys) {
    ReadArray(cursor, [&] {
        const ClipKey key = ReadKey(cursor);
        // Times must strictly rise, so two keys at one time are refused as well.
        if (!keys.empty() && key.time <= keys.back().time) throw NotTaken{};
        keys.push_back(key);
    });
    // ReadClip calls keys.back() on each curve, which needs at least one key.
    if (keys.empty()) throw NotTaken{};
}

ClipCurve ReadCurve(JsonCursor& cursor) {
    ClipCurve curve;
    const unsigned given = ReadObject(cursor, kCurveFields, [&](int field) {
        switch (field) {
            case kBone: curve.bone = cursor.String(); break;
            // The table index is cast to the enum, so kProperties must follow ClipProperty's
            // order; kInterpolations has the same tie to its own enum.
            case kProperty: curve.property = static_cast<ClipProperty>(ReadChoice(cursor, kProperties)); break;
            case kInterpolation:
                curve.interpolation = static_cast<ClipInterpolation>(ReadChoice(cursor, kInterpolations));
                break;
            case kKeys: ReadKeys(cursor, curve.keys); break;
        }
    });
    // Interpolation is left out of the mask 1 + 2 + 8 = 11, so a curve without it keeps
    // ClipCurve's default.
    Require(given, 1u << kBone | 1u << kProperty | 1u << kKeys);
    return curve;
}

enum ClipField { kLength, kLoop, kCurves };
constexpr std::array<std::string_view, 3> kClipFields{"length", "loop", "curves"};

void ReadClip(JsonCursor& cursor, AnimationClip& clip) {
    cursor.SkipSpace();
    const unsigned given = ReadObject(cursor, kClipFields, [&](int field) {
        switch (field) {
            case kLength:
                clip.length = ReadFloat(cursor);
                if (clip.length <= 0.0f) throw NotTaken{};
                break;
            case kLoop: clip.loop = ReadBool(cursor); break;
            case kCurves: ReadArray(cursor, [&] { clip.curves.push_back(ReadCurve(cursor)); }); break;
        }
    });
    cursor.SkipSpace();
    if (!cursor.AtEnd()) throw NotTaken{};
    Require(given, 1u << kCurves);
    if (given & (1u << kLength)) return;
    // Without a given length the clip lasts until its latest key: curves ending at 0.5 and 1.25
    // give 1.25. The maximum starts from the length the clip came in with, so callers should pass
    // a fresh one.
    for (const ClipCurve& curve : clip.curves) clip.length = std::max(clip.length, curve.keys.back().time);
    if (clip.length <= 0.0f) throw NotTaken{};
}

}  // namespace

bool QuickReadAnimationClip(std::string_view text, AnimationClip& clip) {
    JsonCursor cursor(text);
    try {
        ReadClip(cursor, clip);
        return true;
    } catch (const NotTaken&) {
        // The throw may come with the clip half filled, so the fields written above are put back
        // before the general reader gets it.
        clip.length = 0.0f;
        clip.loop = false;
        clip.curves.clear();
        return false;
    }
}

}  // namespace engine
