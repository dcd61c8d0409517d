/*
 * Drives small scenes through Engine::Tick and compares bodies, trigger contacts and collider
 * shapes with values worked out by hand or by a slower reference. Contact tests share one fixture:
 * its recorders append a "receiver<-other" line to a common log, so a single comparison covers who
 * was told, about whom, and in what order. Two randomised scenes are held to EveryPair, which
 * tests each pair of colliders afresh after each step. The later tests look at what a collider
 * keeps between steps: they first make it work out its body, reach or shape, then change something
 * and ask again. That order matters, because a value asked for only after the change would not
 * show whether the kept one is renewed.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;  // one engine frame of this length is one physics step
// Absolute, not relative. The smallest displacement checked with it is 0.04 * 0.02 = 0.0008, eight
// times this, so a body that failed to move would still be noticed.
constexpr float kTolerance = 1e-4f;

// Compares axis by axis with EXPECT, so one wrong axis does not hide the others and the test
// carries on afterwards.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- bodies ---

struct ForceCase {
    const char* name;
    ForceMode mode;
    // Non-zero just for the modes that AddForce applies itself; the other two wait for the step
    // and leave the velocity at zero until then.
    Vector3 velocityAtOnce;     // right after AddForce
    // Also used for the distance covered in that step and for the velocity after a second one, so
    // it has to be the settled value and not a passing one.
    Vector3 velocityAfterStep;  // after one step
};

class RigidbodyForce : public testing::TestWithParam<ForceCase> {};

TEST_P(RigidbodyForce, ChangesVelocityAsItsModeSays) {
    const ForceCase& c = GetParam();
    Engine engine;
    auto* body = engine.CreateGameObject("Coin").AddComponent<Rigidbody>();
    // A mass other than 1 separates the modes that divide by mass from those that do not: an
    // impulse of 4 gives 2, a velocity change of 4 gives 4.
    body->mass = 2.0f;
    body->useGravity = false;

    body->AddForce({4.0f, 0.0f, -6.0f}, c.mode);
    // Checked before the first Tick, so a mode that waits for the step must not have touched the
    // velocity yet.
    ExpectNear(body->velocity, c.velocityAtOnce);
    engine.Tick(kStep);
    ExpectNear(body->velocity, c.velocityAfterStep);
    // Semi-implicit: the step's new velocity moves the body.
    ExpectNear(body->position(), c.velocityAfterStep * kStep);
    // A force lasts one step.
    engine.Tick(kStep);
    // A force still pending here would be added again, taking the Force case from 0.04 to 0.08
    // along x.
    ExpectNear(body->velocity, c.velocityAfterStep);
}

// The expected values follow from mass 2 and a step of 0.02 s. Force divides by mass and
// multiplies by time: 4 / 2 * 0.02 = 0.04. Acceleration skips the mass: 4 * 0.02 = 0.08. Impulse
// divides by mass only, and VelocityChange is taken as it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, RigidbodyForce,
    testing::Values(ForceCase{"Impulse", ForceMode::Impulse, {2.0f, 0.0f, -3.0f}, {2.0f, 0.0f, -3.0f}},
                    ForceCase{"VelocityChange", ForceMode::VelocityChange, {4.0f, 0.0f, -6.0f}, {4.0f, 0.0f, -6.0f}},
                    ForceCase{"Force", ForceMode::Force, Vector3{0.0f}, {0.04f, 0.0f, -0.06f}},
                    ForceCase{"Acceleration", ForceMode::Acceleration, Vector3{0.0f}, {0.08f, 0.0f, -0.12f}}),
    [](const testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST(Rigidbody, ImpulseOnAZeroMassBodyStaysFinite) {
    Engine engine;
    auto* body = engine.CreateGameObject("Coin").AddComponent<Rigidbody>();
    body->mass = 0.0f;
    body->AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // Dividing by a mass of zero would give infinity, which would then spread into the position.
    // The test leaves the size of the result open and asks only that it is finite and points along
    // the impulse.
    EXPECT_TRUE(std::isfinite(body->velocity.x));
    EXPECT_GT(body->velocity.x, 0.0f);
}

TEST(Rigidbody, GravityPullsOnlyBodiesThatUseIt) {
    Engine engine;
    auto* falling = engine.CreateGameObject("Falling").AddComponent<Rigidbody>();
    auto* floating = engine.CreateGameObject("Floating").AddComponent<Rigidbody>();
    floating->useGravity = false;

    // 50 steps of 0.02 s make one second, so the speed reached equals the gravity constant.
    for (int i = 0; i < 50; ++i) engine.Tick(kStep);

    // The position is held to the sum over steps, not to g * t * t / 2: 9.81 * 0.0004 * 1275 is
    // about 5.003, while the smooth formula gives 4.905. The tolerance of 0.001 tells the two
    // apart, so changing the order of integration fails here.
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // Sum over the 50 steps of v_n * dt, with v_n = -9.81 * n * dt.
    EXPECT_NEAR(falling->position().y, -9.81f * kStep * kStep * (50.0f * 51.0f / 2.0f), 1e-3f);
    ExpectNear(floating->velocity, Vector3{0.0f});
    ExpectNear(floating->position(), Vector3{0.0f});
}

TEST(Rigidbody, PhysicsGravityIsConfigurable) {
    Engine engine;
    // Points along x so that the default pull along y would show up if it were still applied:
    // after one step the velocity must be 0.02 along x and zero on the other axes.
    engine.physics().gravity = {1.0f, 0.0f, 0.0f};
    auto* body = engine.CreateGameObject("Body").AddComponent<Rigidbody>();
    engine.Tick(kStep);
    ExpectNear(body->velocity, {kStep, 0.0f, 0.0f});
}

TEST(Rigidbody, KinematicBodyIgnoresForcesAndGravity) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("Player");
    go.transform().SetPosition({1.0f, 2.0f, 3.0f});
    auto* body = go.AddComponent<Rigidbody>();
    body->isKinematic = true;

    // Both modes used here write the velocity at once on an ordinary body, so the kinematic check
    // has to hold inside AddForce as well as in the step.
    body->AddForce({5.0f, 5.0f, 5.0f}, ForceMode::Impulse);
    body->AddForce({5.0f, 5.0f, 5.0f}, ForceMode::VelocityChange);
    for (int i = 0; i < 10; ++i) engine.Tick(kStep);

    ExpectNear(body->velocity, Vector3{0.0f});
    // Compared exactly, without a tolerance: ten steps must leave the position just as it was set.
    EXPECT_EQ(go.transform().position(), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(Rigidbody, MovePositionTakesEffectAtTheNextStep) {
    Engine engine;
    auto* body = engine.CreateGameObject("Player").AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->MovePosition({0.0f, 0.0f, 5.0f});
    // The target is only noted by MovePosition. Reading the position before the Tick must still
    // give the old place.
    ExpectNear(body->position(), Vector3{0.0f});
    engine.Tick(kStep);
    ExpectNear(body->position(), {0.0f, 0.0f, 5.0f});
}

TEST(Rigidbody, DragSlowsTheVelocityEveryStep) {
    Engine engine;
    auto* body = engine.CreateGameObject("Coin").AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 5.0f;
    body->velocity = {10.0f, 0.0f, 0.0f};
    engine.Tick(kStep);
    // The drag divides the velocity: 10 / (1 + 5 * 0.02) is about 9.0909. Multiplying by (1 - 5 *
    // 0.02) instead would give 9.0, far outside the tolerance.
    ExpectNear(body->velocity, {10.0f / (1.0f + 5.0f * kStep), 0.0f, 0.0f});
}

TEST(Rigidbody, AngularVelocityTurnsTheBodyInRadiansPerSecond) {
    Engine engine;
    auto* body = engine.CreateGameObject("Coin").AddComponent<Rigidbody>();
    body->useGravity = false;
    // Pi radians per second for half a second is a quarter turn, which takes forward from +z to
    // +x. Read as degrees, the same number would turn the body by less than two degrees.
    body->angularVelocity = {0.0f, glm::pi<float>(), 0.0f};
    for (int i = 0; i < 25; ++i) engine.Tick(kStep);  // half a second: a quarter turn about y
    ExpectNear(body->transform().forward(), {1.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST(Rigidbody, BodyUnderAMovingBodyMovesOnlyByItsOwnVelocity) {
    // A ragdoll's limbs are bodies under bodies: each falls once, not once per ancestor.
    Engine engine;
    GameObject& hips = engine.CreateGameObject("Hips");
    GameObject& spine = engine.CreateGameObject("Spine", &hips.transform());
    // The offset of 1 must survive the fall, as both bodies drop by the same amount in each step.
    spine.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Adding the bodies child first means that the step cannot lean on meeting a parent's body
    // before its child's.
    auto* spineBody = spine.AddComponent<Rigidbody>();  // the child's body is the older one
    hips.AddComponent<Rigidbody>();
    spineBody->velocity = {1.0f, 0.0f, 0.0f};

    for (int i = 0; i < 50; ++i) engine.Tick(kStep);

    // About -5.003. If the hips' fall also carried the spine along, the spine would drop by about
    // twice that, and its own velocity of 1 along x would no longer be the only difference between
    // the two.
    const float fallen = -9.81f * kStep * kStep * (50.0f * 51.0f / 2.0f);
    EXPECT_NEAR(hips.transform().position().y, fallen, 1e-3f);
    ExpectNear(spine.transform().position(), {1.0f, 1.0f + fallen, 0.0f}, 1e-3f);
}

struct StillCase {
    const char* name;
    // Run once, after the body is set up and before the first step, so whatever it changes has
    // five steps to show.
    std::function<void(Rigidbody&)> nudge;
    bool moves;
};

class StillBody : public testing::TestWithParam<StillCase> {};

// A body without gravity at rest under a turned and stretched parent keeps its transform to the
// last bit; anything that pulls on it or sets it going moves it.
TEST_P(StillBody, StaysToTheLastBitUntilSomethingMovesIt) {
    Engine engine;
    GameObject& chest = engine.CreateGameObject("Chest");
    // With a turn and an uneven stretch above it, a pose taken to world space and back would come
    // out slightly rounded. A step that rewrites the pose of a resting body would therefore be
    // seen by the exact comparison below.
    chest.transform().SetLocalEulerAngles({0.0f, 33.0f, 7.0f});
    chest.transform().SetLocalScale({1.3f, 0.7f, 1.1f});
    GameObject& coin = engine.CreateGameObject("Coin", &chest.transform());
    coin.transform().SetLocalPosition({0.1f, 0.3f, -0.2f});
    auto* body = coin.AddComponent<Rigidbody>();
    body->useGravity = false;
    // Drag is on so that the resting case also runs with a damping factor: zero velocity divided
    // by 1 + 0.4 * 0.02 must stay zero.
    body->drag = 0.4f;
    const Vector3 position = coin.transform().localPosition();
    const Quaternion rotation = coin.transform().localRotation();

    GetParam().nudge(*body);
    for (int i = 0; i < 5; ++i) engine.Tick(kStep);

    // Either half may change alone: a spin alters the rotation, while a velocity or a move alters
    // the position. Looking at one of them would miss some of the cases.
    const bool moved =
        !SameBits(coin.transform().localPosition(), position) || coin.transform().localRotation() != rotation;
    EXPECT_EQ(moved, GetParam().moves);
    // Left out for the moving cases, since several of them rightly end with a velocity.
    if (!GetParam().moves) {
        EXPECT_TRUE(SameBits(body->velocity, Vector3{0.0f}));
    }
}

// Each case reaches the body by a different route: nothing, velocity, spin, a pending force, a
// pending move, gravity. A shortcut for resting bodies has to look at each of these before it
// skips one.
INSTANTIATE_TEST_SUITE_P(Nudges, StillBody,
                         testing::Values(StillCase{"LeftAlone", [](Rigidbody&) {}, false},
                                         StillCase{"GivenAVelocity",
                                                   [](Rigidbody& b) {
                                                       b.velocity = {0.0f, 0.0f, 1.0f};
                                                   },
                                                   true},
                                         StillCase{"GivenASpin",
                                                   [](Rigidbody& b) {
                                                       b.angularVelocity = {0.0f, 2.0f, 0.0f};
                                                   },
                                                   true},
                                         StillCase{"PushedByAForce",
                                                   [](Rigidbody& b) {
                                                       b.AddForce({0.0f, 0.0f, 5.0f});
                                                   },
                                                   true},
                                         StillCase{"SentSomewhere",
                                                   [](Rigidbody& b) {
                                                       // The body is not kinematic here, unlike in the
                                                       // MovePosition test above, and its velocity stays
                                                       // zero, so the pending target is the only sign that
                                                       // it has to move.
                                                       b.MovePosition({0.0f, 0.0f, 3.0f});
                                                   },
                                                   true},
                                         StillCase{"PulledByGravity", [](Rigidbody& b) { b.useGravity = true; }, true}),
                         [](const testing::TestParamInfo<StillCase>& info) { return std::string(info.param.name); });

TEST(Rigidbody, InactiveBodyIsFrozen) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("Ragdoll");
    auto* body = go.AddComponent<Rigidbody>();
    go.SetActive(false);
    // Gravity is on, so ten steps would drop an active body by 9.81 * 0.0004 * 55, about 0.216.
    for (int i = 0; i < 10; ++i) engine.Tick(kStep);
    ExpectNear(body->position(), Vector3{0.0f});

    go.SetActive(true);
    // One step is enough to show that it falls again: the drop is about 0.004, so the check asks
    // only for the sign.
    engine.Tick(kStep);
    EXPECT_LT(body->position().y, 0.0f);
}

// --- trigger contacts ---

// Writes "receiver<-other" for every contact it gets.
class ContactRecorder : public Component {
public:
    // Shared between recorders, so the lines of different receivers fall into one sequence. It
    // must be set before the first contact, because OnTriggerEnter uses it without a check; Record
    // does this.
    std::shared_ptr<std::vector<std::string>> log;
    // Optional; lets a test act in the middle of the delivery of contacts, for instance by
    // destroying a collider that is still due to be told.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + "<-" + other.gameObject().name());
        // Runs after the line is written, so a hook that takes an object out of play cannot lose
        // the record of the call it was made from.
        if (onEnter) onEnter(other);
    }
};

// Scenes for the contact tests. The helpers return references to objects that belong to the
// engine, and tests hang hooks or further components on them afterwards.
class TriggerContacts : public testing::Test {
protected:
    // An object at `position` with a unit box collider and a recorder.
    GameObject& Box(const std::string& name, Vector3 position, bool isTrigger = false, Transform* parent = nullptr) {
        GameObject& go = engine.CreateGameObject(name, parent);
        // Sets the world position after the parent is attached, so `position` means the same with
        // and without a parent.
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>()->isTrigger = isTrigger;
        Record(go);
        return go;
    }
    // May be called more than once on an object; each recorder then writes its own line for the
    // same contact.
    ContactRecorder* Record(GameObject& go) {
        auto* recorder = go.AddComponent<ContactRecorder>();
        recorder->log = log;
        return recorder;
    }
    // The skater: a trigger with a kinematic body, moved by its transform.
    GameObject& Player(Vector3 position) {
        GameObject& go = Box("Player", position, true);
        // A contact needs a body on one side. With it on the player, the plain boxes need none,
        // and being kinematic it keeps gravity from moving him between steps.
        go.AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kStep);
    }

    // Members are destroyed in reverse order, so the fixture's hold on the log ends before the
    // engine and its recorders do. Each recorder shares ownership, which keeps the log alive for
    // as long as they exist.
    Engine engine;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

using Lines = std::vector<std::string>;

TEST_F(TriggerContacts, EnterOnceWhileOverlappingAndAgainAfterLeaving) {
    GameObject& player = Player({0.0f, 0.0f, -5.0f});
    Box("Obstacle", {0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_TRUE(log->empty());

    player.transform().SetPosition({0.0f, 0.0f, -0.5f});
    // At -0.5 the player covers -1 to 0 and the obstacle -0.5 to 0.5. Five steps of unbroken
    // overlap must still give one line for each side.
    Step(5);
    EXPECT_EQ(*log, (Lines{"Player<-Obstacle", "Obstacle<-Player"}));

    player.transform().SetPosition({0.0f, 0.0f, 3.0f});
    // The step in between is what notices the parting. Going from -0.5 to 0.5 without it would
    // look like one lasting overlap, and no second pair of lines would come.
    Step();
    player.transform().SetPosition({0.0f, 0.0f, 0.5f});
    Step();
    EXPECT_EQ(log->size(), 4u);
}

TEST_F(TriggerContacts, EachSideGetsTheOtherCollider) {
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    GameObject& line = Box("FinishLine", {0.0f, 0.0f, 0.5f});
    Collider* seenByPlayer = nullptr;
    Collider* seenByLine = nullptr;
    // The hooks capture the locals by reference, which is fine as the locals outlive the Step
    // below.
    player.GetComponent<ContactRecorder>()->onEnter = [&](Collider& c) { seenByPlayer = &c; };
    line.GetComponent<ContactRecorder>()->onEnter = [&](Collider& c) { seenByLine = &c; };
    Step();
    EXPECT_EQ(seenByPlayer, line.GetComponent<BoxCollider>());
    EXPECT_EQ(seenByLine, player.GetComponent<BoxCollider>());
}

TEST_F(TriggerContacts, EveryActiveComponentOfTheObjectIsTold) {
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    // The player now has three recorders: the one from Box, this disabled one and another enabled
    // one. Two lines are expected for him, both ahead of the obstacle's.
    Record(player)->enabled = false;
    Record(player);
    Box("Obstacle", {0.0f, 0.0f, 0.5f});
    Step();
    EXPECT_EQ(*log, (Lines{"Player<-Obstacle", "Player<-Obstacle", "Obstacle<-Player"}));
}

struct PairCase {
    const char* name;
    // The flags describe the two boxes one by one, so a case can put the trigger and the body on
    // the same side or on opposite sides.
    bool firstIsTrigger;
    bool secondIsTrigger;
    bool firstHasBody;
    bool secondHasBody;
    bool touches;
};

// Takes the parameter through WithParamInterface, because TriggerContacts is already a
// testing::Test and TestWithParam would bring in a second one.
class TriggerContactRule : public TriggerContacts, public testing::WithParamInterface<PairCase> {};

TEST_P(TriggerContactRule, NeedsATriggerAndABody) {
    const PairCase& c = GetParam();
    GameObject& first = Box("First", {0.0f, 0.0f, 0.0f}, c.firstIsTrigger);
    // Half a unit apart, the boxes overlap in each case, so only the trigger and body flags can
    // decide the outcome.
    GameObject& second = Box("Second", {0.5f, 0.0f, 0.0f}, c.secondIsTrigger);
    if (c.firstHasBody) first.AddComponent<Rigidbody>()->isKinematic = true;
    if (c.secondHasBody) second.AddComponent<Rigidbody>()->isKinematic = true;
    Step();
    EXPECT_EQ(log->size(), c.touches ? 2u : 0u);
}

// One trigger and one body are enough, and they need not be on the same side. Two solid boxes with
// bodies give nothing, and neither do two triggers without a body.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerContactRule,
                         testing::Values(PairCase{"TriggerWithBody", true, false, true, false, true},
                                         PairCase{"TriggerAgainstBody", true, false, false, true, true},
                                         PairCase{"TwoTriggersOneBody", true, true, false, true, true},
                                         PairCase{"NoTrigger", false, false, true, true, false},
                                         PairCase{"NoBody", true, true, false, false, false}),
                         [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerContacts, BodyOnAnAncestorCountsAndItsObjectIsToldToo) {
    GameObject& player = engine.CreateGameObject("Player");
    player.AddComponent<Rigidbody>()->isKinematic = true;
    Record(player);
    Box("Board", {0.0f, 0.0f, 0.0f}, true, &player.transform());
    Box("Obstacle", {0.0f, 0.0f, 0.5f});
    Step();
    // The box's own object is told first, then the object that carries its body. The obstacle is
    // told once, and about the board's collider, not about the player who has none.
    EXPECT_EQ(*log, (Lines{"Board<-Obstacle", "Player<-Obstacle", "Obstacle<-Board"}));
}

TEST_F(TriggerContacts, CollidersOfOneBodyNeverTouchEachOther) {
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    // Both boxes are triggers in the same place and have a body, so the other conditions for a
    // contact are met; only their sharing of that body keeps them apart.
    Box("Board", {0.0f, 0.0f, 0.0f}, true, &player.transform());
    Step();
    EXPECT_TRUE(log->empty());
}

TEST_F(TriggerContacts, MovingBodyTriggersAfterItsMoveInTheSameStep) {
    // A coin thrown into a trigger zone: the contact is tested where the step has put it.
    GameObject& coin = engine.CreateGameObject("Coin");
    coin.transform().SetPosition({0.0f, 0.0f, -0.75f});  // reaches -0.65, the zone begins at -0.5
    auto* body = coin.AddComponent<Rigidbody>();
    body->useGravity = false;
    coin.AddComponent<SphereCollider>()->radius = 0.1f;
    Record(coin);
    Box("Zone", {0.0f, 0.0f, 0.0f}, true);

    // The step takes the centre from -0.75 to -0.55 and, with the radius of 0.1, the front to
    // -0.45, past the zone's edge at -0.5. Testing before the move would find a gap of 0.15 and
    // log nothing.
    body->AddForce({0.0f, 0.0f, 10.0f}, ForceMode::VelocityChange);  // 0.2 per step
    Step();
    EXPECT_EQ(*log, (Lines{"Coin<-Zone", "Zone<-Coin"}));
}

TEST_F(TriggerContacts, ContactsComeInTheOrderTheCollidersWereCreated) {
    Box("A", {0.0f, 0.0f, 0.3f});
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    Box("B", {0.0f, 0.0f, -0.3f});
    Box("C", {0.3f, 0.0f, 0.0f});
    Step();
    // With the creation order A, Player, B, C the pairs come as A-Player, Player-B, Player-C,
    // sorted by the older collider and then by the younger, and the older side of a pair is told
    // first. A, B and C overlap each other too, but have neither trigger nor body.
    EXPECT_EQ(*log, (Lines{"A<-Player", "Player<-A", "Player<-B", "B<-Player", "Player<-C", "C<-Player"}));

    // Leaving and coming back does not reorder them.
    player.transform().SetPosition({9.0f, 0.0f, 0.0f});
    Step();
    player.transform().SetPosition({0.0f, 0.0f, 0.0f});
    // Emptied after the step that parts them, so that what follows comes from the return alone.
    log->clear();
    Step();
    EXPECT_EQ(*log, (Lines{"A<-Player", "Player<-A", "Player<-B", "B<-Player", "Player<-C", "C<-Player"}));
}

TEST_F(TriggerContacts, InactiveOrDisabledCollidersAreIgnoredUntilBack) {
    Player({0.0f, 0.0f, 0.0f});
    GameObject& hidden = Box("Hidden", {0.0f, 0.0f, 0.5f});
    GameObject& disabled = Box("Disabled", {0.0f, 0.0f, -0.5f});
    hidden.SetActive(false);
    // Two different ways out of play: Hidden through its object, Disabled through the collider's
    // own flag while its object stays active.
    disabled.GetComponent<BoxCollider>()->enabled = false;
    Step(3);
    EXPECT_TRUE(log->empty());

    hidden.SetActive(true);
    disabled.GetComponent<BoxCollider>()->enabled = true;
    Step();
    // Nothing has moved since the silent steps, so coming back into play counts as the beginning
    // of an overlap in itself.
    EXPECT_EQ(*log, (Lines{"Player<-Hidden", "Hidden<-Player", "Player<-Disabled", "Disabled<-Player"}));
}

TEST_F(TriggerContacts, CollidersOnAnObjectMadeActiveLaterTakePart) {
    GameObject& ragdoll = engine.CreateGameObject("Ragdoll");
    // Switched off before the limb exists, so the limb's collider and body are created under an
    // inactive parent and have not been in play before.
    ragdoll.SetActive(false);
    Box("Limb", {0.0f, 0.0f, 0.0f}, false, &ragdoll.transform()).AddComponent<Rigidbody>()->useGravity = false;
    Box("Zone", {0.0f, 0.0f, 0.5f}, true);
    Step();
    EXPECT_TRUE(log->empty());
    ragdoll.SetActive(true);
    Step();
    // Zone comes first although Limb was made earlier: a collider created under an inactive object
    // ranks behind those already in play when it is switched on.
    EXPECT_EQ(*log, (Lines{"Zone<-Limb", "Limb<-Zone"}));
}

// Three ways for a collider to leave play. They differ in what stays behind: with DestroyCollider
// the object and its recorder live on, so silence there has to come from the missing collider.
enum class TakeOut { Destroy, DestroyCollider, Deactivate };

class TriggerTakeOut : public TriggerContacts, public testing::WithParamInterface<TakeOut> {
protected:
    // Called both between steps and from inside a contact callback, where the step is still
    // working through the contacts it found.
    void Apply(GameObject& go) {
        switch (GetParam()) {
            case TakeOut::Destroy: engine.Destroy(go); break;
            case TakeOut::DestroyCollider: engine.Destroy(*go.GetComponent<BoxCollider>()); break;
            case TakeOut::Deactivate: go.SetActive(false); break;
        }
    }
};

TEST_P(TriggerTakeOut, BeforeTheStepNoContactIsDelivered) {
    Player({0.0f, 0.0f, 0.0f});
    GameObject& obstacle = Box("Obstacle", {0.0f, 0.0f, 0.5f});
    // A destroyed object is freed only at the end of a frame, so it is still there when the next
    // step runs and must already count as out of play.
    Apply(obstacle);
    Step();
    EXPECT_TRUE(log->empty());
}

TEST_P(TriggerTakeOut, ByAnEarlierContactOfTheSameStepNoLaterContactIsDelivered) {
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    GameObject& first = Box("First", {0.0f, 0.0f, 0.5f});
    GameObject& second = Box("Second", {0.0f, 0.0f, -0.5f});
    // By the time First is told, the step has found the Player-Second pair as well. That pair must
    // be checked again just before delivery, or Player would be told about a box that is out of
    // play.
    first.GetComponent<ContactRecorder>()->onEnter = [&](Collider&) { Apply(second); };
    Step();
    EXPECT_EQ(*log, (Lines{"Player<-First", "First<-Player"}));

    // Taken out of the first side's callback: the other side is not told either.
    log->clear();
    GameObject& third = Box("Third", {0.5f, 0.0f, 0.0f});
    // The older side is told first, so the player's callback runs while Third's is still due.
    // Apply then takes Third out, and its line must not appear. The test on the object limits this
    // to Third.
    player.GetComponent<ContactRecorder>()->onEnter = [&](Collider& other) {
        if (&other.gameObject() == &third) Apply(third);
    };
    Step();
    EXPECT_EQ(*log, (Lines{"Player<-Third"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerTakeOut,
                         testing::Values(TakeOut::Destroy, TakeOut::DestroyCollider, TakeOut::Deactivate),
                         [](const testing::TestParamInfo<TakeOut>& info) {
                             // Turns the value into the suffix of the test's name, so a failure
                             // says which way of taking out was used.
                             switch (info.param) {
                                 case TakeOut::Destroy: return "Destroy";
                                 case TakeOut::DestroyCollider: return "DestroyCollider";
                                 case TakeOut::Deactivate: return "Deactivate";
                             }
                             return "";
                         });

TEST_F(TriggerContacts, CollidersMadeByAContactCallbackLeaveTheStepsOtherContactsAsTheyWere) {
    Player({0.0f, 0.0f, 0.0f});
    GameObject& first = Box("First", {0.0f, 0.0f, 0.5f});
    Box("Second", {0.0f, 0.0f, -0.5f});
    first.GetComponent<ContactRecorder>()->onEnter = [&](Collider&) {
        // Enough new colliders to make growing lists move their storage while the step is still
        // handing out contacts. The sparks sit on the player as triggers, so touching in this same
        // step would show as a "Player<-Spark" line.
        for (int i = 0; i < 64; ++i)
            engine.CreateGameObject("Spark" + std::to_string(i)).AddComponent<SphereCollider>()->isTrigger = true;
    };
    Step();
    EXPECT_EQ(*log, (Lines{"Player<-First", "First<-Player", "Player<-Second", "Second<-Player"}));
}

// The sparks are new to the broad phase's lists; those on the player touch him from the next step.
TEST_F(TriggerContacts, CollidersMadeByAContactCallbackTouchFromTheNextStep) {
    Player({0.0f, 0.0f, 0.0f});
    GameObject& first = Box("First", {0.0f, 0.0f, 0.5f});
    first.GetComponent<ContactRecorder>()->onEnter = [&](Collider&) {
        // Every other one on the player, the later ones further to the left.
        for (int i = 0; i < 40; ++i) {
            // Even sparks run from 0.76 down to 0.76 - 0.04 * 38 = -0.76, within the distance of 1
            // at which unit boxes meet the player. Odd ones stand at 21 to 59, out of reach. As x
            // falls while the index rises, contacts listed from left to right would come out in
            // the wrong order.
            const float x = i % 2 == 0 ? 0.76f - 0.04f * static_cast<float>(i) : 20.0f + static_cast<float>(i);
            Box("Spark" + std::to_string(i), {x, 0.0f, 0.0f}, true);
        }
    };
    Step();
    EXPECT_EQ(*log, (Lines{"Player<-First", "First<-Player"}));

    log->clear();
    Step();
    Lines expected;
    // Only the even sparks reach the player. First adds no line, since its overlap with him goes
    // on from the step before, and sparks do not touch each other for want of a body.
    for (int i = 0; i < 40; i += 2) {
        const std::string spark = "Spark" + std::to_string(i);
        expected.insert(expected.end(), {"Player<-" + spark, spark + "<-Player"});
    }
    EXPECT_EQ(*log, expected);
}

// The reference the physics step is held to: testing every pair of colliders, a trigger on one
// side and a body on one, each step's contacts are the pairs found beginning to overlap, in the
// order the colliders were created.
class EveryPair {
public:
    // Keeps references, so both vectors must outlive this object. They run in parallel: entry i of
    // each belongs to the same object, and the index stands for the order of creation.
    EveryPair(const std::vector<GameObject*>& objects, const std::vector<Collider*>& colliders)
        : objects_(objects), colliders_(colliders) {}

    // The contact lines of this step's beginnings.
    Lines ContactsBeginning() {
        // Call once after each step and before anything is moved. The result depends on the
        // previous call, so a skipped or repeated call would make lasting overlaps look new or new
        // ones look old.
        Lines lines;
        std::vector<std::pair<std::size_t, std::size_t>> now;
        // With j above i each pair comes up once, older collider first, and the pairs appear in
        // the order the step has to deliver them.
        for (std::size_t i = 0; i < colliders_.size(); ++i)
            for (std::size_t j = i + 1; j < colliders_.size(); ++j) {
                const Collider& a = *colliders_[i];
                const Collider& b = *colliders_[j];
                if (!a.isTrigger && !b.isTrigger) continue;
                // Unlike the step, this does not leave out two colliders of the same body. The
                // scenes that use it give each body a single collider, so the difference does not
                // arise; a scene with compound bodies would need that rule here too.
                if (!a.attachedRigidbody() && !b.attachedRigidbody()) continue;
                if (!Overlaps(a.worldShape(), b.worldShape())) continue;
                // Noted before the search for last step's pairs, so that a lasting overlap is
                // carried forward even though it gives no lines.
                now.emplace_back(i, j);
                if (std::find(touching_.begin(), touching_.end(), now.back()) != touching_.end()) continue;
                const std::string& first = objects_[i]->name();
                const std::string& second = objects_[j]->name();
                lines.insert(lines.end(), {first + "<-" + second, second + "<-" + first});
            }
        // Replaces the old set instead of adding to it: a pair that has parted drops out and
        // counts as beginning when it meets again.
        touching_ = std::move(now);
        // Counts lines, two for each pair that begins.
        contacts_ += lines.size();
        return lines;
    }
    [[nodiscard]] std::size_t contacts() const { return contacts_; }

private:
    const std::vector<GameObject*>& objects_;
    const std::vector<Collider*>& colliders_;
    std::vector<std::pair<std::size_t, std::size_t>> touching_;
    std::size_t contacts_ = 0;
};

// Boxes and spheres scattered over a stretch of road, some with bodies, moved about for a few
// steps: each step's contacts are the pairs that testing every pair finds beginning, in the
// order the colliders were created.
TEST_F(TriggerContacts, ScatteredCollidersTouchAsTestingEveryPairSays) {
    // A fixed seed repeats the same scene on each run, so a failing step can be reproduced. Adding
    // or reordering draws changes everything that comes after them.
    Random random(11);
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 90; ++i) {
        GameObject& go = engine.CreateGameObject("C" + std::to_string(i));
        go.transform().SetPosition(
            {random.Range(-25.0f, 25.0f), random.Range(-1.0f, 1.0f), random.Range(-25.0f, 25.0f)});
        go.transform().SetEulerAngles({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0.0f});
        go.transform().SetLocalScale({random.Range(0.5f, 4.0f), random.Range(0.5f, 2.0f), random.Range(0.5f, 4.0f)});
        Collider* collider = i % 3 == 0 ? static_cast<Collider*>(go.AddComponent<SphereCollider>())
                                        : static_cast<Collider*>(go.AddComponent<BoxCollider>());
        // Roughly six in ten are triggers and three in ten have a body, so the scene holds both
        // pairs that may touch and overlapping pairs that may not.
        collider->isTrigger = random.Value() < 0.6f;
        if (random.Value() < 0.3f) go.AddComponent<Rigidbody>()->isKinematic = true;
        Record(go);
        objects.push_back(&go);
        colliders.push_back(collider);
    }
    EveryPair reference(objects, colliders);
    for (int step = 0; step < 6; ++step) {
        log->clear();
        Step();
        // Compared before the objects are moved. The bodies are kinematic and have no pending
        // move, so the shapes read here are still the ones the step tested.
        EXPECT_EQ(*log, reference.ContactsBeginning()) << "step " << step;
        for (GameObject* go : objects)
            go->transform().SetPosition(go->transform().position() +
                                        Vector3{random.Range(-2.0f, 2.0f), 0.0f, random.Range(-2.0f, 2.0f)});
    }
    // Keeps the test from passing on two empty lists: more than 40 lines means more than 20 pairs
    // must have begun to overlap during the run.
    EXPECT_GT(reference.contacts(), 40u);
}

// Blades on arms on hubs, the hubs turning, the arms sliding and the bodies moving every step,
// some far apart and some sweeping through each other: each step's contacts are still the
// pairs that testing every pair finds beginning.
TEST_F(TriggerContacts, CollidersUnderTurningPartsTouchAsTestingEveryPairSays) {
    Random random(5);
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    std::vector<Transform*> hubs;
    std::vector<Transform*> arms;
    // Colliders are entered here in the order they are created, as EveryPair needs. All are
    // triggers, so the bodies alone decide which overlaps count: two blades never make a contact,
    // a blade and a body do.
    auto add = [&](GameObject& go, bool sphere) {
        Collider* collider = sphere ? static_cast<Collider*>(go.AddComponent<SphereCollider>())
                                    : static_cast<Collider*>(go.AddComponent<BoxCollider>());
        collider->isTrigger = true;
        Record(go);
        objects.push_back(&go);
        colliders.push_back(collider);
    };
    for (int h = 0; h < 12; ++h) {
        GameObject& hub = engine.CreateGameObject("Hub" + std::to_string(h));
        hub.transform().SetPosition({random.Range(-20.0f, 20.0f), 0.0f, random.Range(-20.0f, 20.0f)});
        // The y scale may be negative or close to zero, so the parts below also get mirrored and
        // flattened parents.
        hub.transform().SetLocalScale({random.Range(0.5f, 2.0f), random.Range(-1.5f, 1.5f), random.Range(0.5f, 2.0f)});
        hubs.push_back(&hub.transform());
        for (int a = 0; a < 3; ++a) {
            const std::string name = "Blade" + std::to_string(h) + "_" + std::to_string(a);
            // The arms carry no collider or recorder, so sharing one name does no harm; the blades
            // need names of their own, as the log is compared by name.
            GameObject& arm = engine.CreateGameObject("Arm", &hub.transform());
            arm.transform().SetLocalPosition({random.Range(-4.0f, 4.0f), random.Range(-1.0f, 1.0f), 0.0f});
            arm.transform().SetLocalEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
            arms.push_back(&arm.transform());
            GameObject& blade = engine.CreateGameObject(name, &arm.transform());
            blade.transform().SetLocalPosition({0.0f, 0.0f, random.Range(1.0f, 3.0f)});
            blade.transform().SetLocalScale({random.Range(0.3f, 2.0f), 1.0f, random.Range(0.3f, 3.0f)});
            add(blade, a == 2);
        }
    }
    std::vector<Transform*> bodies;
    for (int b = 0; b < 8; ++b) {
        GameObject& body = engine.CreateGameObject("Body" + std::to_string(b));
        body.transform().SetPosition({random.Range(-20.0f, 20.0f), 0.0f, random.Range(-20.0f, 20.0f)});
        body.AddComponent<Rigidbody>()->isKinematic = true;
        add(body, b % 2 == 0);
        bodies.push_back(&body.transform());
    }
    EveryPair reference(objects, colliders);
    for (int step = 0; step < 40; ++step) {
        log->clear();
        Step();
        EXPECT_EQ(*log, reference.ContactsBeginning()) << "step " << step;
        // Turning a hub moves its arms and blades without changing any of their local positions.
        for (Transform* hub : hubs) hub->Rotate({0.0f, random.Range(5.0f, 40.0f), random.Range(-5.0f, 5.0f)});
        // About three arms in ten slide in a step, and the others only go round with their hub, so
        // changed and unchanged local positions are mixed under the same hub.
        for (Transform* arm : arms)
            if (random.Value() < 0.3f)
                arm->SetLocalPosition(arm->localPosition() + Vector3{random.Range(-0.5f, 0.5f), 0.0f, 0.0f});
        for (Transform* body : bodies)
            body->SetPosition(body->position() + Vector3{random.Range(-1.5f, 1.5f), 0.0f, random.Range(-1.5f, 1.5f)});
    }
    EXPECT_GT(reference.contacts(), 40u);
}

// A kinematic ball of radius 3 at the origin, and a hub under a stand at (x, 0, 0) with blades
// on arms `reach` out along x: under a moving part once the hub turns.
class BladesOnAHub : public TriggerContacts {
protected:
    // The ball is not a trigger, so the blades have to be. Being made before them it is the older
    // side, which is why its line comes first in the expected logs.
    void SetUp() override {
        GameObject& ball = engine.CreateGameObject("Ball");
        ball.AddComponent<SphereCollider>()->radius = 3.0f;
        ball.AddComponent<Rigidbody>()->isKinematic = true;
        Record(ball);
    }
    // The stand holds the place and the hub only turns, so blades swing about (x, 0, 0).
    Transform& Hub(float x) {
        GameObject& stand = engine.CreateGameObject("Stand");
        stand.transform().SetPosition({x, 0.0f, 0.0f});
        return engine.CreateGameObject("Hub", &stand.transform()).transform();
    }
    void Blade(const std::string& name, Transform& hub, float reach) {
        GameObject& arm = engine.CreateGameObject("Arm", &hub);
        arm.transform().SetLocalPosition({reach, 0.0f, 0.0f});
        // Box puts the blade at the world origin, inside the ball, so its local position is set
        // back to zero to bring it to the end of the arm. No step may run between the two.
        Box(name, {0.0f, 0.0f, 0.0f}, true, &arm.transform()).transform().SetLocalPosition(Vector3{0.0f});
    }
    // A first step with the blades away from the ball, then the hub turned half round.
    void SwingRound(Transform& hub) {
        Step();
        // ASSERT leaves only this helper; the calling test still goes on to its own check of the
        // log.
        ASSERT_TRUE(log->empty());
        // Half a turn about y takes a reach along +x to -x, so a blade at x + reach ends up at x -
        // reach.
        hub.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        Step();
    }
};

// The ball's whole size counts when the blade, under a moving part, is told apart from the bodies.
TEST_F(BladesOnAHub, ABladeSwingingIntoABigBodyTouchesIt) {
    Transform& hub = Hub(5.0f);
    // The blade starts at 5 + 1.8 = 6.8 and swings to 3.2, where it covers 2.7 to 3.7. Its centre
    // stays outside the ball, and it touches only because the ball's surface lies at 3.
    Blade("Blade", hub, 1.8f);
    SwingRound(hub);
    EXPECT_EQ(*log, (Lines{"Ball<-Blade", "Blade<-Ball"}));
}

// The short blade is far from the ball, the long one made after it reaches into it. Being about
// the same origin, the long one's reach is not told far by the short one's.
TEST_F(BladesOnAHub, ALongBladeAfterAShortFarOneOnTheSameHubTouches) {
    Transform& hub = Hub(8.0f);
    Blade("Short", hub, 1.0f);
    // After the swing the short blade is at 8 - 1 = 7 and ends at 6.5, well clear of the ball. The
    // long one is at 8 - 5 = 3 and covers 2.5 to 3.5, so it touches.
    Blade("Long", hub, 5.0f);
    SwingRound(hub);
    EXPECT_EQ(*log, (Lines{"Ball<-Long", "Long<-Ball"}));
}

TEST_F(TriggerContacts, ContactCutShortBeginsAgainOnceBackInPlay) {
    Player({0.0f, 0.0f, 0.0f});
    GameObject& first = Box("First", {0.0f, 0.0f, 0.5f});
    GameObject& second = Box("Second", {0.0f, 0.0f, -0.5f});
    // Player and Second do overlap in this step, but Second is switched off before the pair's turn
    // comes. A contact that was not delivered must not be remembered as one already going on.
    first.GetComponent<ContactRecorder>()->onEnter = [&](Collider&) { second.SetActive(false); };
    Step();
    first.GetComponent<ContactRecorder>()->onEnter = nullptr;
    second.SetActive(true);  // back before the next step, still overlapping
    log->clear();
    Step();
    // First is missing on purpose: its contact was delivered in the earlier step and has not
    // ended.
    EXPECT_EQ(*log, (Lines{"Player<-Second", "Second<-Player"}));
}

TEST_F(TriggerContacts, FreedCollidersDropOutSafely) {
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) engine.Destroy(Box("Gone" + std::to_string(i), {0.0f, 0.0f, 0.5f}));
    // The second step runs after the boxes have been freed, so any list that still pointed at them
    // would be read here.
    Step(2);  // freed at the end of the first frame
    Box("Fresh", {0.0f, 0.0f, 0.5f});
    player.transform().SetPosition({0.0f, 0.0f, 0.2f});
    Step();
    // The freed boxes stood where Fresh stands now. Fresh must count as a new collider and not
    // take over anything noted for them.
    EXPECT_EQ(*log, (Lines{"Player<-Fresh", "Fresh<-Player"}));
}

// Chest coins thrown with impulses through a row of triggers: two runs give the same contacts
// at the same frames and the same positions.
std::vector<std::string> ThrowCoins() {
    // Each call builds its own engine and log, so the second run starts from nothing the first has
    // left.
    Engine engine;
    auto log = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < 8; ++i) {
        GameObject& zone = engine.CreateGameObject("Zone" + std::to_string(i));
        zone.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        zone.AddComponent<BoxCollider>()->isTrigger = true;
        // Only the zones record; the coins have no recorder, so each contact gives one line,
        // beginning with "Zone".
        zone.AddComponent<ContactRecorder>()->log = log;
    }
    std::vector<Rigidbody*> coins;
    for (int i = 0; i < 6; ++i) {
        GameObject& coin = engine.CreateGameObject("Coin" + std::to_string(i));
        coin.transform().SetPosition({-1.0f, 2.0f + 0.3f * static_cast<float>(i), 0.0f});
        coin.AddComponent<SphereCollider>()->radius = 0.2f;
        auto* body = coin.AddComponent<Rigidbody>();
        // Each coin gets a different push along x, so they spread out and reach the zones at
        // different moments.
        body->AddForce({3.0f + static_cast<float>(i), 2.0f, 0.0f}, ForceMode::Impulse);
        coins.push_back(body);
    }
    for (int frame = 0; frame < 90; ++frame) {
        // A frame of 1/60 s is shorter than the step of 0.02 s, so frames and steps do not line
        // up. How the steps fall into frames has to repeat between runs as well, and the frame
        // lines in the log make that visible.
        engine.Tick(1.0f / 60.0f);
        log->push_back("frame " + std::to_string(frame));
    }
    for (Rigidbody* coin : coins) {
        const Vector3 p = coin->position();
        // std::to_string writes six decimals, so positions are compared to that precision.
        log->push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
    }
    return *log;
}

TEST(TriggerContactReplay, SameSceneGivesTheSameContactsAndPositions) {
    const auto first = ThrowCoins();
    // Makes sure that coins really did pass through zones, since two runs without any contact
    // would also be equal.
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](const std::string& s) { return s.starts_with("Zone"); }), 6);
    EXPECT_EQ(first, ThrowCoins());
}

// --- shapes ---

struct ShapeCase {
    const char* name;
    bool secondIsSphere;
    Vector3 secondPosition;
    Vector3 secondEuler;
    // Set as the local scale of an object without a parent, so it is the world scale too. For a
    // sphere the largest axis counts.
    Vector3 secondScale;
    bool overlaps;
};

class ColliderShapes : public testing::TestWithParam<ShapeCase> {};

// The first shape is a unit box (half extent 0.5) at the origin, the second a unit box or a
// sphere of radius 0.5 placed as the case says.
TEST_P(ColliderShapes, OverlapAsTheirWorldShapesSay) {
    const ShapeCase& c = GetParam();
    Engine engine;
    BoxCollider* box = engine.CreateGameObject("Box").AddComponent<BoxCollider>();
    GameObject& go = engine.CreateGameObject("Other");
    go.transform().SetPosition(c.secondPosition);
    go.transform().SetEulerAngles(c.secondEuler);
    go.transform().SetLocalScale(c.secondScale);
    Collider* other = c.secondIsSphere ? static_cast<Collider*>(go.AddComponent<SphereCollider>())
                                       : static_cast<Collider*>(go.AddComponent<BoxCollider>());
    // Asked for without a Tick: a world shape is worked out on demand. Both orders are checked,
    // since the answer must not depend on which shape comes first.
    EXPECT_EQ(Overlaps(box->worldShape(), other->worldShape()), c.overlaps);
    EXPECT_EQ(Overlaps(other->worldShape(), box->worldShape()), c.overlaps);
}

// Two unit boxes meet below a distance of 1; with one turned 45 degrees the limit is 0.5 + 0.707 =
// 1.207, between the 1.15 and 1.25 used here. Beside a corner at (0.5, 0.5), a sphere at (0.9,
// 0.9) is 0.566 away and misses, one at (0.8, 0.8) is 0.424 away and touches. In the last case a y
// scale of 2 makes the radius 1, so it reaches 1.5 along x too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderShapes,
    testing::Values(
        ShapeCase{"BoxesFaceToFace", false, {0.99f, 0.0f, 0.0f}, Vector3{0.0f}, Vector3{1.0f}, true},
        ShapeCase{"BoxesApart", false, {1.01f, 0.0f, 0.0f}, Vector3{0.0f}, Vector3{1.0f}, false},
        // Turned 45 degrees about y its corner reaches 0.707 towards the first box.
        ShapeCase{"TurnedBoxCornerReaches", false, {1.15f, 0.0f, 0.0f}, {0.0f, 45.0f, 0.0f}, Vector3{1.0f}, true},
        ShapeCase{"TurnedBoxCornerShort", false, {1.25f, 0.0f, 0.0f}, {0.0f, 45.0f, 0.0f}, Vector3{1.0f}, false},
        // Diagonal neighbours: bounding spheres meet, the turned boxes do not.
        ShapeCase{"TurnedBoxesEdgeToCorner", false, {1.1f, 1.1f, 0.0f}, {0.0f, 0.0f, 45.0f}, Vector3{1.0f}, false},
        ShapeCase{"ScaledBoxReaches", false, {1.4f, 0.0f, 0.0f}, Vector3{0.0f}, {2.0f, 1.0f, 1.0f}, true},
        ShapeCase{"SphereTouchesFace", true, {0.99f, 0.0f, 0.0f}, Vector3{0.0f}, Vector3{1.0f}, true},
        // Beside a corner: inside the box's bounding sphere, outside the box's rounded corner.
        ShapeCase{"SphereBesideCorner", true, {0.9f, 0.9f, 0.0f}, Vector3{0.0f}, Vector3{1.0f}, false},
        ShapeCase{"SphereAtCorner", true, {0.8f, 0.8f, 0.0f}, Vector3{0.0f}, Vector3{1.0f}, true},
        ShapeCase{"SphereScaledByLargestAxis", true, {1.4f, 0.0f, 0.0f}, Vector3{0.0f}, {1.0f, 2.0f, 1.0f}, true}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(ColliderShape, CenterAndParentScaleMoveTheWorldShape) {
    Engine engine;
    GameObject& parent = engine.CreateGameObject("Parent");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.transform().SetLocalScale(Vector3{2.0f});
    GameObject& child = engine.CreateGameObject("Child", &parent.transform());
    auto* sphere = child.AddComponent<SphereCollider>();
    sphere->center = {0.0f, 1.0f, 0.0f};
    sphere->radius = 0.25f;
    auto* box = child.AddComponent<BoxCollider>();
    box->size = {1.0f, 2.0f, 3.0f};

    const WorldShape s = sphere->worldShape();
    // The centre offset is scaled with the object: (0, 1, 0) becomes (0, 2, 0) and is added to the
    // parent's place. The radius likewise goes from 0.25 to 0.5, and the box's half size doubles
    // back to its full size.
    ExpectNear(s.center, {10.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(s.boundingRadius, 0.5f);
    ExpectNear(box->worldShape().halfExtents, {1.0f, 2.0f, 3.0f});
}

TEST(ColliderShape, SpheresTouchingCountAsOverlapping) {
    WorldShape a;
    a.boundingRadius = 0.5f;
    WorldShape b = a;
    // The distance equals the sum of the radii, 0.5 + 0.5. These values are exact in binary, so
    // the check really is about the limit itself, which counts as touching.
    b.center = {1.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Overlaps(a, b));
    b.center.x = 1.001f;
    EXPECT_FALSE(Overlaps(a, b));
}

// --- what a collider keeps between steps ---

// Limb, with a trigger box, under Holder; Carrier has a body of its own.
struct Rig {
    GameObject& holder;
    GameObject& limb;
    GameObject& carrier;
};

struct BodyCase {
    const char* name;
    std::function<void(Rig&)> before;  // done before the collider has looked its body up
    // Run after a step has made the collider look up its body, so it tests whether a kept answer
    // is dropped.
    std::function<void(Engine&, Rig&)> change;
    const char* bodyOn;  // the object whose body is the collider's afterwards, "" for none
};

class AttachedBody : public testing::TestWithParam<BodyCase> {};

TEST_P(AttachedBody, FollowsParentsAndComponents) {
    const BodyCase& c = GetParam();
    Engine engine;
    Rig rig{engine.CreateGameObject("Holder"), engine.CreateGameObject("Limb"), engine.CreateGameObject("Carrier")};
    rig.limb.transform().SetParent(&rig.holder.transform());
    auto* box = rig.limb.AddComponent<BoxCollider>();
    box->isTrigger = true;
    rig.carrier.AddComponent<Rigidbody>()->isKinematic = true;
    if (c.before) c.before(rig);
    engine.Tick(kStep);  // the step looks the body up and keeps it
    // The search up through the parents is the reference; here it shows that the kept body was
    // right before the change.
    EXPECT_EQ(box->attachedRigidbody(), rig.limb.GetComponentInParent<Rigidbody>());

    c.change(engine, rig);

    // No step runs between the change and this question, so the collider has to notice by itself
    // that its kept body no longer holds.
    Rigidbody* body = box->attachedRigidbody();
    EXPECT_EQ(body, rig.limb.GetComponentInParent<Rigidbody>());
    EXPECT_EQ(body ? body->gameObject().name() : "", c.bodyOn);
}

// The cases change the answer at different distances from the collider: on its own object, on its
// parent, or by hanging either of them under another object. A destroyed body must be given up at
// once, before the end of the frame frees it.
INSTANTIATE_TEST_SUITE_P(
    Changes, AttachedBody,
    testing::Values(
        BodyCase{"BodyAddedToTheParent", nullptr, [](Engine&, Rig& r) { r.holder.AddComponent<Rigidbody>(); },
                 "Holder"},
        BodyCase{"BodyAddedToItsOwnObject", nullptr, [](Engine&, Rig& r) { r.limb.AddComponent<Rigidbody>(); }, "Limb"},
        BodyCase{"ParentMovedUnderABody", nullptr,
                 [](Engine&, Rig& r) { r.holder.transform().SetParent(&r.carrier.transform()); }, "Carrier"},
        BodyCase{"MovedUnderABody", nullptr,
                 [](Engine&, Rig& r) { r.limb.transform().SetParent(&r.carrier.transform()); }, "Carrier"},
        BodyCase{"ParentMovedOutFromUnderABody", [](Rig& r) { r.holder.transform().SetParent(&r.carrier.transform()); },
                 [](Engine&, Rig& r) { r.holder.transform().SetParent(nullptr); }, ""},
        BodyCase{"BodyDestroyed", [](Rig& r) { r.holder.AddComponent<Rigidbody>(); },
                 [](Engine& e, Rig& r) { e.Destroy(*r.holder.GetComponent<Rigidbody>()); }, ""},
        BodyCase{"NearerBodyDestroyed",
                 [](Rig& r) {
                     // Limb now has two bodies above it, Holder's and Carrier's. The nearer one
                     // counts first, and once it is destroyed the answer has to fall back to the
                     // farther one instead of to none.
                     r.holder.transform().SetParent(&r.carrier.transform());
                     r.holder.AddComponent<Rigidbody>();
                 },
                 [](Engine& e, Rig& r) { e.Destroy(*r.holder.GetComponent<Rigidbody>()); }, "Carrier"},
        // A body's object going inactive takes nothing away: the collider is out of play with it.
        BodyCase{"BodyObjectDeactivated", [](Rig& r) { r.holder.transform().SetParent(&r.carrier.transform()); },
                 [](Engine&, Rig& r) { r.carrier.SetActive(false); }, "Carrier"}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerContacts, ABodyAddedAfterTheStepsBeganMakesTheContact) {
    GameObject& holder = engine.CreateGameObject("Holder");
    Record(holder);
    Box("Board", {0.0f, 0.0f, 0.0f}, true, &holder.transform());
    Box("Obstacle", {0.0f, 0.0f, 0.5f});
    // The boxes overlap during both steps but have no body, so the pair is passed over. Nothing
    // moves afterwards; the new body alone has to bring it into play.
    Step(2);
    EXPECT_TRUE(log->empty());
    holder.AddComponent<Rigidbody>()->isKinematic = true;
    Step();
    EXPECT_EQ(*log, (Lines{"Board<-Obstacle", "Holder<-Obstacle", "Obstacle<-Board"}));
}

// A change to one side of a pair of boxes whose bounding spheres meet all along: only the exact
// test tells them apart. `on` makes them overlap, off puts them back as they were.
struct PairChange {
    const char* name;
    // Takes both objects so that a case can change either side, and must be able to undo itself,
    // as the test applies it, takes it back and applies it again.
    std::function<void(GameObject& player, GameObject& obstacle, bool on)> apply;
};

class KeptExactTest : public TriggerContacts, public testing::WithParamInterface<PairChange> {};

// The answer of the last step's exact test is kept only while neither shape changes: each change
// that makes the boxes overlap, and undoing it, shows in the contacts at the next step.
TEST_P(KeptExactTest, AnyChangeOfEitherShapeTestsThePairAgain) {
    GameObject& parent = engine.CreateGameObject("Parent");
    GameObject& player = Player({0.0f, 0.0f, 0.0f});
    // At a distance of 1.2 the faces are 0.2 apart, while the bounding spheres, 0.866 each,
    // overlap. The parent is there for the case that moves the obstacle through it.
    GameObject& obstacle = Box("Obstacle", {1.2f, 0.0f, 0.0f}, false, &parent.transform());
    // The first step tests the pair, the second can reuse the answer, so the change comes when
    // there is a kept "apart" to get rid of.
    Step(2);
    ASSERT_TRUE(log->empty());

    GetParam().apply(player, obstacle, true);
    // Two steps again: the first must find the overlap, the second must not report it anew.
    Step(2);
    EXPECT_EQ(*log, (Lines{"Player<-Obstacle", "Obstacle<-Player"}));

    GetParam().apply(player, obstacle, false);
    // The undone change has to be seen as a parting. If the kept "overlapping" survived it, the
    // last step would add nothing and the log would stay at two lines.
    Step(2);
    GetParam().apply(player, obstacle, true);
    Step();
    EXPECT_EQ(log->size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptExactTest,
    testing::Values(PairChange{"ObstacleTurned",
                               [](GameObject&, GameObject& o, bool on) {
                                   o.transform().SetLocalEulerAngles({0.0f, on ? 45.0f : 0.0f, 0.0f});
                               }},
                    PairChange{"ObstacleScaled",
                               [](GameObject&, GameObject& o, bool on) {
                                   o.transform().SetLocalScale({on ? 1.5f : 1.0f, 1.0f, 1.0f});
                               }},
                    PairChange{"ObstacleParentMoved",
                               [](GameObject&, GameObject& o, bool on) {
                                   o.transform().parent()->SetPosition({on ? -0.3f : 0.0f, 0.0f, 0.0f});
                               }},
                    PairChange{"ObstacleCentreMoved",
                               [](GameObject&, GameObject& o, bool on) {
                                   o.GetComponent<BoxCollider>()->center = {on ? -0.3f : 0.0f, 0.0f, 0.0f};
                               }},
                    PairChange{"ObstacleResized",
                               [](GameObject&, GameObject& o, bool on) {
                                   o.GetComponent<BoxCollider>()->size = {on ? 1.5f : 1.0f, 1.0f, 1.0f};
                               }},
                    PairChange{"PlayerMoved",
                               [](GameObject& p, GameObject&, bool on) {
                                   p.transform().SetPosition({on ? 0.3f : 0.0f, 0.0f, 0.0f});
                               }}),
    [](const testing::TestParamInfo<PairChange>& info) { return std::string(info.param.name); });

// --- a collider's reach ---

struct ReachCase {
    const char* name;
    int depth;       // transforms from the known one down to the collider's
    float spread;    // local positions in [-spread, spread]
    float minScale;  // scale axes in [minScale, maxScale], each turned negative at random
    float maxScale;
    Vector3 knownAt;      // where the transform whose pose is at hand stands
    bool knownIsTheRoot;  // or it stands under a turned and stretched parent
};

class ColliderReach : public testing::TestWithParam<ReachCase> {};

// Chains of turned, stretched and mirrored transforms under one whose world pose is at hand: the
// reach holds the bounding sphere of the world shape, as the shape is made after the move.
TEST_P(ColliderReach, HoldsTheBoundingSphereOfTheWorldShape) {
    const ReachCase& c = GetParam();
    // One sequence for all trials of a case, so each of the 200 chains is different but the run
    // can be repeated.
    Random random(3);
    auto scale = [&] {
        Vector3 s;
        // Drawn anew for each axis, so a scale can mirror one axis and leave the others, besides
        // stretching them unevenly.
        for (int axis = 0; axis < 3; ++axis)
            s[axis] = random.Range(c.minScale, c.maxScale) * (random.Value() < 0.3f ? -1.0f : 1.0f);
        return s;
    };
    auto spread = [&] {
        return Vector3{random.Range(-c.spread, c.spread), random.Range(-c.spread, c.spread),
                       random.Range(-c.spread, c.spread)};
    };
    auto turn = [&] {
        return Vector3{random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)};
    };
    for (int trial = 0; trial < 200; ++trial) {
        Engine engine;
        GameObject* top = nullptr;
        if (!c.knownIsTheRoot) {
            top = &engine.CreateGameObject("Above");
            top->transform().SetLocalEulerAngles(turn());
            top->transform().SetLocalScale(scale());
        }
        GameObject& known = engine.CreateGameObject("Known", top ? &top->transform() : nullptr);
        known.transform().SetPosition(c.knownAt);
        known.transform().SetLocalEulerAngles(turn());
        known.transform().SetLocalScale(scale());
        std::vector<Transform*> chain;
        Transform* parent = &known.transform();
        // Each link hangs under the one before, and the collider goes on the last.
        for (int d = 0; d < c.depth; ++d) {
            parent = &engine.CreateGameObject("Link", parent).transform();
            chain.push_back(parent);
        }
        Collider* collider = nullptr;
        if (trial % 2 == 0) {
            auto* box = parent->gameObject().AddComponent<BoxCollider>();
            // The added 0.1 keeps each side above zero.
            box->size = glm::abs(spread()) + Vector3{0.1f};
            collider = box;
        } else {
            auto* sphere = parent->gameObject().AddComponent<SphereCollider>();
            sphere->radius = random.Range(0.1f, c.spread + 0.1f);
            collider = sphere;
        }
        collider->center = spread();
        (void)collider->worldShape();  // every pose at hand, then the chain below Known moves
        for (Transform* link : chain) {
            link->SetLocalPosition(spread());
            link->SetLocalEulerAngles(turn());
            link->SetLocalScale(scale());
        }
        // The case under test is a known pose at the top with none at hand for the collider's own
        // transform. If either fails, the bound below would be checking something else.
        ASSERT_TRUE(known.transform().worldPoseKnown());
        ASSERT_FALSE(parent->worldPoseKnown());
        // Must be asked for before worldShape, which works out the missing poses on the way.
        const Collider::Reach reach = collider->worldReach();
        const WorldShape shape = collider->worldShape();
        // One sphere lies inside another if the distance between centres plus the inner radius is
        // no more than the outer radius. There is no tolerance, so the reach has to leave room for
        // its own rounding: a reach slightly too small could rule out a pair that touches.
        EXPECT_LE(glm::distance(shape.center, reach.center) + shape.boundingRadius, reach.radius) << "trial " << trial;
    }
}

// Far from the origin, near 4000, neighbouring floats are about 0.0002 apart, so that case puts
// the most weight on the margin for rounding. The cases with a parent above Known give it a pose
// that is itself turned and stretched unevenly.
INSTANTIATE_TEST_SUITE_P(
    Chains, ColliderReach,
    testing::Values(ReachCase{"OneLink", 1, 3.0f, 0.5f, 2.0f, {1.0f, 2.0f, 3.0f}, true},
                    ReachCase{"DeepChain", 5, 2.0f, 0.3f, 1.7f, {-4.0f, 0.0f, 9.0f}, true},
                    ReachCase{"UnderATurnedStretchedParent", 3, 2.0f, 0.2f, 3.0f, {5.0f, 1.0f, -2.0f}, false},
                    ReachCase{"FarOutOnALongLevel", 3, 5.0f, 0.5f, 2.0f, {3000.0f, 20.0f, -4000.0f}, true},
                    ReachCase{"TinyScales", 4, 1.0f, 0.001f, 0.01f, {0.0f, 0.0f, 0.0f}, false}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// Around the known origin, as far as the arm and the box's half diagonal reach, and not so much
// farther that it tells nothing.
TEST(ColliderReach, IsAboutTheArmAndTheBoxAroundTheKnownOrigin) {
    Engine engine;
    GameObject& hub = engine.CreateGameObject("Hub");
    hub.transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& arm = engine.CreateGameObject("Arm", &hub.transform());
    auto* box = arm.AddComponent<BoxCollider>();
    box->size = {2.0f, 2.0f, 2.0f};
    (void)box->worldShape();
    // Moving the arm after its shape was worked out leaves only the hub with a pose at hand. The
    // arm is now 5 away from it, by 3, 4, 5.
    arm.transform().SetLocalPosition({3.0f, 4.0f, 0.0f});
    arm.transform().SetLocalEulerAngles({0.0f, 70.0f, 0.0f});
    const Collider::Reach reach = box->worldReach();
    EXPECT_EQ(reach.center, (Vector3{10.0f, 0.0f, 0.0f}));
    // The arm's length plus half the box's diagonal, about 5 + 1.732 = 6.732. The upper limit of
    // twice that keeps the reach useful: a huge radius would hold the shape but rule nothing out.
    const float needed = 5.0f + std::sqrt(3.0f);
    EXPECT_GE(reach.radius, needed);
    EXPECT_LT(reach.radius, 2.0f * needed);
}

// Known > Arm > Hand, a box on Hand, and Spare beside Arm; Arm turned, so that the chain below
// Known has no world pose at hand.
struct ReachChain {
    Transform& known;
    Transform& arm;
    Transform& hand;
    Transform& spare;
    BoxCollider& box;
};

struct ReachChange {
    const char* name;
    std::function<void(ReachChain&)> apply;
    // Whether the reach must differ from the one before. False for pure turns, which leave each
    // distance on the way as it was.
    bool movesTheReach;
};

class KeptReach : public testing::TestWithParam<ReachChange> {};

// After the change, the reach is the one a new collider of the same size on the same object works
// out, to the last bit; a part that only turns keeps the reach it had.
TEST_P(KeptReach, FollowsThePlacesOnTheWayTheKnownPoseAndTheSize) {
    Engine engine;
    Transform& known = engine.CreateGameObject("Known").transform();
    known.SetPosition({5.0f, 0.0f, 0.0f});
    Transform& arm = engine.CreateGameObject("Arm", &known).transform();
    arm.SetLocalPosition({2.0f, 0.0f, 0.0f});
    Transform& hand = engine.CreateGameObject("Hand", &arm).transform();
    hand.SetLocalPosition({0.0f, 1.0f, 0.0f});
    Transform& spare = engine.CreateGameObject("Spare", &known).transform();
    spare.SetLocalPosition({0.0f, 0.0f, 9.0f});
    auto* box = hand.gameObject().AddComponent<BoxCollider>();
    box->size = {1.0f, 2.0f, 1.0f};
    (void)box->worldShape();
    (void)spare.position();
    ReachChain chain{known, arm, hand, spare, *box};
    // Drops the world poses of Arm and Hand while Known keeps its own, so the reach is counted
    // from Known.
    arm.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // Spare loses its pose as well, so the cases can choose whether a hand moved under it starts
    // from Known or from Spare.
    spare.SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    // Makes the box work out its reach and keep it; the change must then be noticed against this.
    const Collider::Reach before = box->worldReach();

    GetParam().apply(chain);

    ASSERT_FALSE(hand.worldPoseKnown());
    // A second collider on the same object goes through the same transforms but has nothing kept,
    // so it gives the value to compare with. Centre and size are copied after the change, as some
    // cases alter them.
    auto* twin = hand.gameObject().AddComponent<BoxCollider>();
    twin->center = box->center;
    twin->size = box->size;
    const Collider::Reach kept = box->worldReach();
    const Collider::Reach fresh = twin->worldReach();
    EXPECT_EQ(kept.center, fresh.center);
    EXPECT_EQ(kept.radius, fresh.radius);
    // Guards both ways: a case that is meant to move the reach must really do so, and a pure turn
    // must leave it exactly equal.
    EXPECT_EQ(kept.center != before.center || kept.radius != before.radius, GetParam().movesTheReach);
}

// The cases that change Known ask for its matrix afterwards, which puts its pose at hand again.
// Being known is then no sign that the pose is still the one the reach was counted from.
INSTANTIATE_TEST_SUITE_P(Changes, KeptReach,
                         testing::Values(ReachChange{"ArmMoves",
                                                     [](ReachChain& c) {
                                                         c.arm.SetLocalPosition({4.0f, 0.0f, 0.0f});
                                                     },
                                                     true},
                                         ReachChange{"HandStretches",
                                                     [](ReachChain& c) {
                                                         c.hand.SetLocalScale({3.0f, 1.0f, 1.0f});
                                                     },
                                                     true},
                                         ReachChange{"HandMovesUnderAnotherParent",
                                                     [](ReachChain& c) { c.hand.SetParent(&c.spare, false); }, true},
                                         ReachChange{"HandMovesUnderAnotherKnownParent",
                                                     [](ReachChain& c) {
                                                         c.hand.SetParent(&c.spare, false);
                                                         (void)c.spare.localToWorldMatrix();
                                                     },
                                                     true},
                                         ReachChange{"ArmMovesAndKnownStretchesAndIsKnownAgain",
                                                     [](ReachChain& c) {
                                                         c.arm.SetLocalPosition({3.0f, 0.0f, 1.0f});
                                                         // Changes a link and the known pose together, so
                                                         // renewing the reach for one of the two reasons must
                                                         // not lose the other.
                                                         c.known.SetLocalScale({2.0f, 2.0f, 2.0f});
                                                         (void)c.known.localToWorldMatrix();
                                                     },
                                                     true},
                                         ReachChange{"KnownMovesAndIsKnownAgain",
                                                     [](ReachChain& c) {
                                                         c.known.SetPosition({-5.0f, 2.0f, 0.0f});
                                                         (void)c.known.localToWorldMatrix();
                                                     },
                                                     true},
                                         ReachChange{"KnownStretchesAndIsKnownAgain",
                                                     [](ReachChain& c) {
                                                         c.known.SetLocalScale({2.0f, 2.0f, 2.0f});
                                                         (void)c.known.localToWorldMatrix();
                                                     },
                                                     true},
                                         ReachChange{"BoxGrows",
                                                     [](ReachChain& c) {
                                                         c.box.size = {4.0f, 4.0f, 4.0f};
                                                     },
                                                     true},
                                         ReachChange{"CentreMoves",
                                                     [](ReachChain& c) {
                                                         c.box.center = {0.0f, 3.0f, 0.0f};
                                                     },
                                                     true},
                                         ReachChange{"ArmOnlyTurns",
                                                     [](ReachChain& c) {
                                                         // Turning the arm swings the hand about, but the
                                                         // lengths of 2 and 1 that the reach adds up stay the
                                                         // same.
                                                         c.arm.SetLocalEulerAngles({0.0f, 80.0f, 10.0f});
                                                     },
                                                     false},
                                         ReachChange{"HandOnlyTurns",
                                                     [](ReachChain& c) {
                                                         c.hand.Rotate({0.0f, 0.0f, 45.0f});
                                                     },
                                                     false}),
                         [](const testing::TestParamInfo<ReachChange>& info) { return std::string(info.param.name); });

struct ShapeChange {
    const char* name;
    // Gets both colliders as well as the holder, since a change has to alter the box and the
    // sphere alike to pass the last check of the test.
    std::function<void(GameObject& holder, BoxCollider& box, SphereCollider& sphere)> apply;
};

class KeptWorldShape : public testing::TestWithParam<ShapeChange> {};

// After the change, each collider's world shape is the one a new collider of the same size, on
// an object in the same place, works out.
TEST_P(KeptWorldShape, FollowsTheTransformAndTheSize) {
    Engine engine;
    GameObject& holder = engine.CreateGameObject("Holder");
    holder.transform().SetPosition({1.0f, 2.0f, 3.0f});
    GameObject& limb = engine.CreateGameObject("Limb", &holder.transform());
    limb.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    auto* box = limb.AddComponent<BoxCollider>();
    auto* sphere = limb.AddComponent<SphereCollider>();
    // Makes both colliders work out a shape before the change, and keeps a copy to compare with.
    const WorldShape boxBefore = box->worldShape();
    const WorldShape sphereBefore = sphere->worldShape();

    GetParam().apply(holder, *box, *sphere);

    // Made after the change and given the same local pose under the same parent, so its colliders
    // compute their shapes afresh from the same inputs.
    GameObject& twin = engine.CreateGameObject("Twin", &holder.transform());
    twin.transform().SetLocalPosition(limb.transform().localPosition());
    twin.transform().SetLocalRotation(limb.transform().localRotation());
    twin.transform().SetLocalScale(limb.transform().localScale());
    auto* twinBox = twin.AddComponent<BoxCollider>();
    twinBox->center = box->center;
    twinBox->size = box->size;
    auto* twinSphere = twin.AddComponent<SphereCollider>();
    twinSphere->center = sphere->center;
    twinSphere->radius = sphere->radius;
    // Each row holds the kept shape, the fresh one and the one before the change, first for the
    // box and then for the sphere.
    const std::tuple<WorldShape, WorldShape, WorldShape> shapes[] = {
        {box->worldShape(), twinBox->worldShape(), boxBefore},
        {sphere->worldShape(), twinSphere->worldShape(), sphereBefore}};
    for (const auto& [kept, fresh, before] : shapes) {
        // Exact equality is meant: the same inputs must give the same floats, so a small
        // difference points to a shape that was not worked out again in full.
        EXPECT_EQ(kept.center, fresh.center);
        EXPECT_EQ(kept.rotation, fresh.rotation);
        EXPECT_EQ(kept.halfExtents, fresh.halfExtents);
        EXPECT_EQ(kept.boundingRadius, fresh.boundingRadius);
        // At least one field must have changed, or a case that did nothing would pass with an old
        // shape.
        EXPECT_TRUE(kept.center != before.center || kept.rotation != before.rotation ||
                    kept.halfExtents != before.halfExtents || kept.boundingRadius != before.boundingRadius);
    }
}

// Two cases act through the parent and leave the limb's own transform alone; the other two change
// plain fields of the colliders without touching any transform. A kept shape has to be checked
// against both kinds of input.
INSTANTIATE_TEST_SUITE_P(Changes, KeptWorldShape,
                         testing::Values(ShapeChange{"ParentMoved",
                                                     [](GameObject& h, BoxCollider&, SphereCollider&) {
                                                         h.transform().SetPosition({-4.0f, 0.0f, 0.0f});
                                                     }},
                                         ShapeChange{"ParentScaled",
                                                     [](GameObject& h, BoxCollider&, SphereCollider&) {
                                                         h.transform().SetLocalScale({2.0f, 1.0f, 3.0f});
                                                     }},
                                         ShapeChange{"CentreMoved",
                                                     [](GameObject&, BoxCollider& b, SphereCollider& s) {
                                                         b.center = {0.0f, 1.0f, 0.0f};
                                                         s.center = {0.0f, 0.0f, 1.0f};
                                                     }},
                                         ShapeChange{"Resized",
                                                     [](GameObject&, BoxCollider& b, SphereCollider& s) {
                                                         b.size = {2.0f, 0.5f, 1.0f};
                                                         s.radius = 1.5f;
                                                     }}),
                         [](const testing::TestParamInfo<ShapeChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
