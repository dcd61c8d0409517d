/*
 * Tests how curves are sampled between keys, how a clip turns play time into its own time, and how
 * clips load from JSON. The sampling tests build curves in memory; the content tests write a file
 * into a temp content folder, start an Engine on it and load through its resources. Failure cases
 * compare the whole captured log, so an extra, missing, reordered or reworded line fails them.
 */
#include "engine/anim/animation_clip.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/temp_content.h"

namespace engine {
namespace {

// The bone and property are only filler here, as the sampling tests depend on the interpolation
// and the keys alone.
ClipCurve Curve(ClipInterpolation interpolation, std::vector<ClipKey> keys) {
    ClipCurve curve;
    curve.bone = "Arm";
    curve.property = ClipProperty::Rotation;
    curve.interpolation = interpolation;
    curve.keys = std::move(keys);
    return curve;
}

// The name becomes part of the test's name, so it must be unique in the suite and free of spaces
// and punctuation.
struct SampleCase {
    const char* name;
    ClipInterpolation interpolation;
    float time;
    float expectedX;
};

class ClipCurveSample : public ::testing::TestWithParam<SampleCase> {};

// Keys: x = 0 at 1 s, 10 at 2 s, 40 at 4 s.
TEST_P(ClipCurveSample, ReadsBetweenAndBeyondItsKeys) {
    const SampleCase& c = GetParam();
    // The spans differ in length and slope, so using the wrong one shows. At 3 s the second span
    // is half done: 10 + 0.5 * 30 = 25, whereas carrying on the first span's slope would give 20.
    const ClipCurve curve = Curve(c.interpolation, {{1.0f, {0, 0, 0}}, {2.0f, {10, 1, 0}}, {4.0f, {40, 4, 0}}});
    EXPECT_NEAR(curve.Sample(c.time).x, c.expectedX, 1e-4f);
}

// Outside the keys the end values hold: 0 s reads 0, where extending the first span would give
// -10, and 9 s reads 40. For the smooth curve, 2.5 s is a quarter of the second span, so x is 10 +
// 0.15625 * 30 = 14.6875.
INSTANTIATE_TEST_SUITE_P(Clip, ClipCurveSample,
                         ::testing::Values(SampleCase{"LinearBeforeTheFirstKey", ClipInterpolation::Linear, 0.0f, 0.0f},
                                           SampleCase{"LinearOnAKey", ClipInterpolation::Linear, 2.0f, 10.0f},
                                           SampleCase{"LinearQuarterWay", ClipInterpolation::Linear, 1.25f, 2.5f},
                                           SampleCase{"LinearSecondSpan", ClipInterpolation::Linear, 3.0f, 25.0f},
                                           SampleCase{"LinearAfterTheLastKey", ClipInterpolation::Linear, 9.0f, 40.0f},
                                           // Smooth: 3t^2 - 2t^3, so a quarter of the way reads 0.15625.
                                           SampleCase{"SmoothQuarterWay", ClipInterpolation::Smooth, 1.25f, 1.5625f},
                                           SampleCase{"SmoothHalfWay", ClipInterpolation::Smooth, 1.5f, 5.0f},
                                           SampleCase{"SmoothSecondSpanQuarter", ClipInterpolation::Smooth, 2.5f,
                                                      14.6875f},
                                           SampleCase{"SmoothOnAKey", ClipInterpolation::Smooth, 4.0f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The key found last time is only where the search starts: forward by a frame, across several
// keys, back to the start as a loop wraps, and out of a stale place, the value is the one a
// fresh search gives.
TEST(Clip, SamplingFromTheLastKeyFoundReadsAsAFreshSearch) {
    // x goes up and down from key to key, so a value read from a neighbouring span would rarely
    // match by chance.
    const ClipCurve curve =
        Curve(ClipInterpolation::Smooth,
              {{0.0f, {0, 0, 0}}, {0.5f, {10, 1, 0}}, {1.0f, {-5, 2, 0}}, {1.5f, {20, 3, 0}}, {2.0f, {0, 4, 0}}});
    // The index is passed back in on each pass, so every sample starts from where the previous one
    // ended.
    std::size_t key = 0;
    // The times stay within a span, skip ahead from 0.6 to 1.7, jump back to 0.05 and land exactly
    // on keys. The comparison is exact, so both overloads have to arrive at the same bits of
    // arithmetic, not merely close values.
    for (float t : {0.1f, 0.2f, 0.6f, 1.7f, 1.99f, 0.05f, 0.5f, 1.0f, 2.0f, 0.0f, 1.25f})
        EXPECT_EQ(curve.Sample(t, key), curve.Sample(t)) << t;
    // 42 lies far beyond the five keys, so the index can't be used before it is checked. At 0.75 s
    // the span runs from key 1 at 0.5 s to key 2 at 1 s, and the index is left at the key that
    // starts it.
    key = 42;
    EXPECT_EQ(curve.Sample(0.75f, key), curve.Sample(0.75f));
    EXPECT_EQ(key, 1u);
}

TEST(Clip, ASingleKeyHoldsItsValueAtEveryTime) {
    // With one key there is no span to blend over, so times before, on and after it must all give
    // its value unchanged.
    const ClipCurve curve = Curve(ClipInterpolation::Smooth, {{0.5f, {3, 4, 5}}});
    for (float t : {0.0f, 0.5f, 7.0f}) EXPECT_EQ(curve.Sample(t), (Vector3{3, 4, 5})) << t;
}

TEST(Clip, ALoopWrapsItsTimeAndNeverEnds) {
    AnimationClip clip;
    clip.length = 1.5f;
    clip.loop = true;
    // The end of the loop counts as its start, so 1.5 reads 0. For 3.75, two whole rounds of 1.5
    // drop out and 0.75 remains.
    EXPECT_FLOAT_EQ(clip.LocalTime(0.5), 0.5f);
    EXPECT_NEAR(clip.LocalTime(1.5), 0.0f, 1e-5f);
    EXPECT_NEAR(clip.LocalTime(3.75), 0.75f, 1e-5f);
    // Sixty frames of 1/40 s add up to the length in floats without falling short of a wrap.
    float elapsed = 0.0f;
    // Each addition rounds, so the sum may land beside 1.5 instead of on it. A sum slightly short
    // that did not wrap would read about 1.5 and show the last pose instead of the first, which
    // the check against 0 catches.
    for (int i = 0; i < 60; ++i) elapsed += 1.0f / 40.0f;
    EXPECT_NEAR(clip.LocalTime(elapsed), 0.0f, 1e-4f);
    EXPECT_FALSE(clip.HasEnded(100.0));
}

TEST(Clip, OncePlayedItHoldsItsLastPoseAndEndsAtItsLength) {
    // loop is left unset, so this test also relies on clips playing once by default.
    AnimationClip clip;
    clip.length = 1.5f;
    EXPECT_FLOAT_EQ(clip.LocalTime(1.0), 1.0f);
    // Past the end the time is held at the length, so 4 s reads 1.5 s. The end itself is
    // inclusive: 1.49 has not ended, 1.5 has.
    EXPECT_FLOAT_EQ(clip.LocalTime(4.0), 1.5f);
    EXPECT_FALSE(clip.HasEnded(1.49));
    EXPECT_TRUE(clip.HasEnded(1.5));
    EXPECT_TRUE(clip.HasEnded(2.0));
}

using support::TempContent;
using testing::ContentConfig;

TEST(ClipContent, LoadsOnceAndTakesItsLengthFromTheLastKeyWhenNotGiven) {
    TempContent content;
    // No length is given, so it comes from the latest key of any curve, here 0.8 s in the first
    // one. The second curve leaves out its interpolation and has an empty bone name, and both are
    // accepted.
    content.WriteFile("Animations/Wave.json",
                      R"({"loop": true, "curves": [
                        {"bone": "Arm", "property": "rotation", "interpolation": "smooth",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 0, 90]}]},
                        {"bone": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
    Engine engine(ContentConfig(content.dir()));
    const auto clip = engine.resources().LoadAnimationClip("Animations/Wave");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Wave");
    EXPECT_TRUE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length, 0.8f);
    ASSERT_EQ(clip->curves.size(), 2u);
    EXPECT_EQ(clip->curves[0].interpolation, ClipInterpolation::Smooth);
    EXPECT_EQ(clip->curves[1].property, ClipProperty::Scale);
    EXPECT_EQ(clip->curves[1].bone, "");
    // Comparing the pointers proves that the second load returns the very same clip and doesn't
    // parse the file into a new one.
    EXPECT_EQ(engine.resources().LoadAnimationClip("Animations/Wave"), clip);
}

// errors holds only the lines about single values, in the order they are logged; the test adds the
// closing summary itself.
struct BrokenClip {
    const char* name;
    const char* bytes;
    std::vector<std::string> errors;
};

class BrokenClipFile : public ::testing::TestWithParam<BrokenClip> {};

TEST_P(BrokenClipFile, FailsWithLinesNamingTheFileAndTheValue) {
    const BrokenClip& c = GetParam();
    TempContent content;
    content.WriteFile("Animations/Bad.json", c.bytes);
    Engine engine(ContentConfig(content.dir()));
    // The capture starts after the engine does, so only lines from the load are compared.
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadAnimationClip("Animations/Bad"));
    std::vector<std::string> expected = c.errors;
    // The summary counts the lines before it, "1 error" or "2 errors", so a case with two faults
    // also shows that the loader carries on after the first.
    expected.push_back("Cannot load animation clip \"Animations/Bad\": " + std::to_string(c.errors.size()) +
                       (c.errors.size() == 1 ? " error" : " errors") + " in content/Animations/Bad.json");
    EXPECT_EQ(log.Texts(), expected);
}

// A plain character pointer can't be joined to a literal with +, so each case wraps it in
// std::string first.
const char* const kFile = "content/Animations/Bad.json: ";

// Each case keeps the rest of its clip valid, so that no other line is logged. That is why the
// case with an empty key list gives a length: without one, the missing length could be reported
// too. An empty list of curves is no error in itself, and two keys at the same time, 0.5 and 0.5,
// count as out of order, with the blame on the second.
INSTANTIATE_TEST_SUITE_P(
    ClipContent, BrokenClipFile,
    ::testing::Values(
        BrokenClip{"NotAnObject",
                   "[]",
                   {std::string(kFile) + "expected an object {\"length\": ..., \"loop\": ..., \"curves\": [...]}"}},
        BrokenClip{"NoCurves", R"({"length": 1})", {std::string(kFile) + "missing \"curves\""}},
        BrokenClip{
            "UnknownKey", R"({"curves": [], "length": 1, "speed": 2})", {std::string(kFile) + "/speed: unknown key"}},
        BrokenClip{"ZeroLength",
                   R"({"curves": [], "length": 0})",
                   {std::string(kFile) + "/length: expected a length above 0"}},
        BrokenClip{"NoTimeAfterZero",
                   R"({"curves": [{"bone": "A", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
                   {std::string(kFile) + "a clip needs a \"length\" or a key after time 0"}},
        BrokenClip{
            "UnknownProperty",
            R"({"length": 1, "curves": [{"bone": "A", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
            {std::string(kFile) + "/curves/0/property: expected one of \"position\", \"rotation\", \"scale\""}},
        BrokenClip{"UnknownInterpolation",
                   R"({"length": 1, "curves": [{"bone": "A", "property": "scale", "interpolation": "cubic",
                                                "keys": [{"time": 0, "value": [1, 1, 1]}]}]})",
                   {std::string(kFile) + "/curves/0/interpolation: expected one of \"linear\", \"smooth\""}},
        BrokenClip{"KeysOutOfOrder",
                   R"({"curves": [{"bone": "A", "property": "position",
                                   "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]}]}]})",
                   {std::string(kFile) + "/curves/0/keys/1: expected a time after the previous key's"}},
        BrokenClip{"KeyWithoutValueAndShortVector",
                   R"({"curves": [{"bone": "A", "property": "position",
                                   "keys": [{"time": 0}, {"time": 1, "value": [1, 0]}]}]})",
                   {std::string(kFile) + "/curves/0/keys/0: missing \"value\"",
                    std::string(kFile) + "/curves/0/keys/1/value: expected an array of 3 numbers"}},
        BrokenClip{"NoKeys",
                   R"({"length": 1, "curves": [{"bone": "A", "property": "position", "keys": []}]})",
                   {std::string(kFile) + "/curves/0/keys: expected an array of at least one key"}},
        BrokenClip{"CurveWithoutBone",
                   R"({"length": 1, "curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
                   {std::string(kFile) + "/curves/0: missing \"bone\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The content folder is empty. A path with ".." is refused for its form, with a different message
// from that for a file that isn't there.
TEST(ClipContent, AMissingOrMisnamedFileIsReported) {
    TempContent content;
    Engine engine(ContentConfig(content.dir()));
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadAnimationClip("Animations/None"));
    EXPECT_FALSE(engine.resources().LoadAnimationClip("../Animations/None"));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Cannot load animation clip \"Animations/None\": no file content/Animations/None.json",
                               "Cannot load animation clip \"../Animations/None\": not a resource path"}));
}

}  // namespace
}  // namespace engine
