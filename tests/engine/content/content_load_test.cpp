// Loading templates and scenes: the checks made before anything is built and their error lines,
// the cache, the creation order of a scene and where Instantiate puts a copy.

#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/mesh_file.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/temp_content.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds good and broken files to Resources and checks both what comes back and the exact log
// lines. BrokenTemplate runs a table of malformed files through LoadPrefab, each in a temporary
// content folder with a new engine; ContentLoad covers limits, links, the cache, template cycles,
// placement and scenes. A file that fails its checks yields no template or scene, its problems are
// logged with a closing count, and no objects are built. The order of creation is read from
// ContentLifecycle::log, a static list that the ContentLoad fixture clears before each test.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct BrokenCase {
    std::string name;
    std::string json;                 // content/Broken.json
    // In the order they are logged, without the closing count line, which the test adds itself.
    std::vector<std::string> errors;  // lines that must be logged, each in full
};

// gtest finds this by argument-dependent lookup and shows the name in failure output instead of a
// dump of the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

// Broken.json with one object "Root" (children "Arm" with a ContentTarget, and "Leg") whose
// components are `components`.
std::string WithComponents(const std::string& components) {
    return R"({"name": "Root", "components": [)" + components +
           R"(], "children": [{"name": "Arm", "components": [{"type": "ContentTarget"}]}, {"name": "Leg"}]})";
}

// The probe is the root's first and only component, so its fields lie under /components/0/, the
// prefix used in the table below.
std::string Probe(const std::string& fields) { return WithComponents(R"({"type": "ContentProbe", )" + fields + "}"); }

std::string At(const std::string& pointer, const std::string& message) {
    return "content/Broken.json: " + pointer + ": " + message;
}

// Each generation goes through the first child: ChildrenPointer(2) gives "/children/0/children/0".
std::string ChildrenPointer(int generations) {
    std::string pointer;
    for (int i = 0; i < generations; ++i) pointer += "/children/0";
    return pointer;
}

// A root with `count` children: a file of 1 + count objects.
std::string ManyChildren(int count) {
    std::string json = R"({"name": "Root", "children": [)";
    // The comma goes before every child but the first, since JSON allows no trailing comma:
    // ManyChildren(2) lists {"name": "C"},{"name": "C"}.
    for (int i = 0; i < count; ++i) json += std::string(i ? "," : "") + R"({"name": "C"})";
    return json + "]}";
}

// Case names must be unique and hold only letters, digits and underscores, because they become
// test names. A bad element of a list is reported at its index, as in counts/1, while a bad
// element of a vector is reported at the field itself, as in offset.
std::vector<BrokenCase> BrokenCases() {
    // Field names in a pointer are escaped by JSON Pointer rules, ~ as ~0 and / as ~1, so the
    // field a/b~c appears as a~1b~0c.
    const std::string probe = "/components/0/";
    // Depth counts objects and arrays alike: the root is level 1, its children array 2, the first
    // child 3, so generation n sits at level 2n + 1 and generation 32 at 65, the first beyond 64.
    // ManyChildren(10000) makes 10001 objects with the root, one over that limit. 1e400 does not
    // fit a double and already fails in the parser, while 1e39 parses but exceeds the largest
    // float, about 3.4e38, and fails as a field value.
    return {
        {"NotJson",
         "{\"name\": \"Root\",\n  \"tag\": }",
         {"content/Broken.json: /tag: invalid JSON: parse error at line 2, column 10: syntax error while parsing "
          "value - unexpected '}'; expected '[', '{', or a literal"}},
        {"NumberTooLargeForJson",
         R"({"name": "Root", "layer": 1e400})",
         {"content/Broken.json: /layer: invalid JSON: number overflow parsing '1e400'"}},
        {"NumberTooLargeForJsonDeepInside",
         Probe(R"("counts": [1, 2, -1e400])"),
         {"content/Broken.json: /components/0/counts/2: invalid JSON: number overflow parsing '-1e400'"}},
        {"ChildrenNestedBeyondTheLimit",
         NestedChildren(20000),
         {"content/Broken.json: " + ChildrenPointer(32) + ": invalid JSON: nested deeper than 64 levels"}},
        {"MoreObjectsThanAFileMayHold",
         ManyChildren(10000),
         {"content/Broken.json: more than 10000 objects in one file"}},
        {"NotAnObject", "[1, 2]", {"content/Broken.json: expected an object"}},
        {"NoName", R"({"tag": "Player"})", {"content/Broken.json: missing \"name\""}},
        {"UnknownObjectKey", R"({"name": "Root", "postion": [0, 0, 0]})", {At("/postion", "unknown key")}},
        {"ObjectValuesOfWrongTypes",
         R"({"name": "Root", "active": "yes", "scale": [1, 1]})",
         {At("/active", "expected true or false"), At("/scale", "expected an array of 3 numbers")}},
        {"LayerOutOfRange", R"({"name": "Root", "layer": 40})", {At("/layer", "expected a layer from 0 to 31")}},
        {"ChildNotAnObject",
         R"({"name": "Root", "children": [{"name": "A"}, 7]})",
         {At("/children/1", "expected an object")}},
        {"ComponentWithoutType", WithComponents(R"({"speed": 1})"), {At("/components/0", "missing \"type\"")}},
        {"UnknownComponentType",
         R"({"name": "Root", "children": [{"name": "A"}, {"name": "B", "components": [{"type": "Rigidbdy"}]}]})",
         {At("/children/1/components/0/type", "unknown component type \"Rigidbdy\"")}},
        {"ComponentThatCannotBeMade",
         WithComponents(R"({"type": "ContentAbstract"})"),
         {At("/components/0/type", "ContentAbstract cannot be added from content")}},
        {"UnknownField", Probe(R"("sped": 1)"), {At(probe + "sped", "ContentProbe has no field \"sped\"")}},
        {"FieldNameEscapedInThePointer",
         Probe(R"("a/b~c": 1)"),
         {At(probe + "a~1b~0c", "ContentProbe has no field \"a/b~c\"")}},
        {"NumberExpected",
         R"({"name": "Root", "children": [{"name": "A"}, {"name": "B"}, {"name": "C", "components": [
            {"type": "ContentProbe", "speed": "fast"}]}]})",
         {At("/children/2/components/0/speed", "expected a number")}},
        {"NumberTooLargeForAFloat",
         Probe(R"("speed": 1e39)"),
         {At(probe + "speed", "expected a number that fits a float")}},
        {"VectorElementTooLargeForAFloat",
         Probe(R"("offset": [0, -1e39, 0])"),
         {At(probe + "offset", "expected an array of 3 numbers")}},
        {"IntegerExpected", Probe(R"("count": 1.5)"), {At(probe + "count", "expected an integer")}},
        {"IntegerOutOfRange",
         Probe(R"("count": 3000000000)"),
         {At(probe + "count", "expected an integer from -2147483648 to 2147483647")}},
        {"BoolExpected", Probe(R"("flag": 1)"), {At(probe + "flag", "expected true or false")}},
        {"StringExpected", Probe(R"("label": 5)"), {At(probe + "label", "expected a string")}},
        {"VectorOfWrongLength", Probe(R"("offset": [1, 2])"), {At(probe + "offset", "expected an array of 3 numbers")}},
        {"VectorOfNonNumbers", Probe(R"("size": ["1", 2])"), {At(probe + "size", "expected an array of 2 numbers")}},
        {"BadHexColour",
         Probe(R"("tint": "#GG0000")"),
         {At(probe + "tint", "expected a colour: [r, g, b, a] or \"#RRGGBB[AA]\"")}},
        {"ColourOfFiveNumbers",
         Probe(R"("tint": [1, 1, 1, 1, 1])"),
         {At(probe + "tint", "expected a colour: [r, g, b, a] or \"#RRGGBB[AA]\"")}},
        {"UnknownEnumName",
         Probe(R"("mood": "Angry")"),
         {At(probe + "mood", "unknown value \"Angry\" (one of: Calm, Wild)")}},
        {"EnumAsNumber", Probe(R"("mood": 1)"), {At(probe + "mood", "expected one of: Calm, Wild")}},
        {"ArrayExpected", Probe(R"("counts": 3)"), {At(probe + "counts", "expected an array")}},
        {"BadListElement", Probe(R"("counts": [1, "two", 3])"), {At(probe + "counts/1", "expected an integer")}},
        {"DanglingObjectReference",
         Probe(R"("buddy": "Arm/Hand")"),
         {At(probe + "buddy", "no object \"Arm/Hand\" in this file")}},
        {"ReferenceThatIsNoPath", Probe(R"("anchor": 3)"), {At(probe + "anchor", "expected an object path")}},
        {"ReferencedObjectLacksTheComponent",
         Probe(R"("target": "Leg")"),
         {At(probe + "target", "no ContentTarget on \"Leg\"")}},
        {"DanglingReferenceInAList",
         Probe(R"("path": [".", "Arm", "Hand"])"),
         {At(probe + "path/2", "no object \"Hand\" in this file")}},
        {"MissingMaterial",
         Probe(R"("material": "Materials/Nope")"),
         {"Cannot load material \"Materials/Nope\": no file content/Materials/Nope.json",
          At(probe + "material", "missing material \"Materials/Nope\"")}},
        {"BrokenMaterial",
         Probe(R"("materials": ["Materials/Bad"])"),
         {"content/Materials/Bad.json: /color: expected a colour: [r, g, b, a] or \"#RRGGBB[AA]\"",
          "Cannot load material \"Materials/Bad\": 1 error in content/Materials/Bad.json",
          At(probe + "materials/0", "missing material \"Materials/Bad\"")}},
        {"MissingTemplate",
         Probe(R"("spawn": "Levels/Level999")"),
         {"Cannot load template \"Levels/Level999\": no file content/Levels/Level999.json",
          At(probe + "spawn", "missing template \"Levels/Level999\"")}},
        {"AssetPathOutsideTheContent",
         Probe(R"("clip": "../Sounds/Jump")"),
         {"Cannot load audio clip \"../Sounds/Jump\": not a resource path",
          At(probe + "clip", "missing audio clip \"../Sounds/Jump\"")}},
        {"AssetThatIsNoPath",
         Probe(R"("texture": true)"),
         {At(probe + "texture", "expected the resource path of a texture")}},
        {"BindingToUnknownMethod",
         Probe(R"("onHit": [{"target": "Arm", "component": "ContentTarget", "method": "Hop"}])"),
         {At(probe + "onHit/0/method", "ContentTarget has no method \"Hop\"")}},
        {"BindingToUnknownType",
         Probe(R"("onHit": [{"target": "Arm", "component": "Nope", "method": "Hit"}])"),
         {At(probe + "onHit/0/component", "unknown component type \"Nope\"")}},
        {"BindingArgumentForAMethodWithout",
         Probe(R"("onHit": [{"target": "Arm", "component": "ContentTarget", "method": "Hit", "argument": 2}])"),
         {At(probe + "onHit/0/argument", "ContentTarget.Hit takes no argument")}},
        {"BindingWithoutTheArgumentItsMethodNeeds",
         Probe(R"("onHit": [{"target": "Arm", "component": "ContentTarget", "method": "HitBy"}])"),
         {At(probe + "onHit/0", "ContentTarget.HitBy needs an int \"argument\"")}},
        {"BindingArgumentNotAnInteger",
         Probe(R"("onHit": [{"target": "Arm", "component": "ContentTarget", "method": "HitBy", "argument": "2"}])"),
         {At(probe + "onHit/0/argument", "expected an integer")}},
        {"BindingTargetWithoutTheComponent",
         Probe(R"("onHit": [{"target": "Leg", "component": "ContentTarget", "method": "Hit"}])"),
         {At(probe + "onHit/0/target", "no ContentTarget on \"Leg\"")}},
        {"BindingWithMissingAndUnknownKeys",
         Probe(R"("onHit": [{"target": "Arm", "methd": "Hit"}])"),
         {At(probe + "onHit/0/methd", "unknown key"), At(probe + "onHit/0", "missing \"component\""),
          At(probe + "onHit/0", "missing \"method\"")}},
        // The keys of one object come in name order.
        {"EveryProblemOfTheFileIsReported",
         Probe(R"("speed": "fast", "label": 1, "buddy": "Nowhere")"),
         {At(probe + "buddy", "no object \"Nowhere\" in this file"), At(probe + "label", "expected a string"),
          At(probe + "speed", "expected a number")}},
    };
}

class BrokenTemplate : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplate, FailsWithErrorsNamingTheFileAndTheField) {
    const BrokenCase& c = GetParam();
    support::TempContent content;
    content.WriteFile("Broken.json", c.json);
    // Present in every case but named only by BrokenMaterial, whose expected lines include the
    // error inside this second file.
    content.WriteFile("Materials/Bad.json", R"({"color": "red"})");
    Engine engine(ContentConfig(content.dir()));
    LogCapture log;

    EXPECT_EQ(engine.resources().LoadPrefab("Broken"), nullptr);

    // The lines about Broken.json itself are counted in the last one.
    const auto inFile = std::count_if(c.errors.begin(), c.errors.end(),
                                      [](const std::string& e) { return e.starts_with("content/Broken.json: "); });
    std::vector<std::string> expected = c.errors;
    // Lines about other files do not add to the count: BrokenMaterial lists three lines, one of
    // them about Broken.json, so its closing line says "1 error".
    expected.push_back("Cannot load template \"Broken\": " + std::to_string(inFile) +
                       (inFile == 1 ? " error" : " errors") + " in content/Broken.json");
    EXPECT_EQ(log.Texts(), expected);
    EXPECT_EQ(log.Count(LogLevel::Error), log.lines().size());
    EXPECT_THAT(engine.roots(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenTemplate, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return info.param.name; });

class ContentLoad : public ::testing::Test {
protected:
    // This is the static list of creation steps, not the LogCapture member of the same name below;
    // being static, it keeps the entries of earlier tests in the same process until cleared.
    void SetUp() override { ContentLifecycle::log.clear(); }
    Engine engine{ContentConfig(FixtureContentDir())};
    LogCapture log;
};

TEST_F(ContentLoad, NamesTheFileOfAMissingTemplate) {
    EXPECT_EQ(engine.resources().LoadPrefab("Levels/Level999"), nullptr);
    EXPECT_THAT(log.Texts(),
                ElementsAre("Cannot load template \"Levels/Level999\": no file content/Levels/Level999.json"));
}

TEST_F(ContentLoad, RefusesPathsThatLeaveTheContentFolder) {
    // Levels//Level1 and ./Coin would stay inside the folder, but the form of the path decides: an
    // empty segment, a dot segment, a leading slash and an empty path are turned down with this
    // message rather than with "no file".
    for (const char* path : {"../Coin", "/etc/passwd", "Levels//Level1", "./Coin", ""}) {
        log.Clear();
        EXPECT_EQ(engine.resources().LoadPrefab(path), nullptr) << path;
        EXPECT_THAT(log.Texts(),
                    ElementsAre("Cannot load template \"" + std::string(path) + "\": not a resource path"));
    }
}

TEST_F(ContentLoad, AFileAtTheLimitsStillLoads) {
    support::TempContent content;
    content.WriteFile("Deep.json", NestedChildren(31));
    // 9999 children and the root make 10000 objects, exactly the most one file may hold.
    content.WriteFile("Wide.json", ManyChildren(9999));
    // A second engine is needed because the fixture's reads the fixture folder; the fixture's log
    // captures this engine's lines too, so the capture is not tied to one engine.
    Engine own(ContentConfig(content.dir()));
    EXPECT_NE(own.resources().LoadPrefab("Deep"), nullptr);
    EXPECT_NE(own.resources().LoadPrefab("Wide"), nullptr);
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(ContentLoad, AFileLargerThanAnyContentIsNotRead) {
    support::TempContent content;
    // 9 << 20 is 9437184 bytes of tag, over the 8 MiB limit of 8388608. The JSON itself is well
    // formed, so the size is the ground for refusing it.
    content.WriteFile("Huge.json", R"({"name": "Huge", "tag": ")" + std::string(9u << 20, 'x') + "\"}");
    Engine own(ContentConfig(content.dir()));
    EXPECT_EQ(own.resources().LoadPrefab("Huge"), nullptr);
    EXPECT_THAT(log.Texts(),
                ElementsAre("Cannot load template \"Huge\": content/Huge.json cannot be read (larger than 8 MiB)"));
}

// A resource path cannot climb out of the content folder, and a symbolic link inside it cannot
// take it there either; one that stays inside is followed.
TEST_F(ContentLoad, ASymbolicLinkOutOfTheContentFolderIsRefused) {
    struct Case {
        // The word expected in the log line, which need not match the loader called: the sprite
        // case expects "texture".
        const char* kind;
        const char* file;  // the link, under the content folder
        std::string bytes;
        // Wraps loaders with different return types as one yes or no, so a single loop can run all
        // the kinds.
        std::function<bool(Resources&, const std::string&)> loads;
    };
    // The length is passed because the bytes contain zeros: built from the literal alone, the
    // string would end at the first one.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03", 24);
    const std::string wav(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44);
    const std::vector<Case> cases = {
        {"template", "Linked.json", R"({"name": "Linked"})",
         [](Resources& r, const std::string& path) { return r.LoadPrefab(path) != nullptr; }},
        {"material", "Materials/Linked.json", R"({"color": [1, 0, 0, 1]})",
         [](Resources& r, const std::string& path) { return r.LoadMaterial(path) != nullptr; }},
        {"texture", "Textures/Linked.png", png,
         [](Resources& r, const std::string& path) { return r.LoadTexture(path) != nullptr; }},
        {"audio clip", "Sounds/Linked.wav", wav,
         [](Resources& r, const std::string& path) { return r.LoadAudioClip(path) != nullptr; }},
        // A sprite's own picture is read as its texture.
        {"texture", "Sprites/Linked.png", png,
         [](Resources& r, const std::string& path) { return r.LoadSprite(path) != nullptr; }},
        {"mesh", "Meshes/Linked.mesh", EncodeMeshFile(Mesh{}),
         [](Resources& r, const std::string& path) { return r.LoadMesh(path) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        support::TempContent content;
        const std::filesystem::path link = content.dir() / c.file;
        // A resource path carries no extension: Textures/Linked.png is asked for as
        // Textures/Linked.
        const std::string path = std::filesystem::path(c.file).replace_extension().string();
        const std::filesystem::path outside = content.root() / "outside" / link.filename();
        std::filesystem::create_directories(outside.parent_path());
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so the bytes are written out before the engine reads them; binary mode keeps them
        // unchanged.
        std::ofstream(outside, std::ios::binary) << c.bytes;
        content.WriteFile(std::string("Real/") + c.file, c.bytes);
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_symlink(outside, link);
        // The second link has the same bytes behind it but points to Real/ inside the content
        // folder, so the two loads differ in where the link leads.
        const std::filesystem::path inner = content.dir() / "Inner" / c.file;
        std::filesystem::create_directories(inner.parent_path());
        std::filesystem::create_symlink(content.dir() / "Real" / c.file, inner);

        Engine own(ContentConfig(content.dir()));
        log.Clear();
        EXPECT_FALSE(c.loads(own.resources(), path));
        EXPECT_THAT(log.Texts(), ElementsAre("Cannot load " + std::string(c.kind) + " \"" + path + "\": content/" +
                                             c.file + " is a symbolic link that leads out of the content folder"));
        log.Clear();
        // Success here also shows that the refusal above was not due to the bytes.
        EXPECT_TRUE(c.loads(own.resources(), "Inner/" + path)) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(ContentLoad, ReturnsTheCachedTemplateForTheSamePath) {
    auto first = engine.resources().LoadPrefab("Coin");
    ASSERT_NE(first, nullptr);
    engine.Instantiate(*first, Vector3{0.0f}, Identity());
    EXPECT_EQ(engine.resources().LoadPrefab("Coin"), first);
    EXPECT_EQ(first->path(), "Coin");
    // Each engine has its own cache.
    Engine other(ContentConfig(FixtureContentDir()));
    EXPECT_NE(other.resources().LoadPrefab("Coin"), first);
}

TEST_F(ContentLoad, ReadsAFileOnceEvenAfterItChanges) {
    support::TempContent content;
    content.WriteFile("Thing.json", R"({"name": "Thing"})");
    Engine own(ContentConfig(content.dir()));
    auto prefab = own.resources().LoadPrefab("Thing");
    // Reading the file again would now fail, so getting the same pointer with no error logged
    // shows that the cached template was used.
    content.WriteFile("Thing.json", "not json");
    EXPECT_EQ(own.resources().LoadPrefab("Thing"), prefab);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ContentLoad, ATemplateMayNameItself) {
    // Chain has a probe whose spawn field names Chain. The reference has to resolve to the
    // template still being loaded, since starting another load for it would never end.
    auto chain = engine.resources().LoadPrefab("Chain");
    ASSERT_NE(chain, nullptr) << ::testing::PrintToString(log.Texts());
    Ref<GameObject> copy = engine.Instantiate(*chain, Vector3{0.0f}, Identity());
    EXPECT_EQ(copy->GetComponent<ContentProbe>()->spawn, chain);
}

TEST_F(ContentLoad, TemplatesThatNameEachOtherFailTogether) {
    support::TempContent content;
    // A has an error of its own, the text in speed, while B's only trouble is that it names A.
    // Loading A also checks B, and B must not stay cached as good once A has failed.
    content.WriteFile("A.json",
                      R"({"name": "A", "components": [{"type": "ContentProbe", "spawn": "B", "speed": "x"}]})");
    content.WriteFile("B.json", R"({"name": "B", "components": [{"type": "ContentProbe", "spawn": "A"}]})");
    Engine own(ContentConfig(content.dir()));
    EXPECT_EQ(own.resources().LoadPrefab("A"), nullptr);
    log.Clear();
    // B passed while A was being checked, but it names A.
    EXPECT_EQ(own.resources().LoadPrefab("B"), nullptr);
    // Loading B leads back to A, so A's two lines come first and its failure then becomes the
    // error at B's spawn. A's lines appear again although the log was cleared after its first
    // load, so a failed template is checked anew rather than remembered.
    EXPECT_THAT(log.Texts(), ElementsAre("content/A.json: /components/0/speed: expected a number",
                                         "Cannot load template \"A\": 1 error in content/A.json",
                                         "content/B.json: /components/0/spawn: missing template \"A\"",
                                         "Cannot load template \"B\": 1 error in content/B.json"));
}

TEST_F(ContentLoad, InstantiatePlacesTheRootInTheWorldUnderTheParent) {
    GameObject& parent = engine.CreateGameObject("Coins");
    // The parent is moved, turned and scaled so that world and local values differ and mixing them
    // up would show.
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent.transform().SetLocalScale(Vector3{2.0f});
    auto coin = engine.resources().LoadPrefab("Coin");
    ASSERT_NE(coin, nullptr);

    const Quaternion rotation = Euler({0.0f, 30.0f, 0.0f});
    // Position and rotation are given in world space; under a parent turned by 90 degrees, a world
    // yaw of 30 becomes a local yaw of -60.
    Ref<GameObject> copy = engine.Instantiate(*coin, {1.0f, 2.0f, 3.0f}, rotation, &parent.transform());

    ASSERT_TRUE(copy);
    Transform& root = copy->transform();
    EXPECT_EQ(root.parent(), &parent.transform());
    ExpectNear(root.position(), {1.0f, 2.0f, 3.0f});
    ExpectNear(root.eulerAngles(), {0.0f, 30.0f, 0.0f});
    EXPECT_EQ(root.localScale(), Vector3(0.5f));  // the file's, under the parent's
    // The child keeps its local place: 0.5 up, scaled by 0.5 and then by the parent's 2.
    Transform& shine = root.GetChild(0);
    ExpectNear(shine.position(), {1.0f, 2.5f, 3.0f});
    // The parent is the only root: the copy was attached under it and did not also stay in the
    // root list.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(ContentLoad, InstantiateRunsTheCreationStepsAtOnceAndTheStartsOnTheNextFrame) {
    auto coin = engine.resources().LoadPrefab("Coin");
    ASSERT_NE(coin, nullptr);
    engine.Instantiate(*coin, Vector3{0.0f}, Identity());
    // The child's reference to the root was set before either creation step ran.
    EXPECT_THAT(ContentLifecycle::log, ElementsAre("Awake coin sees -", "Awake shine sees coin"));
    engine.Tick(1.0f / 60.0f);
    // The list is matched whole, so the frame adds the two starts and repeats no creation step.
    EXPECT_THAT(ContentLifecycle::log,
                ElementsAre("Awake coin sees -", "Awake shine sees coin", "Start coin", "Start shine"));
}

TEST_F(ContentLoad, EachCopyReferencesItsOwnObjects) {
    auto coin = engine.resources().LoadPrefab("Coin");
    ASSERT_NE(coin, nullptr);
    Ref<GameObject> a = engine.Instantiate(*coin, Vector3{0.0f}, Identity());
    Ref<GameObject> b = engine.Instantiate(*coin, Vector3{1.0f}, Identity());
    for (const auto& copy : {a, b}) {
        auto* shine = copy->transform().GetChild(0).gameObject().GetComponent<ContentLifecycle>();
        // With references shared between copies, b's shine would point to a's root; each must find
        // the component on its own root.
        EXPECT_EQ(shine->partner.get(), copy->GetComponent<ContentLifecycle>());
    }
}

TEST_F(ContentLoad, ASceneRunsEveryCreationStepInHierarchyOrderBeforeAnyStart) {
    ASSERT_TRUE(engine.LoadSceneNow("Lifecycle")) << ::testing::PrintToString(log.Texts());
    // Each creation step sees its partner's fields, even a partner later in the file.
    EXPECT_THAT(ContentLifecycle::log,
                ElementsAre("Awake world sees score", "Awake ground sees world", "Awake score sees ground"));
    // The inactive object Hidden is in neither list: it got no creation step on loading and gets
    // no start in this frame.
    engine.Tick(1.0f / 60.0f);
    EXPECT_THAT(ContentLifecycle::log,
                ElementsAre("Awake world sees score", "Awake ground sees world", "Awake score sees ground",
                            "Start world", "Start ground", "Start score"));

    ASSERT_EQ(engine.roots().size(), 2u);
    EXPECT_EQ(engine.roots()[0]->name(), "World");
    EXPECT_EQ(engine.roots()[1]->name(), "Hud");
    EXPECT_EQ(engine.roots()[1]->transform().position(), Vector3(0.0f, 3.0f, 0.0f));
    // FindByPath reaches inactive objects too, which the SetActive below depends on.
    GameObject* hidden = engine.FindByPath("Hud/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    // Activated later, the inactive object gets its creation step then.
    hidden->SetActive(true);
    // No Tick comes between SetActive and this check, so the step ran inside SetActive.
    EXPECT_EQ(ContentLifecycle::log.back(), "Awake hidden sees -");
}

TEST_F(ContentLoad, ASceneLoadsAgainFromTheCache) {
    ASSERT_TRUE(engine.LoadSceneNow("Lifecycle"));
    ContentLifecycle::log.clear();
    ASSERT_TRUE(engine.LoadSceneNow("Lifecycle"));
    // Two roots, not four: loading again replaces the objects of the first load instead of adding
    // to them.
    EXPECT_EQ(engine.roots().size(), 2u);
    EXPECT_EQ(ContentLifecycle::log.size(), 3u);
}

TEST_F(ContentLoad, ABrokenSceneBuildsNothing) {
    support::TempContent content;
    // The first object has no fault, so an engine that built while checking would leave it behind.
    // A path in a scene starts with a root object's name; "Ok" is found here but has no child
    // "Nope".
    content.WriteFile("Scenes/Menu.json", R"({"objects": [{"name": "Ok"}, {"name": "Bad", "children": [{"name": "C",
        "components": [{"type": "ContentLifecycle", "partner": "Ok/Nope"}]}]}]})");
    // Without the enclosing object, even a list of valid objects is not accepted as a scene.
    content.WriteFile("Scenes/Flat.json", R"([{"name": "Ok"}])");
    content.WriteFile("Scenes/Extra.json", R"({"objects": [], "lights": []})");
    Engine own(ContentConfig(content.dir()));

    EXPECT_FALSE(own.resources().BuildScene("Menu"));
    EXPECT_THAT(log.Texts(),
                ElementsAre("content/Scenes/Menu.json: /objects/1/children/0/components/0/partner: no object "
                            "\"Ok/Nope\" in this file",
                            "Cannot load scene \"Menu\": 1 error in content/Scenes/Menu.json"));
    EXPECT_THAT(own.roots(), IsEmpty());
    EXPECT_THAT(ContentLifecycle::log, IsEmpty());

    log.Clear();
    EXPECT_FALSE(own.resources().BuildScene("Flat"));
    // front() looks at the specific error and leaves the lines after it unchecked.
    EXPECT_EQ(log.Texts().front(), "content/Scenes/Flat.json: expected {\"objects\": [ ...root objects ]}");
    log.Clear();
    EXPECT_FALSE(own.resources().BuildScene("Extra"));
    EXPECT_EQ(log.Texts().front(), "content/Scenes/Extra.json: /lights: unknown key");
    log.Clear();
    EXPECT_FALSE(own.LoadSceneNow("Nowhere"));
    EXPECT_THAT(log.Texts(), ElementsAre("Cannot load scene \"Nowhere\": no file content/Scenes/Nowhere.json"));
}

TEST_F(ContentLoad, AnEngineWithoutContentLoadsNothing) {
    // Made without naming a content folder. The fixture's engine can load Coin, so the null shows
    // that this one does not draw on the other's content.
    Engine bare;
    EXPECT_EQ(bare.resources().LoadPrefab("Coin"), nullptr);
    EXPECT_THAT(log.Texts(), ElementsAre("Cannot load template \"Coin\": no file content/Coin.json"));
}

}  // namespace
}  // namespace engine::testing
