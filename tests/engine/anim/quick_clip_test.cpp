// The quick clip reader against the general one (the document read field by field): the same
// clip, bit for bit, for every shipped clip and for numbers and names of every kind; for anything
// else it takes nothing, and the clip loads as the general reader makes it or fails as it does.
#include "engine/anim/quick_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/content/json_reader.h"
#include "engine/content/load_context.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/clip_listing.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_content.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using support::ClipListing;
using testing::ContentConfig;

// Error lines carry this path. It has to equal the path under which the resources report
// "Animations/Bad", or the lines of the direct read and of the load would differ.
constexpr const char* kFile = "content/Animations/Bad.json";

// What the general reader makes of a text: its clip, or the lines of what is wrong, or the
// parser's problem when the text is no JSON.
struct GeneralRead {
    // Null when the text didn't parse or the reader refused the document.
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::string> errors;
    // When set, the document was never read, so clip is null and errors is empty.
    std::optional<JsonProblem> unparsed;
};

GeneralRead ReadTheGeneralWay(Resources& resources, const std::string& text) {
    GeneralRead read;
    // Filled by ParseJson on failure. This path returns before any log capture starts, so the
    // problem is handed back as data and not as a log line.
    JsonProblem problem;
    const std::optional<nlohmann::json> document = ParseJson(text, problem);
    if (!document) {
        read.unparsed = problem;
        return read;
    }
    // Catches the reader's error lines for this read alone; the capture ends with the function.
    LogCapture log;
    LoadContext ctx(resources, kFile);
    read.clip = ReadAnimationClip(*document, ctx);
    read.errors = log.Texts();
    return read;
}

class QuickClip : public ::testing::Test {
protected:
    // Reads the text both ways and compares the listings. The ASSERTs leave only this helper, so a
    // caller looping over files goes on with the next one.
    void ExpectSameAsGeneral(const std::string& text) {
        AnimationClip quick;
        ASSERT_TRUE(QuickReadAnimationClip(text, quick));
        const GeneralRead general = ReadTheGeneralWay(engine.resources(), text);
        ASSERT_TRUE(general.clip) << ::testing::PrintToString(general.errors);
        EXPECT_EQ(ClipListing(quick), ClipListing(*general.clip));
    }

    Engine engine{ContentConfig(testing::FixtureContentDir())};
};

TEST_F(QuickClip, ReadsEveryShippedClipAsTheGeneralReaderDoes) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GK_SOURCE_DIR) / "content/Animations")) {
        if (entry.path().extension() != ".json") continue;
        // Adds the file's path to failures inside the helper, which otherwise wouldn't tell which
        // clip differs.
        SCOPED_TRACE(entry.path().string());
        ExpectSameAsGeneral(support::ReadFileText(entry.path()));
        ++files;
    }
    // Without this, an empty folder would let the test pass with nothing compared.
    EXPECT_GT(files, 0) << "no shipped clips found";
}

struct TakenText {
    const char* name;
    const char* text;
    // Googletest finds this by argument lookup and prints the JSON itself in failures instead of
    // the struct's bytes.
    friend void PrintTo(const TakenText& t, std::ostream* out) { *out << t.text; }
};

const TakenText kTaken[] = {
    {"Numbers", R"({"curves": [{"bone": "A", "property": "position", "keys": [
        {"time": -0, "value": [-0, -0.0, 0.0]},
        {"time": 1e-45, "value": [16777217, 9007199254740993, -3.4e38]},
        {"time": 0.1, "value": [1E2, -7, 0.30000000000000004441]},
        {"time": 1.0000001, "value": [18014399583223809, -9223372036854775808, 1e-320]}]}]})"},
    {"NegativeZeroTime", R"({"length": 1, "curves": [
        {"bone": "A", "property": "scale", "keys": [{"time": -0.0, "value": [1, 1, 1]}]}]})"},
    {"KeysInAnyOrderAndEscapedNames", R"({"curves": [
        {"keys": [{"value": [1, 2, 3], "time": 0.5}], "interpolation": "smooth", "property": "rotation",
         "bone": "Pelvis\/Spine \"Upper\"\t\\"}], "loop": false, "length": 2.25})"},
    {"LengthFromTheLatestLastKey", R"({"loop": true, "curves": [
        {"bone": "", "property": "position", "interpolation": "linear",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.5, "value": [1, 0, 0]}]},
        {"bone": "B", "property": "rotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.75, "value": [0, 90, 0]}]}]})"},
    {"NoCurvesButALength", " \n\t{\"length\": 3, \"curves\": [ ]}\r\n"},
};

// Takes the engine and the comparison from the fixture and the text from the table.
class QuickClipTakes : public QuickClip, public ::testing::WithParamInterface<TakenText> {};

TEST_P(QuickClipTakes, AsTheGeneralReaderReadsIt) { ExpectSameAsGeneral(GetParam().text); }

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(QuickClip, QuickClipTakes, ::testing::ValuesIn(kTaken),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds a std::string, unlike the table of taken texts, because many of these texts are put
// together at run time by the helpers below.
struct RefusedText {
    const char* name;
    std::string text;
    friend void PrintTo(const RefusedText& t, std::ostream* out) { *out << t.text; }
};

// Has no shared engine: each case needs one whose content folder holds that case's file.
class QuickClipRefuses : public ::testing::TestWithParam<RefusedText> {};

// Refused, the clip is left as it was; loaded, the file is what the general reader makes of it.
TEST_P(QuickClipRefuses, AndTheClipLoadsAsTheGeneralReaderMakesIt) {
    const std::string& text = GetParam().text;
    AnimationClip clip;
    clip.name = "kept";
    EXPECT_FALSE(QuickReadAnimationClip(text, clip));
    // Only the name was set, so the rest must still have its defaults. Many cases begin with a
    // valid "length": 1, and a reader that stored it before meeting the fault would show up here.
    EXPECT_EQ(ClipListing(clip), "name \"kept\" length 0x0p+0 once\n");

    support::TempContent content;
    content.WriteFile("Animations/Bad.json", text);
    Engine engine(ContentConfig(content.dir()));
    // Done before the next capture starts, so that capture holds the lines of the load alone.
    const GeneralRead general = ReadTheGeneralWay(engine.resources(), text);
    LogCapture log;
    const std::shared_ptr<const AnimationClip> loaded = engine.resources().LoadAnimationClip("Animations/Bad");
    if (general.clip) {
        ASSERT_TRUE(loaded) << ::testing::PrintToString(log.Texts());
        // The direct read knows no resource name, while the loaded clip is named after the last
        // part of its path; without this line the listings would differ in the name.
        general.clip->name = "Bad";
        EXPECT_EQ(ClipListing(*loaded), ClipListing(*general.clip));
        EXPECT_TRUE(log.Texts().empty());
        return;
    }
    EXPECT_FALSE(loaded);
    std::vector<std::string> expected = general.errors;
    // A text that is no JSON gives one line in place of the reader's errors. The pointer and its
    // colon appear only when the problem has a place in the document.
    if (const std::optional<JsonProblem>& problem = general.unparsed)
        expected = {std::string(kFile) + ": " + (problem->pointer.empty() ? "" : problem->pointer + ": ") +
                    "invalid JSON: " + problem->message};
    // Taken before the closing line is added, so that line doesn't count itself. One error ends in
    // "1 error in content/Animations/Bad.json", two in "2 errors in" and the path.
    const std::size_t count = expected.size();
    expected.push_back("Cannot load animation clip \"Animations/Bad\": " + std::to_string(count) +
                       (count == 1 ? " error in " : " errors in ") + kFile);
    EXPECT_EQ(log.Texts(), expected);
}

// A clip of length 1 with one curve of the fields given.
std::string OneCurve(const std::string& fields) { return R"({"length": 1, "curves": [{)" + fields + "}]}"; }
// A whole "keys" member, for cases whose fault lies elsewhere in the curve. It is defined above
// the table because globals in one source file are initialised in order, and the table's texts
// copy it.
const std::string kOneKey = R"("keys": [{"time": 0, "value": [1, 1, 1]}])";
// The same with a curve of bone "A" and the keys given.
std::string Keys(const std::string& keys) {
    // Puts the keys into an otherwise valid curve, so the fault under test is the only one. An
    // empty argument gives an empty array.
    return OneCurve(R"("bone": "A", "property": "scale", "keys": [)" + keys + "]");
}
// A single element of "keys", not the member. Used twice in a row it gives the times 0 and 0,
// which don't rise.
const std::string kKey = R"({"time": 0, "value": [0, 0, 0]})";

// The test chooses its branch by what the general reader returns, not by the group here: "tru" is
// no JSON and takes the parser's branch. The two numbers that are too large differ in the same
// way. 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the text parses
// and the clip reader refuses it; 1e400 is beyond a double and fails in the parser.
// 18446744073709551615 is 2^64 - 1, past the largest signed 64-bit integer.
const RefusedText kRefused[] = {
    // Read the same by the general reader, but not in the plain form.
    {"UnicodeEscapeInABone", OneCurve(R"("bone": "Pelvis\u002FSpine", "property": "scale", )" + kOneKey)},
    {"BoneBeyondAscii", OneCurve(R"("bone": "Brücke", "property": "scale", )" + kOneKey)},
    {"EscapedKey", OneCurve(R"("bon\u0065": "A", "property": "scale", )" + kOneKey)},
    {"EscapedChoice", OneCurve(R"("bone": "A", "property": "sc\u0061le", )" + kOneKey)},
    {"AKeyTwice", R"({"length": 1, "length": 2, "curves": []})"},
    {"AnIntegerBeyondALong", R"({"curves": [{"bone": "A", "property": "scale",
                                 "keys": [{"time": 18446744073709551615, "value": [1, 1, 1]}]}]})"},
    {"AByteOrderMark", "\xef\xbb\xbf{\"length\": 1, \"curves\": []}"},
    // Faults the general reader names.
    {"NotAnObject", "[]"},
    {"EmptyObject", "{}"},
    {"UnknownKey", R"({"length": 1, "curves": [], "speed": 2})"},
    {"UnknownCurveKey", OneCurve(R"("bone": "A", "property": "scale", "weight": 1, )" + kOneKey)},
    {"UnknownKeyKey", Keys(R"({"time": 0, "value": [0, 0, 0], "ease": 1})")},
    {"NoCurves", R"({"length": 1})"},
    {"CurvesNotAnArray", R"({"length": 1, "curves": {}})"},
    {"ZeroLength", R"({"length": 0, "curves": []})"},
    {"NegativeLength", R"({"length": -1, "curves": []})"},
    {"NoLengthNorKeyAfterZero", R"({"curves": []})"},
    {"LoopNotABool", R"({"length": 1, "loop": 1, "curves": []})"},
    {"LoopMisspelt", R"({"length": 1, "loop": tru, "curves": []})"},
    {"CurveNotAnObject", R"({"length": 1, "curves": [[]]})"},
    {"NoBone", OneCurve(R"("property": "scale", )" + kOneKey)},
    {"NoProperty", OneCurve(R"("bone": "A", )" + kOneKey)},
    {"BoneNotAString", OneCurve(R"("bone": 7, "property": "scale", )" + kOneKey)},
    {"UnknownProperty", OneCurve(R"("bone": "A", "property": "colour", )" + kOneKey)},
    {"UnknownInterpolation", OneCurve(R"("bone": "A", "property": "scale", "interpolation": "cubic", )" + kOneKey)},
    {"NoKeys", Keys("")},
    {"KeysNotAnArray", OneCurve(R"("bone": "A", "property": "scale", "keys": {"time": 0, "value": [0, 0, 0]})")},
    {"KeyNotAnObject", Keys("0")},
    {"KeyWithoutTime", Keys(R"({"value": [0, 0, 0]})")},
    {"KeyWithoutValue", Keys(R"({"time": 0})")},
    {"NegativeTime", Keys(R"({"time": -0.5, "value": [0, 0, 0]})")},
    {"TimesNotRising", Keys(kKey + ", " + kKey)},
    {"TimesFalling", Keys(R"({"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]})")},
    {"ShortValue", Keys(R"({"time": 0, "value": [0, 0]})")},
    {"LongValue", Keys(R"({"time": 0, "value": [0, 0, 0, 0]})")},
    {"ValueNotANumber", Keys(R"({"time": 0, "value": ["0", 0, 0]})")},
    {"ValueBeyondAFloat", Keys(R"({"time": 0, "value": [1e39, 0, 0]})")},
    {"TimeNotANumber", Keys(R"({"time": null, "value": [0, 0, 0]})")},
    // Not JSON at all: the careful parser's problem.
    {"MoreAfterTheObject", R"({"length": 1, "curves": []} [])"},
    {"Torn", R"({"length": 1, "curves": [)"},
    {"LeadingZero", Keys(R"({"time": 01, "value": [0, 0, 0]})")},
    {"NumberBeyondADouble", Keys(R"({"time": 1e400, "value": [0, 0, 0]})")},
};

// A case added to the table runs without further changes, given a name not yet used there.
INSTANTIATE_TEST_SUITE_P(QuickClip, QuickClipRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
