// The shipped levels against the content validator (build/bin/validate_content), and the
// validator against levels broken on purpose: each broken copy of a shipped level must be
// reported, naming the level and what is wrong with it.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using support::ReadFileText;

// Runs the content tools as separate programs and judges them by exit code, printed lines and
// written files. The shipped levels are first validated, then compared with fresh generator
// output, as is the scenery. After that come two tables of breakages: each edits the parsed JSON
// of a level or template in memory, ContentCopy writes the result into a temporary copy of the
// content, and Validate runs on that copy. A level breakage that returns false does not fit the
// level, so the next shipped one is tried. A template breakage has one fixed target and throws
// when it does not fit.
const fs::path kContent = fs::path(GK_SOURCE_DIR) / "content";

// Passes the arguments to the shell as they stand, so paths and names in them must need no
// quoting. The error stream is dropped: problem lines are looked for in standard output.
support::ProgramRun Validate(const std::string& arguments) {
    const fs::path validator = support::BuiltProgram("validate_content");
    // The exit code -1 differs from the 0 and 1 the tests expect, so an unbuilt validator fails
    // them with this text as the output.
    if (!fs::exists(validator)) return {-1, "no validator at " + validator.string() + " (build validate_content)"};
    return support::RunCommand(validator.string() + " " + arguments + " 2>/dev/null");
}

// A missing or malformed file makes the parser throw, which ends the test as failed rather than
// giving an empty document.
Json ReadJson(const fs::path& file) {
    std::ifstream stream(file);
    return Json::parse(stream);
}

std::vector<std::string> ShippedLevelNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent / "Levels"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // The directory iterator promises no order. Sorting makes the first level that fits a breakage
    // the same on every run. The order is that of text: Bonus0 comes before Level1, and Level10
    // before Level2.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedLevels, EveryLevelPassesTheValidator) {
    const support::ProgramRun run = Validate("");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The count is taken from the folder, so a level file the validator passes over shows up as a
    // different number. With 120 numbered and 5 bonus levels the line starts "validate_content:
    // 125 levels checked".
    const std::string summary = "validate_content: " + std::to_string(ShippedLevelNames().size()) + " levels checked";
    EXPECT_NE(run.output.find(summary), std::string::npos) << run.output;
    // The comma and space in front matter: without them "10 problems" would match as well.
    EXPECT_NE(run.output.find(", 0 problems"), std::string::npos) << run.output;
}

// Numbered levels count from 1 and bonus levels from 0. Only presence is asked for, so an extra
// level file does not fail this test.
TEST(ShippedLevels, CoverTheCatalogueAndFiveBonusLevels) {
    for (int n = 1; n <= 120; ++n)
        EXPECT_TRUE(fs::is_regular_file(kContent / "Levels" / ("Level" + std::to_string(n) + ".json"))) << n;
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(fs::is_regular_file(kContent / "Levels" / ("Bonus" + std::to_string(n) + ".json"))) << n;
}

// The levels are generated data: whoever changes the generator or its seed regenerates them, and
// nobody edits them by hand.
TEST(ShippedLevels, AreWhatTheGeneratorMakesFromItsSeed) {
    const support::TempFolder generated("levels-generated");
    const fs::path& out = generated.path();
    const std::string command =
        support::BuiltProgram("level_gen").string() + " --quiet --content " + out.string() + " >/dev/null";
    // Stops here on failure, because the loops below would otherwise walk a missing or
    // half-written folder.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        EXPECT_EQ(ReadFileText(entry.path()), ReadFileText(kContent / relative))
            << relative << " differs from the generator's";
        ++compared;
    }
    // The loop above starts from the generated files and so cannot see a shipped file the
    // generator no longer makes. This one starts from the shipped side to catch such leftovers.
    std::size_t shipped = 0;
    for (const char* folder : {"Levels", "Meshes/Levels"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent / folder))
            if (entry.is_regular_file()) {
                ++shipped;
                EXPECT_TRUE(fs::exists(out / fs::relative(entry.path(), kContent)))
                    << entry.path() << " is not generated";
            }
    // The first count covers whatever the generator wrote, the second just the two folders above,
    // so the first may be larger but not smaller.
    EXPECT_GE(compared, shipped);
}

// The scenery's meshes, the world's pictures and their materials are generated data too.
TEST(ShippedWorld, IsWhatTheSceneryGeneratorMakes) {
    const support::TempFolder generated("scenery-generated");
    const fs::path& out = generated.path();
    const std::string command =
        support::BuiltProgram("scenery_gen").string() + " --content " + out.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        EXPECT_EQ(ReadFileText(entry.path()), ReadFileText(kContent / relative))
            << relative << " differs from the generator's";
        ++compared;
    }
    // Leftovers are looked for in these three folders. A generated file anywhere else is still
    // compared by the loop above.
    for (const char* folder : {"Meshes/Scenery", "Textures/World", "Materials/World"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent / folder)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_TRUE(fs::exists(out / fs::relative(entry.path(), kContent))) << entry.path() << " is not generated";
        }
    }
    // Both loops pass without a check when their folders are empty, so at least one comparison is
    // required.
    EXPECT_GT(compared, 0u);
}

// --- Broken copies of shipped levels ---------------------------------------------------------

// The children of an object, by name.
Json* Child(Json& object, const std::string& name) {
    // Looks at direct children only and wants the exact name, so "StartPoint" does not find
    // "StartPoint " with its trailing blank. The pointer leads into the document itself: edits
    // through it change the level, and it holds until the array around it gains or loses an
    // element.
    if (!object.contains("children")) return nullptr;
    for (Json& child : object["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

// The first object, depth first, that `match` accepts.
Json* Find(Json& object, const std::function<bool(const Json&)>& match) {
    // The object itself is tested before its children, so the outermost match on a branch wins.
    if (match(object)) return &object;
    if (object.contains("children"))
        for (Json& child : object["children"])
            if (Json* found = Find(child, match)) return found;
    return nullptr;
}

// The first object, depth first, that has a component of this type. The type name is read from
// "type" or, when that is absent, from "component". With `also` given, the same component must
// satisfy it too, not just another one on the object.
Json* WithComponent(Json& level, const std::string& type, const std::function<bool(const Json&)>& also = nullptr) {
    return Find(level, [&](const Json& o) {
        if (!o.contains("components")) return false;
        for (const Json& c : o["components"])
            if (c.value("type", c.value("component", "")) == type && (!also || also(c))) return true;
        return false;
    });
}

// Returns the first component of the type and throws when there is none, so callers use it where
// the object is expected to have one.
Json& ComponentOf(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", c.value("component", "")) == type) return c;
    throw std::runtime_error("no " + type);
}

// A missing position counts as the origin. value() hands back a copy, so the changed array has to
// be stored again. Height stays as it was: a shift by 9 and 9 on an object without a position
// gives [9, 0, 9].
void Shift(Json& object, double dx, double dz) {
    Json position = object.value("position", Json::array({0, 0, 0}));
    position[0] = position[0].get<double>() + dx;
    position[2] = position[2].get<double>() + dz;
    object["position"] = position;
}

// Breaks a level in place; false when the level lacks what it breaks.
using Breakage = std::function<bool(Json& level)>;

struct BrokenLevelCase {
    // Serves as the test's name and as part of the temporary folder's, so it must be unique in its
    // table and hold just letters, digits and underscores, as GoogleTest demands.
    const char* name;
    Breakage breakIt;
    const char* expected;  // in the problem line, after "<level>: "; empty for no problem
};

// The control case: a level that is merely parsed and written again must pass, which shows that
// the other cases are reported for their breakage and not for the copying.
bool Unchanged(Json&) { return true; }

bool NoStartPoint(Json& level) {
    // A level with a PathGetter anywhere in it is passed over, and the search goes on to the next
    // one.
    if (WithComponent(level, "PathGetter")) return false;
    // Either spelling counts as the start point, so both are tried. The object is renamed rather
    // than removed, which leaves the rest of the level as it was.
    for (const char* name : {"StartPoint", "StartPoint "})
        if (Json* start = Child(level, name)) {
            (*start)["name"] = "Start";
            return true;
        }
    return false;
}

// Returns straight after the erase, since removing an element moves the later ones down and the
// loop's index would no longer fit.
bool NoChestPoint(Json& level) {
    auto& children = level["children"];
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]["name"] == "ChestPoint") {
            children.erase(i);
            return true;
        }
    return false;
}

// The "Road" object stays and only its list is emptied, so the validator has to notice the missing
// pieces and not a missing object.
bool NoRoadPieces(Json& level) {
    Json* road = Child(level, "Road");
    if (!road) return false;
    (*road)["children"] = Json::array();
    return true;
}

// Takes out the piece that holds the path's middle: the path then bridges a hole in the road.
bool HoleInTheRoad(Json& level) {
    // Also refuses roads of fewer than five pieces, so that the hole opens in a road that still
    // has several pieces left.
    Json* road = Child(level, "Road");
    if (!road || (*road)["children"].size() < 5) return false;
    const Json* finish = Child(level, "FinishLine");
    const Json* start = Child(level, "StartPoint");
    if (!start) start = Child(level, "StartPoint ");
    if (!finish || !start) return false;
    // The piece nearest the point halfway between start and finish.
    const auto at = [](const Json& o, int i) { return o.value("position", Json::array({0, 0, 0}))[i].get<double>(); };
    // With the start at z 0, the finish at z 40 and pieces at 0, 10, 20, 30 and 40, the middle is
    // 20, the squared distances are 400, 100, 0, 100 and 400, and the piece at index 2 goes. Piece
    // positions are taken as written, without adding the road's own position.
    const double mx = (at(*start, 0) + at(*finish, 0)) / 2.0;
    const double mz = (at(*start, 2) + at(*finish, 2)) / 2.0;
    std::size_t nearest = 0;
    double best = 1e30;
    for (std::size_t i = 0; i < (*road)["children"].size(); ++i) {
        const Json& piece = (*road)["children"][i];
        const double d = (at(piece, 0) - mx) * (at(piece, 0) - mx) + (at(piece, 2) - mz) * (at(piece, 2) - mz);
        // Squared distances are enough to find the nearest, and the strict comparison keeps the
        // earlier of two equally near pieces.
        if (d < best) best = d, nearest = i;
    }
    (*road)["children"].erase(nearest);
    return true;
}

// One piece squeezed to less than half the road's width: the lane runs over its edges.
bool NarrowPiece(Json& level) {
    Json* road = Child(level, "Road");
    // Three pieces or more mean that the one at index 1 has a neighbour on each side in the list.
    if (!road || (*road)["children"].size() < 3) return false;
    (*road)["children"][1]["scale"] = Json::array({0.4, 1, 1});
    return true;
}

bool FinishLineOffTheRoad(Json& level) {
    Json* finish = Child(level, "FinishLine");
    if (!finish) return false;
    // Moves along both axes, so the line ends up 9 units off a path that runs straight along
    // either x or z.
    Shift(*finish, 9.0, 9.0);
    return true;
}

bool FinishLineAfterTarget(Json& level) {
    Json* finish = Child(level, "FinishLine");
    Json* target = Child(level, "TargetFinish");
    if (!finish || !target) return false;
    // Only the positions change places. Names and components stay, so the finish line now lies
    // where the target was, farther along the path.
    std::swap((*finish)["position"], (*target)["position"]);
    return true;
}

Json* FirstObstacle(Json& level) {
    Json* obstacles = Child(level, "Obstacles");
    // A missing "Obstacles" object and an empty list both give null, so callers need a single
    // check. The pointer is to the element in the level, ready for editing.
    return obstacles && !(*obstacles)["children"].empty() ? &(*obstacles)["children"][0] : nullptr;
}

bool ObstacleBesideTheRoad(Json& level) {
    Json* obstacle = FirstObstacle(level);
    if (!obstacle) return false;
    // The two shifts have opposite signs, which puts the obstacle about 9.9 units from its old
    // place, and 7 units off along each axis.
    Shift(*obstacle, 7.0, -7.0);
    return true;
}

bool ObstaclePastTheFinishLine(Json& level) {
    Json* obstacle = FirstObstacle(level);
    Json* target = Child(level, "TargetFinish");
    // In a valid level the target lies behind the finish line, so its position is a ready-made
    // point past that line.
    if (!obstacle || !target) return false;
    (*obstacle)["position"] = (*target)["position"];
    return true;
}

// A sliding cube told to travel nowhere parks in the middle of the road for good.
bool CubeParkedOnTheRoad(Json& level) {
    // The filter looks at the controller itself, so an object qualifies when its
    // ObstacleController has isSingleCube set to true. A controller without that field counts as
    // false.
    Json* cube =
        WithComponent(level, "ObstacleController", [](const Json& c) { return c.value("isSingleCube", false); });
    if (!cube) return false;
    ComponentOf(*cube, "ObstacleController")["singleCubeMaxDistance"] = 0;
    return true;
}

// The obstacle keeps its name, place and children. Only its own component list goes, so nothing on
// the object itself says what kind of obstacle it is.
bool ObstacleWithoutType(Json& level) {
    Json* obstacle = FirstObstacle(level);
    if (!obstacle) return false;
    (*obstacle)["components"] = Json::array();
    return true;
}

// The first piece of scenery that stands up from the ground (a pond lies flat on it).
Json* FirstScenery(Json& level) {
    // Scenery sits two levels down, under "World" and then "Scenery". If either is missing the
    // result is null, just as when the list holds nothing but ponds.
    Json* world = Child(level, "World");
    Json* scenery = world ? Child(*world, "Scenery") : nullptr;
    if (!scenery) return nullptr;
    for (Json& piece : (*scenery)["children"])
        if (!std::string(piece["name"]).starts_with("Pond")) return &piece;
    return nullptr;
}

bool SceneryOnTheRoad(Json& level) {
    Json* piece = FirstScenery(level);
    Json* finish = Child(level, "FinishLine");
    // The finish line of a valid level stands on the path, so its position is sure to be on the
    // road.
    if (!piece || !finish) return false;
    (*piece)["position"] = (*finish)["position"];
    return true;
}

// Beside the road, clear of it, but on the circle a hammer's head sweeps round its post.
bool SceneryInTheHammersWay(Json& level) {
    Json* piece = FirstScenery(level);
    Json* obstacles = Child(level, "Obstacles");
    if (!piece || !obstacles) return false;
    for (Json& obstacle : (*obstacles)["children"]) {
        // Obstacles are told apart by the start of their name, and the first hammer found is the
        // one used.
        if (!std::string(obstacle["name"]).starts_with("Hammer")) continue;
        const Json* pivot = Child(obstacle, "Pivot");
        // The sign tells on which side of the obstacle's own centre the pivot stands. The point
        // sought lies farther out on that same side.
        const double side = (*pivot)["position"][0].get<double>() > 0.0 ? 1.0 : -1.0;
        const double yaw = obstacle["rotation"][1].get<double>() * std::numbers::pi / 180.0;
        // The pivot's distance from the centre plus 3.55, with the side's sign put back. A pivot
        // at x -2 gives side -1 and (2 + 3.55) * -1 = -5.55.
        const double out = ((*pivot)["position"][0].get<double>() * side + 3.55) * side;
        Json position = obstacle["position"];
        // Turns the sideways offset by the obstacle's yaw about the vertical axis. At yaw 0 all of
        // it goes into x; at 90 degrees an offset of -5.55 leaves x alone and adds 5.55 to z.
        position[0] = position[0].get<double>() + out * std::cos(yaw);
        position[2] = position[2].get<double>() - out * std::sin(yaw);
        (*piece)["position"] = position;
        return true;
    }
    return false;
}

bool SceneryWithACollider(Json& level) {
    Json* piece = FirstScenery(level);
    // The piece stays where it was, clear of the road, so the added collider is the only thing
    // left to report.
    if (!piece) return false;
    (*piece)["components"].push_back(Json{{"type", "BoxCollider"}});
    return true;
}

bool UnknownField(Json& level) {
    Json* target = Child(level, "TargetFinish");
    // The expected message speaks of a BoxCollider, so the target's first component has to be one.
    if (!target) return false;
    (*target)["components"][0]["sizee"] = Json::array({1, 1, 1});
    return true;
}

// Each fragment repeats the validator's own wording, so a message reworded there must be changed
// here too. Distances and names that vary from level to level are left out of the fragments.
const BrokenLevelCase kBrokenLevels[] = {
    {"Unchanged", Unchanged, ""},
    {"NoStartPoint", NoStartPoint, "no \"StartPoint\" (or \"StartPoint \") object"},
    {"NoChestPoint", NoChestPoint, "no \"ChestPoint\" object"},
    {"NoRoadPieces", NoRoadPieces, "the level has no road piece"},
    {"HoleInTheRoad", HoleInTheRoad, "the main path leaves the road from distance"},
    {"NarrowPiece", NarrowPiece, "the road has a hole beside the path at distance"},
    {"FinishLineOffTheRoad", FinishLineOffTheRoad, "the \"FinishLine\" stands off the path"},
    {"FinishLineAfterTarget", FinishLineAfterTarget, "is not before the \"TargetFinish\""},
    {"ObstacleBesideTheRoad", ObstacleBesideTheRoad, "stands off the path"},
    {"ObstaclePastTheFinishLine", ObstaclePastTheFinishLine, "stands past the finish line"},
    {"CubeParkedOnTheRoad", CubeParkedOnTheRoad, "has no free phase"},
    {"ObstacleWithoutType", ObstacleWithoutType, "belongs to no ObsController"},
    {"UnknownField", UnknownField, "BoxCollider has no field \"sizee\""},
    {"SceneryOnTheRoad", SceneryOnTheRoad, "stands on the road or too near it"},
    {"SceneryInTheHammersWay", SceneryInTheHammersWay, "stands where an obstacle reaches while it moves"},
    {"SceneryWithACollider", SceneryWithACollider, "has a collider: nothing around the road may touch the skater"},
};

// A content folder that is the shipped one but for the files a test replaces: a copy, since
// the game follows no link out of its content folder.
class ContentCopy {
public:
    // Each test gets its own full copy, so cases cannot disturb one another or the shipped files.
    explicit ContentCopy(const std::string& name) : folder_("levels-" + name), dir_(folder_.path()) {
        // Without an overwrite option the copy throws on a file that is already there, so it
        // relies on the temporary folder being fresh.
        fs::copy(kContent, dir_, fs::copy_options::recursive);
    }

    // Writes content/<resourcePath>.json here.
    void Write(const std::string& resourcePath, const Json& document) {
        // The path has no extension: "Levels/Level1" becomes Levels/Level1.json under the copy.
        const fs::path file = dir_ / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        // Replaces a file that exists. The stream is a temporary and closes at the end of the
        // statement, so the validator started later reads a complete file.
        std::ofstream(file) << document.dump(1);
    }
    // Leaves the folder empty: only what Write puts in it.
    void Empty(const std::string& folder) {
        fs::remove_all(dir_ / folder);
        fs::create_directories(dir_ / folder);
    }
    [[nodiscard]] const fs::path& dir() const { return dir_; }

private:
    // Must stay declared before dir_, which is initialised from it. Members are built in the order
    // of declaration, not in that of the initialiser list.
    support::TempFolder folder_;
    const fs::path dir_;
};

// Looks for both texts on one line: from each place where the prefix occurs, the text up to the
// line's end is searched. The prefix carries a colon, so "Level3: " does not match a line about
// Level30. On a last line without a newline the length becomes huge and substr stops at the end of
// the text.
bool HasProblemLine(const std::string& output, const std::string& prefix, const std::string& expected) {
    for (std::size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
        if (output.substr(at, output.find('\n', at) - at).find(expected) != std::string::npos) return true;
    return false;
}

class BrokenLevel : public ::testing::TestWithParam<BrokenLevelCase> {
protected:
    // The first shipped level the breakage applies to, broken and written into the copy.
    std::string BreakFirstFitting() {
        // With the shipped levels gone, the broken one is the only level in the copy.
        content_.Empty("Levels");
        for (const std::string& name : ShippedLevelNames()) {
            // Read afresh for each name, so edits made for one level do not carry over to the
            // next.
            Json level = ReadJson(kContent / "Levels" / (name + ".json"));
            if (!GetParam().breakIt(level)) continue;
            content_.Write("Levels/" + name, level);
            return name;
        }
        // An empty name tells the test that no shipped level fits, which it treats as a failure: a
        // case that breaks nothing proves nothing.
        return "";
    }

    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already be
    // used here.
    ContentCopy content_{GetParam().name};
};

TEST_P(BrokenLevel, IsReportedNamingTheLevel) {
    const std::string level = BreakFirstFitting();
    ASSERT_FALSE(level.empty()) << "no shipped level has what this case breaks";
    const support::ProgramRun run = Validate("--content " + content_.dir().string() + " " + level);
    const std::string expected = GetParam().expected;
    // Must come before the line search, because an empty fragment would be found in any line with
    // the prefix.
    if (expected.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return;
    }
    // Exactly 1 is wanted. A validator that is not built gives -1 and does not pass for a report.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(HasProblemLine(run.output, level + ": ", expected))
        << "expected a line \"" << level << ": ..." << expected << "...\" in:\n"
        << run.output;
}

// The last argument names each test after its case, as in
// Validator/BrokenLevel.IsReportedNamingTheLevel/NoStartPoint, so one case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Validator, BrokenLevel, ::testing::ValuesIn(kBrokenLevels),
                         [](const ::testing::TestParamInfo<BrokenLevelCase>& info) { return info.param.name; });

// --- Broken copies of the skater, board and chest templates ----------------------------------

struct BrokenTemplateCase {
    const char* name;
    // The template's path under the content folder, without ".json". The validator's problem line
    // is expected to quote the same text.
    const char* resourcePath;
    // Gives no answer, unlike a level's breakage: there is no other template to try, so one that
    // does not fit throws.
    std::function<void(Json& root)> breakIt;
    const char* expected;
};

// Follows names joined by slashes down from the object. For "Coins/Coin3" the first slash is at 5,
// giving "Coins"; the next search finds none, min turns that into the length 11, and the rest is
// "Coin3". An empty path gives the object itself.
Json& Named(Json& object, const std::string& path) {
    Json* at = &object;
    for (std::size_t from = 0; from < path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        at = Child(*at, path.substr(from, slash - from));
        if (!at) throw std::runtime_error("no object " + path);
        from = slash + 1;
    }
    return *at;
}

// Takes out the first component of the type, and throws when there is none, so a template that has
// changed cannot slip through unbroken.
void RemoveComponent(Json& object, const std::string& type) {
    Json& components = object["components"];
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].value("type", "") == type) {
            components.erase(i);
            return;
        }
    throw std::runtime_error("no " + type);
}

const BrokenTemplateCase kBrokenTemplates[] = {
    {"SkaterWithoutBody", "Player/Player", [](Json& p) { RemoveComponent(p, "Rigidbody"); },
     "its root needs a kinematic Rigidbody"},
    {"SecondRagdollShort", "Player/Player", [](Json& p) { ComponentOf(p, "PlayerController")["dollRB2"].erase(4); },
     "dollRB2 has fewer bodies than dollRB"},
    {"DancerMissingADance", "Player/Player",
     [](Json& p) {
         // The dance that goes missing is the one of the last transition, so that entry has to
         // stay the "isDance8" one named in the expected text.
         Json& transitions = ComponentOf(Named(p, "DanceBody2"), "Animator")["transitions"];
         transitions.erase(transitions.size() - 1);
     },
     "does not dance on \"isDance8\""},
    {"ChestCoinFalling", "Chest",
     [](Json& c) { ComponentOf(Named(c, "Coins/Coin3"), "Rigidbody")["useGravity"] = true; },
     "the coin \"Coin3\" falls before the chest opens"},
    {"TrailOnTheBoardRoot", "Skates/Skate1",
     [](Json& s) {
         // Copies the component onto the root. The Trail child keeps its own.
         s["components"].push_back(Named(s, "Trail")["components"][0]);
         ComponentOf(s, "SkateObject")["trail"] = "";
     },
     "its trail sits on the board's root"},
};

class BrokenTemplate : public ::testing::TestWithParam<BrokenTemplateCase> {
protected:
    ContentCopy content_{GetParam().name};
};

TEST_P(BrokenTemplate, IsReportedNamingTheTemplate) {
    Json root = ReadJson(kContent / (std::string(GetParam().resourcePath) + ".json"));
    GetParam().breakIt(root);
    // Overwrites the template inside the copy. The levels there stay as shipped.
    content_.Write(GetParam().resourcePath, root);
    // Level1 is untouched here, so with shipped levels that pass, an exit code of 1 comes from the
    // template.
    const support::ProgramRun run = Validate("--content " + content_.dir().string() + " Level1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string prefix = "template \"" + std::string(GetParam().resourcePath) + "\": ";
    EXPECT_TRUE(HasProblemLine(run.output, prefix, GetParam().expected))
        << "expected a line \"" << prefix << GetParam().expected << "\" in:\n"
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(Validator, BrokenTemplate, ::testing::ValuesIn(kBrokenTemplates),
                         [](const ::testing::TestParamInfo<BrokenTemplateCase>& info) { return info.param.name; });

}  // namespace
