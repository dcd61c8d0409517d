// Transform: local and world values under a turned and scaled parent, the hierarchy, paths, and
// world values kept until something up the chain changes.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using testing::CallLog;
using testing::CallsOf;
using ::testing::ElementsAre;

// An absolute margin for values that pass through sines, quaternions and matrix products. The
// tests of kept world values below do not use it: they compare exactly.
constexpr float kTolerance = 1e-4f;

// Compares component by component, so angles are plain numbers here: 0 and 360 would count as
// different, and expected Euler angles have to be written in [0, 360).
void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Same rotation: q and -q are one turn.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // For unit quaternions the dot product is the cosine of half the angle between the two turns,
    // so equal turns give 1 or -1 and the absolute value accepts both signs. Turns 90 degrees
    // apart would give about 0.707 and fail.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kTolerance);
}

// Each test gets a new engine, so names, roots and versions never carry over from one test to the
// next.
class Transforms : public ::testing::Test {
protected:
    // At (1, 2, 3), turned 90 degrees about y (its +x points along world -z), scale 2.
    Transform& MakeParent() {
        // The parent is a root, so its local values are also its world values. Together they take
        // a child's local point (x, y, z) to the world point (1 + 2z, 2 + 2y, 3 - 2x), which is
        // the sum behind most expected positions below.
        Transform& t = engine.CreateGameObject("Parent").transform();
        t.SetLocalPosition({1.0f, 2.0f, 3.0f});
        t.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        t.SetLocalScale(Vector3(2.0f));
        return t;
    }

    // Declared before the engine so that it is destroyed after it: recorders on the engine's
    // objects write here, and the log has to outlive them.
    CallLog log;
    Engine engine;
};

// Fixes the sign conventions the other tests rely on: forward is +z when unturned, a positive yaw
// turns it towards +x, and right then points along -z.
TEST_F(Transforms, DirectionsFollowTheRotation) {
    Transform& t = engine.CreateGameObject("A").transform();
    ExpectNear(t.forward(), kForward);
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});
    ExpectNear(t.forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(t.right(), {0.0f, 0.0f, -1.0f});
    ExpectNear(t.up(), kUp);
    t.SetEulerAngles({-90.0f, 0.0f, 0.0f});
    ExpectNear(t.forward(), {0.0f, 1.0f, 0.0f}, "a negative pitch looks up");
    // Looking straight up, yaw and roll turn about the same line, so many angle triples describe
    // this pose. The expected reading puts the whole turn in the pitch, with -90 read back as 270,
    // and leaves yaw and roll at 0.
    ExpectNear(t.eulerAngles(), {270.0f, 0.0f, 0.0f}, "angles read back in [0, 360)");
}

TEST_F(Transforms, ChildWorldValuesComposeWithATurnedScaledParent) {
    Transform& parent = MakeParent();
    Transform& child = engine.CreateGameObject("Child", &parent).transform();
    child.SetLocalPosition({1.0f, 0.5f, 0.0f});
    child.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // Scale first, then turn, then move: (1, 0.5, 0) doubles to (2, 1, 0), turns to (0, 1, -2),
    // and added to (1, 2, 3) gives (1, 3, 1). Another order would give another point.
    ExpectNear(child.position(), {1.0f, 3.0f, 1.0f});
    ExpectNear(child.eulerAngles(), {0.0f, 180.0f, 0.0f});
    ExpectNear(child.forward(), {0.0f, 0.0f, -1.0f});
    ExpectNear(child.lossyScale(), Vector3(2.0f));
    // A point takes the child's scale, turn and position: one unit ahead becomes two units along
    // -z from (1, 3, 1), so z ends at -1. The direction below takes the turn only, so it keeps
    // length 1.
    ExpectNear(child.TransformPoint({0.0f, 0.0f, 1.0f}), {1.0f, 3.0f, -1.0f});
    ExpectNear(child.TransformDirection({0.0f, 0.0f, 1.0f}), {0.0f, 0.0f, -1.0f});
}

// World setters have to store local values that give back the requested world pose through the
// parent, so both the world reading and the stored local position are checked.
TEST_F(Transforms, WorldSettersRoundTripThroughTheParent) {
    Transform& parent = MakeParent();
    Transform& child = engine.CreateGameObject("Child", &parent).transform();
    const Vector3 world{-4.0f, 7.5f, 0.25f};
    const Quaternion turn = Euler({30.0f, 200.0f, 10.0f});
    child.SetPositionAndRotation(world, turn);
    ExpectNear(child.position(), world);
    ExpectSameRotation(child.rotation(), turn);
    // The difference is (-5, 5.5, -2.75). Undoing the yaw takes (X, Y, Z) to (-Z, Y, X), which
    // gives (2.75, 5.5, -5), and dividing by the scale of 2 gives the expected values.
    ExpectNear(child.localPosition(), {1.375f, 2.75f, -2.5f}, "(world - parent) turned back and halved");
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3.0f, -1.0f, 2.0f})), {3.0f, -1.0f, 2.0f});
    ExpectNear(child.InverseTransformPoint(world), Vector3(0.0f));

    // Checks the two matrices as inverses of each other. GLM indexes the column first, then the
    // row, though for an identity the order makes no difference to the result.
    const Matrix4 identity = child.localToWorldMatrix() * child.worldToLocalMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(identity[c][r], c == r ? 1.0f : 0.0f, kTolerance);
}

TEST_F(Transforms, SetParentKeepsWorldValuesWhenAskedAndLocalValuesOtherwise) {
    // One row for each value of the flag. All rows start from the same world position under the
    // same parent, so only the flag explains the difference in results.
    struct Case {
        bool worldPositionStays;
        Vector3 position, localPosition, euler, localEuler, localScale;
    };
    // Staying in place, (5, 0, 0) less the parent's position is (4, -2, -3), turned back to (3,
    // -2, 4) and halved to (1.5, -1, 2); yaw -90 reads as 270 and scale 1 becomes 0.5. Keeping
    // local values, (5, 0, 0) is taken as local, and 3 - 2 * 5 puts it at z = -7.
    const Case cases[] = {
        {true, {5.0f, 0.0f, 0.0f}, {1.5f, -1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 270.0f, 0.0f}, Vector3(0.5f)},
        {false, {1.0f, 2.0f, -7.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, Vector3(1.0f)},
    };
    Transform& parent = MakeParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "world position stays" : "local values stay");
        Transform& t = engine.CreateGameObject("Moved").transform();
        // Set while the object is still a root, so this is both its world and its local position
        // when the parent changes.
        t.SetPosition({5.0f, 0.0f, 0.0f});
        t.SetParent(&parent, c.worldPositionStays);
        EXPECT_EQ(t.parent(), &parent);
        ExpectNear(t.position(), c.position, "position");
        ExpectNear(t.localPosition(), c.localPosition, "localPosition");
        ExpectNear(t.eulerAngles(), c.euler, "eulerAngles");
        ExpectNear(t.localEulerAngles(), c.localEuler, "localEulerAngles");
        ExpectNear(t.localScale(), c.localScale, "localScale");
    }
}

TEST_F(Transforms, UnparentingKeepsTheWorldPlace) {
    Transform& parent = MakeParent();
    Transform& child = engine.CreateGameObject("Child", &parent).transform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // The flag is left to its default here, and the checks below expect the world values to stay:
    // the local scale grows from 1 to 2 and the local yaw from 0 to 90, taking over what the
    // parent supplied.
    child.SetParent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(parent.childCount(), 0u);
    // An object that loses its parent joins the engine's roots at the end of the list, after the
    // parent that was made before it.
    EXPECT_EQ(engine.roots().back().get(), &child.gameObject());
    ExpectNear(child.position(), {1.0f, 2.0f, 1.0f});
    ExpectNear(child.localScale(), Vector3(2.0f));
    ExpectNear(child.eulerAngles(), {0.0f, 90.0f, 0.0f});
}

TEST_F(Transforms, SetParentRefusesToMakeACycle) {
    Transform& a = engine.CreateGameObject("A").transform();
    Transform& b = engine.CreateGameObject("B", &a).transform();
    Transform& c = engine.CreateGameObject("C", &b).transform();
    // C is a grandchild of A, so this would close a loop, and the next call would make A its own
    // parent. Both have to leave the hierarchy as it was, since walks up the parents, such as the
    // one in Afresh, end only at a null parent.
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_EQ(&c.root(), &a);
}

TEST_F(Transforms, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    struct Case {
        Vector3 from, target, forward, euler;
    };
    // The third row looks from (1, 1, 1) along (0, 2, 2), which normalizes to (0, 0.7071, 0.7071).
    // That is 45 degrees upwards, and since looking up is a negative pitch it reads back as 315.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 180.0f, 0.0f}},
        {{1.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 3.0f}, {0.0f, 0.70710678f, 0.70710678f}, {315.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Transform& t = engine.CreateGameObject("Looker").transform();
        t.SetPosition(c.from);
        t.LookAt(c.target);
        ExpectNear(t.forward(), c.forward, "forward");
        ExpectNear(t.eulerAngles(), c.euler, "eulerAngles");
        // With no roll the right axis stays level, so its dot product with world up is 0 even when
        // the forward axis is pitched.
        EXPECT_NEAR(glm::dot(t.right(), kUp), 0.0f, kTolerance) << "no roll";
    }
}

TEST_F(Transforms, LookAtWorksInWorldSpaceUnderATurnedParent) {
    Transform& parent = MakeParent();
    Transform& child = engine.CreateGameObject("Child", &parent).transform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    const Vector3 from = child.position();
    // The target is five units along world +z, so the world yaw has to be 0. Under a parent turned
    // by 90 the local yaw must cancel it, and -90 reads back as 270.
    child.LookAt(from + Vector3(0.0f, 0.0f, 5.0f));
    ExpectNear(child.forward(), kForward);
    ExpectNear(child.localEulerAngles(), {0.0f, 270.0f, 0.0f});
    ExpectNear(child.position(), from, "LookAt does not move");
    // Target and position coincide, so there is no direction to look in; the turn from the call
    // above has to stay.
    child.LookAt(from);
    ExpectNear(child.forward(), kForward, "looking at its own position changes nothing");
}

TEST_F(Transforms, RotateTurnsAboutLocalOrWorldAxes) {
    struct Case {
        Space space;
        Vector3 forward, up;
    };
    // Facing +x, then 90 degrees about x: its own x is world -z, so a self turn tips it down.
    const Case cases[] = {
        {Space::Self, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {Space::World, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space == Space::Self ? "self" : "world");
        Transform& parent = engine.CreateGameObject("Parent").transform();
        // A parent turn of 45 degrees separates world axes from the parent's: the turner's world
        // yaw of 90 is a local yaw of 45, so a world turn made about the parent's x axis would
        // give a different result.
        parent.SetEulerAngles({0.0f, 45.0f, 0.0f});
        Transform& t = engine.CreateGameObject("Turner", &parent).transform();
        t.SetEulerAngles({0.0f, 90.0f, 0.0f});
        t.Rotate({90.0f, 0.0f, 0.0f}, c.space);
        // The self turn brings the old forward +x down to -y and the old up to +x. The world turn
        // is about x itself, so forward stays and only up moves, from +y to +z.
        ExpectNear(t.forward(), c.forward, "forward");
        ExpectNear(t.up(), c.up, "up");
    }
}

TEST_F(Transforms, TranslateMovesAlongLocalOrWorldAxes) {
    Transform& t = engine.CreateGameObject("Mover").transform();
    // The scale would turn a step of 2 into 6 if it were applied; the expected x of 2 shows that a
    // self translation takes only the turn.
    t.SetLocalScale(Vector3(3.0f));
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});
    t.Translate({0.0f, 0.0f, 2.0f});
    ExpectNear(t.position(), {2.0f, 0.0f, 0.0f}, "self: along its forward, not scaled");
    t.Translate({0.0f, 0.0f, 2.0f}, Space::World);
    ExpectNear(t.position(), {2.0f, 0.0f, 2.0f});
}

TEST_F(Transforms, FindFollowsAPathOfNames) {
    Transform& root = engine.CreateGameObject("Canvas").transform();
    Transform& menu = engine.CreateGameObject("Menu", &root).transform();
    Transform& text = engine.CreateGameObject("LevelText", &menu).transform();
    // A second child of the same name, so that the search has to go back and try it when the first
    // Menu has no child called Deep.
    Transform& secondMenu = engine.CreateGameObject("Menu", &root).transform();
    Transform& deep = engine.CreateGameObject("Deep", &secondMenu).transform();
    // Set inactive to tell the two kinds of search apart: both path searches still reach Deep
    // below it, while the engine's search by name does not.
    secondMenu.gameObject().SetActive(false);

    EXPECT_EQ(root.Find("Menu"), &menu);
    EXPECT_EQ(root.Find("Menu/LevelText"), &text);
    EXPECT_EQ(root.Find("Menu/Deep"), &deep) << "a path goes on through a later sibling of the same name";
    EXPECT_EQ(root.Find("LevelText"), nullptr) << "only direct children by name";
    EXPECT_EQ(root.Find("Menu/Missing"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    EXPECT_EQ(engine.FindByPath("Canvas/Menu/Deep"), &deep.gameObject()) << "inactive ones too";
    EXPECT_EQ(engine.FindByPath("Canvas"), &root.gameObject());
    EXPECT_EQ(engine.FindByPath("Menu/LevelText"), nullptr) << "a path starts at a root";
    EXPECT_EQ(engine.Find("LevelText"), &text.gameObject());
    EXPECT_EQ(engine.Find("Deep"), nullptr) << "Find sees active objects only";
}

TEST_F(Transforms, SiblingIndexOrdersChildren) {
    Transform& root = engine.CreateGameObject("Root").transform();
    for (const char* name : {"A", "B", "C"}) engine.CreateGameObject(name, &root);
    // Taken before the reorder and used after it: the reference names the transform, not the slot,
    // so it still means C once C stands at index 0 and A and B have moved up by one.
    Transform& c = root.GetChild(2);
    c.SetSiblingIndex(0);
    std::vector<std::string> names;
    for (const auto& child : root.children()) names.push_back(child->name());
    EXPECT_THAT(names, ElementsAre("C", "A", "B"));
    EXPECT_EQ(c.GetSiblingIndex(), 0u);
    EXPECT_EQ(root.GetChild(2).GetSiblingIndex(), 2u);
}

TEST_F(Transforms, MovingUnderAnInactiveParentDeactivatesAndBackWakes) {
    Transform& hidden = engine.CreateGameObject("Hidden").transform();
    hidden.gameObject().SetActive(false);
    Transform& neverWoken = engine.CreateGameObject("NeverWoken", &hidden).transform();
    // Added while the object is inactive in the hierarchy because of its parent, so the recorder's
    // Awake has to wait until the object leaves Hidden.
    AddRecorder(neverWoken.gameObject(), log, "N");
    Transform& mover = engine.CreateGameObject("Mover").transform();
    AddRecorder(mover.gameObject(), log, "M");
    // The only tick that M is active for. It stays off through the second tick, so its expected
    // list holds one frame of calls.
    engine.Tick(0.02f);

    // Moving under an inactive parent turns off activeInHierarchy but leaves the object's own flag
    // set, so that a later move out can make it active again.
    mover.SetParent(&hidden);
    EXPECT_FALSE(mover.gameObject().activeInHierarchy());
    EXPECT_TRUE(mover.gameObject().activeSelf());
    neverWoken.SetParent(nullptr);
    EXPECT_TRUE(neverWoken.gameObject().activeInHierarchy());
    engine.Tick(0.02f);
    // M's calls come from the first tick and N's Start and frame calls from the second. One call
    // of each name also shows that M got nothing more once hidden and that N's Awake ran once.
    EXPECT_THAT(CallsOf(log, "M"), ElementsAre("Awake", "Start", "FixedUpdate", "Update", "LateUpdate"));
    EXPECT_THAT(CallsOf(log, "N"), ElementsAre("Awake", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

// --- world values kept between changes ---

// Top > Middle > Leaf, and a spare root Other; each moved, turned and scaled unevenly.
struct Chain {
    // These refer to transforms the engine holds, so a Chain must not be used after its Engine is
    // gone. They keep naming the same transforms after a change of parent, even when the names no
    // longer describe the hierarchy.
    Transform& top;
    Transform& middle;
    Transform& leaf;
    Transform& other;
};

// Every link gets its own values, so a link left out or taken twice shows in the result. For
// Middle k is 2: position (2, -4, 1), angles (20, 50, -10), scale (1.2, 1, 0.9).
Chain MakeChain(Engine& engine) {
    Transform& top = engine.CreateGameObject("Top").transform();
    Transform& middle = engine.CreateGameObject("Middle", &top).transform();
    Transform& leaf = engine.CreateGameObject("Leaf", &middle).transform();
    Transform& other = engine.CreateGameObject("Other").transform();
    float k = 0.0f;
    for (Transform* t : {&top, &middle, &leaf, &other}) {
        k += 1.0f;
        t->SetLocalPosition({k, -2.0f * k, 0.5f * k});
        t->SetLocalEulerAngles({10.0f * k, 25.0f * k, -5.0f * k});
        t->SetLocalScale({1.0f + 0.1f * k, 1.0f, 0.9f});
    }
    return {top, middle, leaf, other};
}

struct WorldValues {
    Matrix4 matrix;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Returns copies, so a reading taken before a change stays as it was, and one taken from a
// temporary engine can outlive it.
WorldValues Read(const Transform& t) { return {t.localToWorldMatrix(), t.position(), t.rotation(), t.lossyScale()}; }

// The transform's world values worked out afresh: its chain of local values built again in an
// engine that has worked out nothing yet.
WorldValues Afresh(const Transform& t) {
    std::vector<const Transform*> chain;
    // Walks from the transform up to its root and inserts at the front, so the list runs from the
    // root down. Each parent is then built before the child that needs it.
    for (const Transform* p = &t; p; p = p->parent()) chain.insert(chain.begin(), p);
    Engine fresh;
    Transform* parent = nullptr;
    for (const Transform* link : chain) {
        Transform& copy = fresh.CreateGameObject(link->gameObject().name(), parent).transform();
        copy.SetLocalPosition(link->localPosition());
        // Copies the stored quaternion rather than Euler angles: a conversion there and back could
        // change the last bits, and the results are compared exactly.
        copy.SetLocalRotation(link->localRotation());
        copy.SetLocalScale(link->localScale());
        parent = &copy;
    }
    // The last link copied is the transform itself, and the chain holds at least that one, so the
    // pointer is never null here.
    return Read(*parent);
}

struct ChainChange {
    const char* name;
    std::function<void(Chain&)> apply;
    // Decides both whether the leaf's matrix must differ afterwards and whether its world version
    // must; the two are expected to go together.
    bool movesTheLeaf;
};

class KeptWorldValues : public ::testing::TestWithParam<ChainChange> {};

// The first reading makes the engine work out the leaf's world values before the change. Without
// it nothing could be out of date, and the comparison with the fresh chain would prove little.
TEST_P(KeptWorldValues, FollowEveryChangeUpTheChain) {
    Engine engine;
    Chain chain = MakeChain(engine);
    const WorldValues before = Read(chain.leaf);  // worked out and kept, up the chain
    const uint64_t versionBefore = chain.leaf.worldVersion();

    GetParam().apply(chain);

    // Exactly, not nearly: kept values are the same arithmetic done earlier.
    const WorldValues now = Read(chain.leaf);
    const WorldValues expected = Afresh(chain.leaf);
    EXPECT_EQ(now.matrix, expected.matrix);
    EXPECT_EQ(now.position, expected.position);
    EXPECT_EQ(now.rotation, expected.rotation);
    EXPECT_EQ(now.scale, expected.scale);
    // Works in both directions: a change that moves the leaf must show in its matrix and its
    // version, and one that does not must leave both untouched.
    EXPECT_EQ(now.matrix != before.matrix, GetParam().movesTheLeaf);
    EXPECT_EQ(chain.leaf.worldVersion() != versionBefore, GetParam().movesTheLeaf);
}

// Moving Middle in place still counts as moving the leaf. Under parents that are turned and
// unevenly scaled, a local position, rotation and scale cannot in general rebuild the old matrix
// exactly, so the leaf's matrix changes even though Middle keeps its place.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWorldValues,
    ::testing::Values(
        ChainChange{"TopMoved",
                    [](Chain& c) {
                        c.top.SetLocalPosition({7.0f, 0.0f, -1.0f});
                    },
                    true},
        ChainChange{"TopTurned",
                    [](Chain& c) {
                        c.top.SetLocalRotation(Euler({0.0f, 0.0f, 30.0f}));
                    },
                    true},
        ChainChange{"TopScaled",
                    [](Chain& c) {
                        c.top.SetLocalScale({3.0f, 1.0f, 1.0f});
                    },
                    true},
        ChainChange{"TopPlacedInTheWorld",
                    [](Chain& c) {
                        c.top.SetPositionAndRotation({1.0f, 1.0f, 1.0f}, Euler({5.0f, 0.0f, 0.0f}));
                    },
                    true},
        ChainChange{"MiddleTurnedAboutTheWorld",
                    [](Chain& c) {
                        c.middle.Rotate({0.0f, 30.0f, 0.0f}, Space::World);
                    },
                    true},
        ChainChange{"MiddleTranslated",
                    [](Chain& c) {
                        c.middle.Translate({0.0f, 0.0f, 2.0f});
                    },
                    true},
        ChainChange{"MiddleLooksAway",
                    [](Chain& c) {
                        c.middle.LookAt({-20.0f, 3.0f, 9.0f});
                    },
                    true},
        ChainChange{"LeafMovedUnderAnotherParent", [](Chain& c) { c.leaf.SetParent(&c.other, false); }, true},
        ChainChange{"MiddleMovedUnderAnotherParentInPlace", [](Chain& c) { c.middle.SetParent(&c.other, true); }, true},
        ChainChange{"MiddleMadeARoot", [](Chain& c) { c.middle.SetParent(nullptr, false); }, true},
        ChainChange{"AnotherRootMoved",
                    [](Chain& c) {
                        // Other is not above the leaf, so kept values must survive this.
                        // Deactivating Top, the last case, is above the leaf but alters no local
                        // value or parent, so it must not count either.
                        c.other.SetLocalPosition({0.0f, 9.0f, 0.0f});
                    },
                    false},
        ChainChange{"TopDeactivated", [](Chain& c) { c.top.gameObject().SetActive(false); }, false}),
    [](const ::testing::TestParamInfo<ChainChange>& info) { return std::string(info.param.name); });

// --- place versions ---

struct PlaceChange {
    const char* name;
    std::function<void(Chain&)> apply;  // to the middle of the chain
    bool places;                        // or only turns it
};

class PlaceVersion : public ::testing::TestWithParam<PlaceChange> {};

// A move, a stretch or a new parent gives the transform a place version above all the engine's
// transforms had; a turn leaves it as it was.
TEST_P(PlaceVersion, GrowsPastEveryOneBeforeOnAMoveAStretchOrANewParent) {
    Engine engine;
    Chain chain = MakeChain(engine);
    // The highest version among all four, not only Middle's own. If Middle went from 3 to 4 while
    // another transform stood at 9, its version would have changed but would not pass this check.
    uint64_t highest = 0;
    for (const Transform* t : {&chain.top, &chain.middle, &chain.leaf, &chain.other})
        highest = std::max(highest, t->placeVersion());
    const uint64_t before = chain.middle.placeVersion();

    GetParam().apply(chain);

    if (GetParam().places)
        EXPECT_GT(chain.middle.placeVersion(), highest);
    else
        EXPECT_EQ(chain.middle.placeVersion(), before);
}

// The two turns are the cases that must leave the version alone, one set locally and one made
// about a world axis. The same world turn does change the leaf's world version in the suite above,
// so the two versions answer different questions.
INSTANTIATE_TEST_SUITE_P(Changes, PlaceVersion,
                         ::testing::Values(PlaceChange{"Moved",
                                                       [](Chain& c) {
                                                           c.middle.SetLocalPosition({0.0f, 4.0f, 0.0f});
                                                       },
                                                       true},
                                           PlaceChange{"PlacedInTheWorld",
                                                       [](Chain& c) {
                                                           c.middle.SetPosition({1.0f, 1.0f, 1.0f});
                                                       },
                                                       true},
                                           PlaceChange{"Stretched",
                                                       [](Chain& c) {
                                                           c.middle.SetLocalScale({2.0f, 2.0f, 2.0f});
                                                       },
                                                       true},
                                           PlaceChange{"MovedUnderAnotherParent",
                                                       [](Chain& c) { c.middle.SetParent(&c.other, false); }, true},
                                           PlaceChange{"Turned",
                                                       [](Chain& c) {
                                                           c.middle.SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
                                                       },
                                                       false},
                                           PlaceChange{"TurnedAboutTheWorld",
                                                       [](Chain& c) {
                                                           c.middle.Rotate({0.0f, 30.0f, 0.0f}, Space::World);
                                                       },
                                                       false}),
                         [](const ::testing::TestParamInfo<PlaceChange>& info) {
                             return std::string(info.param.name);
                         });

// --- local versions ---

struct LocalChange {
    const char* name;
    std::function<void(Chain&)> apply;
    // True whenever a setter writes to the middle, whether or not the value differs from the old
    // one.
    bool setsTheMiddle;  // one of the middle's local values, to whatever value
};

class LocalVersion : public ::testing::TestWithParam<LocalChange> {};

// What is checked against a transform's local values holds while its local version stays: any
// setting of them changes it, even to the values they have; a change above it or a read does not.
TEST_P(LocalVersion, ChangesWheneverALocalValueIsSet) {
    Engine engine;
    Chain chain = MakeChain(engine);
    const uint64_t before = chain.middle.localVersion();

    GetParam().apply(chain);

    // Only equality with the earlier version is tested. Unlike a place version, nothing here asks
    // the new one to be larger or to pass those of other transforms.
    EXPECT_EQ(chain.middle.localVersion() != before, GetParam().setsTheMiddle);
}

// A new parent with local values kept must leave this version alone, though it raises the place
// version. Setting the rotation to its present value must change it, so a setter that skips equal
// values would fail.
INSTANTIATE_TEST_SUITE_P(
    Changes, LocalVersion,
    ::testing::Values(LocalChange{"Moved",
                                  [](Chain& c) {
                                      c.middle.SetLocalPosition({0.0f, 4.0f, 0.0f});
                                  },
                                  true},
                      LocalChange{"Turned",
                                  [](Chain& c) {
                                      c.middle.SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
                                  },
                                  true},
                      LocalChange{"Stretched",
                                  [](Chain& c) {
                                      c.middle.SetLocalScale({2.0f, 2.0f, 2.0f});
                                  },
                                  true},
                      LocalChange{"TurnedToTheTurnItHas",
                                  [](Chain& c) { c.middle.SetLocalRotation(c.middle.localRotation()); }, true},
                      LocalChange{"PlacedInTheWorld",
                                  [](Chain& c) {
                                      // A world setter ends in a new local position under Top, so
                                      // it counts as setting a local value.
                                      c.middle.SetPosition({1.0f, 1.0f, 1.0f});
                                  },
                                  true},
                      LocalChange{"TopMoved",
                                  [](Chain& c) {
                                      // Moves the middle in the world through its parent while its
                                      // own local values stay, so the version must not change.
                                      c.top.SetLocalPosition({5.0f, 0.0f, 0.0f});
                                  },
                                  false},
                      LocalChange{"MovedUnderAnotherParentAsItIs",
                                  [](Chain& c) { c.middle.SetParent(&c.other, false); }, false},
                      LocalChange{"WorldPoseRead", [](Chain& c) { (void)c.middle.localToWorldMatrix(); }, false}),
    [](const ::testing::TestParamInfo<LocalChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
