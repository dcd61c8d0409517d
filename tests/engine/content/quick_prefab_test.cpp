// The quick plan reader against the check of the document: for what it takes, the same plan and
// the same error lines from the field pass; nothing for any file whose document the check would
// report on before the field pass, or read otherwise (a key given twice), so that the check of the
// document says what it always said.
#include "engine/content/quick_prefab.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/file_text.h"
#include "tests/support/plan_listing.h"
#include "tests/support/temp_content.h"

namespace engine::testing {
namespace {

using Kind = JsonPrefab::Kind;

// One text to read. The name becomes part of the test's name, so only letters and digits will do;
// kind decides whether the text is taken as a single object or as a scene with an "objects" array.
struct PlanCase {
    std::string name;
    Kind kind;
    std::string text;
};

// Makes GoogleTest print the name instead of the text, which for the generated cases runs to
// thousands of elements.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

// One object with `count` children, or with `count` components.
std::string Many(int count, const std::string& key, const std::string& element) {
    // The comma precedes each element but the first, so a count of 2 gives [X,X]. The root is not
    // in the count: 9999 children make 10000 objects, the largest file taken, and 10000 children
    // make one too many.
    std::string json = R"({"name": "Root", ")" + key + R"(": [)";
    for (int i = 0; i < count; ++i) json += (i ? "," : "") + element;
    return json + "]}";
}

// The fields are pasted after the type and a comma, so they must not be empty or end in a comma.
// The child named Arm gives references such as "target": "Arm" something to point to.
std::string Probe(const std::string& fields) {
    return R"({"name": "Root", "components": [{"type": "ContentProbe", )" + fields +
           R"(}], "children": [{"name": "Arm", "components": [{"type": "ContentTarget"}]}]})";
}

// Texts the quick reader must accept, each compared with the plan made by way of the document.
class QuickPlanTaken : public ::testing::TestWithParam<PlanCase> {
protected:
    Engine engine{ContentConfig(FixtureContentDir())};
};

TEST_P(QuickPlanTaken, ReadsThePlanTheCheckMakesOfTheDocument) {
    const PlanCase& c = GetParam();
    // Three outcomes: no value when the quick reader declined the text, an empty string when both
    // ways agree, otherwise a description of the difference, which the failing EXPECT_EQ prints.
    const std::optional<std::string> difference = support::QuickPlanDifference(engine.resources(), c.text, c.kind);
    ASSERT_TRUE(difference) << "not taken";
    EXPECT_EQ(*difference, "");
}

// Several cases sit exactly on a limit whose other side is in the declined table: layer 31 against
// 32, NestedChildren(31) against 32, 9999 children against 10000. Move a limit and both tables
// have to follow. Wrong field values, such as a speed of "fast", belong here and not there,
// because the field pass reports them in either way of reading.
INSTANTIATE_TEST_SUITE_P(
    Content, QuickPlanTaken,
    ::testing::Values(
        PlanCase{"KeysInAnyOrder", Kind::Template,
                 R"({"children": [{"components": [{"type": "ContentTarget"}], "name": "B"}], "layer": 31,
                     "components": [{"target": "B", "type": "ContentProbe", "speed": 1.5}],
                     "name": "A", "active": false, "tag": "Player", "scale": [2, 2, 2]})"},
        PlanCase{
            "NumbersOfEveryForm", Kind::Template,
            R"({"name": "R", "layer": -0, "position": [-0, 1e0, -2.5], "rotation": [0.1234567890123456789, 90, -45E-1],
                     "components": [{"type": "ContentProbe", "count": -7, "speed": 1E2, "precise": 0.1}]})"},
        PlanCase{"FieldsInTheOrderOfTheirKeys", Kind::Template,
                 Probe(R"("label": "x", "enabled": false, "count": 2, "flag": true, "counts": [3, 2, 1])")},
        PlanCase{"TypeNamedWithComponent", Kind::Template,
                 R"({"name": "R", "components": [{"speed": 1, "component": "ContentProbe"}]})"},
        PlanCase{"FieldProblemsLeftToTheFieldPass", Kind::Template,
                 Probe(R"("buddy": "Nowhere", "speed": "fast", "target": "Arm", "material": "Materials/Nope")")},
        PlanCase{"EscapesInValues", Kind::Template,
                 R"({"name": "A\"B\/C", "tag": "\t", "components": [{"type": "ContentProbe", "label": "\\n\n"}]})"},
        PlanCase{"Spaces", Kind::Template,
                 " \n\t{ \"name\" : \"R\" ,\r\n \"children\" : [ ] , \"components\" : [ ] } \n"},
        PlanCase{"AtTheDepthLimit", Kind::Template, NestedChildren(31)},
        PlanCase{"AtTheObjectLimit", Kind::Template, Many(9999, "children", R"({"name": "C"})")},
        PlanCase{"SceneRootsByIndex", Kind::Scene,
                 R"({"objects": [{"name": "A", "components": [{"type": "ContentLifecycle", "partner": "B/C"}]},
                     {"name": "B", "children": [{"name": "C", "components": [{"type": "ContentLifecycle"}]}]}]})"},
        PlanCase{"EmptyScene", Kind::Scene, R"({"objects": []})"}),
    [](const auto& info) { return info.param.name; });

// Needs no engine in the fixture: the reader is called directly and there is no second plan to
// compare with.
class QuickPlanDeclined : public ::testing::TestWithParam<PlanCase> {};

// Only the refusal is checked. What is then reported about the file is the business of the
// document check, so no message is expected here.
TEST_P(QuickPlanDeclined, LeavesTheFileToTheCheckOfItsDocument) {
    EXPECT_FALSE(QuickReadPrefabPlan(GetParam().text, GetParam().kind));
}

// A text is listed here either because the document check would complain about it, or because the
// quick reader leaves valid JSON to it, as with UnicodeEscape and ByteAbove127. The misspelled
// "postion" and "sped" must stay so: spelled correctly, they are a known key and a known field.
// Layers 1.0 and 1e1 are whole in value but not written as integers, and 1e39 fits a double but
// exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Content, QuickPlanDeclined,
    ::testing::Values(
        PlanCase{"NotJson", Kind::Template, R"({"name": })"},
        PlanCase{"TextAfterTheDocument", Kind::Template, R"({"name": "A"} {})"},
        PlanCase{"UnicodeEscape", Kind::Template, R"({"name": "\u00e9"})"},
        PlanCase{"ByteAbove127", Kind::Template, "{\"name\": \"\xc3\xa9\"}"},
        PlanCase{"NotAnObject", Kind::Template, "[1, 2]"}, PlanCase{"NoName", Kind::Template, R"({"tag": "Player"})"},
        PlanCase{"EmptyObject", Kind::Template, "{}"},
        PlanCase{"RepeatedObjectKey", Kind::Template, R"({"name": "First", "name": "Last"})"},
        PlanCase{"UnknownObjectKey", Kind::Template, R"({"name": "A", "postion": [0, 0, 0]})"},
        PlanCase{"NameNotAString", Kind::Template, R"({"name": 3})"},
        PlanCase{"TagNotAString", Kind::Template, R"({"name": "A", "tag": null})"},
        PlanCase{"LayerPastTheLast", Kind::Template, R"({"name": "A", "layer": 32})"},
        PlanCase{"NegativeLayer", Kind::Template, R"({"name": "A", "layer": -1})"},
        PlanCase{"LayerWithAFraction", Kind::Template, R"({"name": "A", "layer": 1.0})"},
        PlanCase{"LayerWithAnExponent", Kind::Template, R"({"name": "A", "layer": 1e1})"},
        PlanCase{"ActiveNotABool", Kind::Template, R"({"name": "A", "active": 1})"},
        PlanCase{"PositionOfTwo", Kind::Template, R"({"name": "A", "position": [1, 2]})"},
        PlanCase{"ScaleOfFour", Kind::Template, R"({"name": "A", "scale": [1, 2, 3, 4]})"},
        PlanCase{"RotationTooLargeForAFloat", Kind::Template, R"({"name": "A", "rotation": [0, 1e39, 0]})"},
        PlanCase{"ComponentsNotAnArray", Kind::Template, R"({"name": "A", "components": {}})"},
        PlanCase{"ComponentNotAnObject", Kind::Template, R"({"name": "A", "components": [3]})"},
        PlanCase{"ComponentWithoutType", Kind::Template, R"({"name": "A", "components": [{"speed": 1}]})"},
        PlanCase{"TypeNotAString", Kind::Template, R"({"name": "A", "components": [{"type": 1}]})"},
        PlanCase{"UnknownType", Kind::Template, R"({"name": "A", "components": [{"type": "Rigidbdy"}]})"},
        PlanCase{"TypeThatCannotBeMade", Kind::Template,
                 R"({"name": "A", "components": [{"type": "ContentAbstract"}]})"},
        PlanCase{"UnknownField", Kind::Template, Probe(R"("sped": 1)")},
        PlanCase{"RepeatedField", Kind::Template, Probe(R"("speed": 1, "speed": 2)")},
        PlanCase{"EnabledNotABool", Kind::Template, Probe(R"("enabled": "no")")},
        PlanCase{"ChildrenNotAnArray", Kind::Template, R"({"name": "A", "children": {"name": "B"}})"},
        PlanCase{"ChildNotAnObject", Kind::Template, R"({"name": "A", "children": [{"name": "B"}, 7]})"},
        PlanCase{"NestedBeyondTheLimit", Kind::Template, NestedChildren(32)},
        PlanCase{"MoreObjectsThanAFileMayHold", Kind::Template, Many(10000, "children", R"({"name": "C"})")},
        PlanCase{"MoreComponentsThanAFileMayHold", Kind::Template,
                 Many(40001, "components", R"({"type": "ContentTarget"})")},
        PlanCase{"SceneWithAnotherKey", Kind::Scene, R"({"objects": [], "extra": 1})"},
        PlanCase{"SceneWithObjectsTwice", Kind::Scene, R"({"objects": [], "objects": []})"},
        PlanCase{"SceneWithoutObjects", Kind::Scene, "{}"},
        PlanCase{"SceneObjectsNotAnArray", Kind::Scene, R"({"objects": {}})"},
        PlanCase{"SceneRootNotAnObject", Kind::Scene, R"({"objects": [1]})"},
        PlanCase{"TemplateReadAsAScene", Kind::Scene, R"({"name": "A"})"}),
    [](const auto& info) { return info.param.name; });

// Repeats the comparison on whole files from the fixture folder, which mix features that the small
// cases test one by one.
TEST(QuickPlan, ReadsTheFixtureFilesAsTheCheckReadsTheirDocuments) {
    Engine engine(ContentConfig(FixtureContentDir()));
    for (const char* file : {"Chain.json", "Coin.json", "Kinds.json", "Scenes/Lifecycle.json"}) {
        SCOPED_TRACE(file);
        // The folder decides the kind: Scenes/Lifecycle.json is read as a scene, the other three
        // as templates.
        const Kind kind = std::string_view(file).starts_with("Scenes/") ? Kind::Scene : Kind::Template;
        const std::optional<std::string> difference =
            support::QuickPlanDifference(engine.resources(), support::ReadFileText(FixtureContentDir() / file), kind);
        // Without a value there is nothing to dereference below, so a declined file has to end the
        // test here.
        ASSERT_TRUE(difference) << "not taken";
        EXPECT_EQ(*difference, "");
    }
}

// The document keeps the last of a repeated key, and so does the loaded template.
TEST(QuickPlan, AFileWithARepeatedKeyLoadsAsItsDocumentReadsIt) {
    // Declared before the engine and therefore destroyed after it, so the folder is there for as
    // long as the engine may read from it.
    support::TempContent content;
    // Repeats a key at both levels, the object's name and the component's count. The quick reader
    // declines each of these (RepeatedObjectKey, RepeatedField), so the load has to go through the
    // document.
    content.WriteFile("Twice.json", R"({"name": "First", "components": [{"type": "ContentProbe", "count": 1,
        "count": 2}], "name": "Last"})");
    Engine engine(ContentConfig(content.dir()));
    LogCapture log;
    const std::shared_ptr<const Prefab> prefab = engine.resources().LoadPrefab("Twice");
    // On failure the captured log lines are printed, since they should say why the template did
    // not load.
    ASSERT_TRUE(prefab) << ::testing::PrintToString(log.Texts());
    // The values are checked on a live object, past the plan and the field pass, and so as a game
    // would see them.
    const Ref<GameObject> root = engine.Instantiate(*prefab, Vector3{0.0f}, Identity());
    EXPECT_EQ(root->name(), "Last");
    // The last count given is 2; a reader that kept the first would give 1 here, and "First" in
    // the check above.
    EXPECT_EQ(root->GetComponent<ContentProbe>()->count, 2);
}

}  // namespace
}  // namespace engine::testing
