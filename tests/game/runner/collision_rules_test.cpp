/*
 * These tests call the skater's trigger handler with hand-built colliders and check what follows
 * for the crash, the continue, the finish line and the end target; one test instead lets physics
 * report the contact. Build lays the road, runs one frame so the skater takes his path, then marks
 * the game on and him moving, so later checks for false show a real change. From there the order
 * of calls is the story: a crash, a continue, a second crash, or a finish line followed by the
 * target. EndTargetTest adds a chest and a camera and brings him to the end target before its
 * checks.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/player_controller.h"
#include "game/world/camera_controller.h"
#include "game/world/chest_controller.h"
#include "game/world/obs_controller.h"
#include "tests/game/runner/skater_scene.h"
#include "tests/game/world/road_pieces.h"

namespace game {
namespace {

using engine::Vector3;
using testing::BodyPose;
using testing::BuildSkaterScene;
using testing::kFirstRagdoll;
using testing::kSecondRagdoll;
using testing::Line;
using testing::SkaterScene;

// Pushed velocities are scaled and divided by mass, so they are compared axis by axis within this
// margin, not for equality.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Body i of n gets (i + 1) times 8 along the first ragdoll's body i up and -5 along its right.
Vector3 ExpectedVelocity(const BodyPose& directions, float mass, std::size_t i) {
    // Body 1 of the first ragdoll has k = 2, up (0, 1, 0), right (0, 0, -1) and mass 2: (0, 16, 0)
    // plus (0, 0, 10), halved, is (0, 8, 5). The table's directions can stand for world directions
    // because the default road runs along +z and leaves the skater unturned. On a road along +x
    // this sum would not match without turning the result as well.
    const float k = static_cast<float>(i + 1);
    return (directions.up * 8.0f * k + directions.right * -5.0f * k) / mass;
}

// An obstacle as content has it: the typed root and a tagged collider below it.
engine::BoxCollider& AddObstacle(engine::Engine& engine, const std::string& name, Vector3 position, bool typed = true) {
    // The tag and the collider sit on the child, while the ObsController sits on the root, so a
    // handler given the collider has to look up the hierarchy to find what to remove. With typed
    // false the root carries no ObsController, but the child still counts as an obstacle by its
    // tag.
    engine::GameObject& root = engine.CreateGameObject(name);
    root.transform().SetPosition(position);
    if (typed) root.AddComponent<ObsController>()->type = ObsController::Type::Hammer;
    engine::GameObject& head = engine.CreateGameObject("Head", &root.transform());
    head.tag = "Obstacle";
    auto* collider = head.AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    return *collider;
}

// Unlike AddObstacle this puts tag and collider on one object with no parent. The name equals the
// tag, which has no effect on the rules tested here.
engine::BoxCollider& AddTagged(engine::Engine& engine, const std::string& tag, Vector3 position) {
    engine::GameObject& object = engine.CreateGameObject(tag);
    object.tag = tag;
    object.transform().SetPosition(position);
    auto* collider = object.AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    return *collider;
}

// The engine is declared before the scene, so the scene, which holds a reference and raw pointers
// into it, is destroyed first. Tests that build their own engine leave Build uncalled, so only one
// skater exists at a time in them.
class CollisionRulesTest : public ::testing::Test {
protected:
    SkaterScene& Build(const std::vector<Vector3>& road = Line({0, 0, 0}, {0, 0, 100}, 11),
                       const std::vector<BodyPose>& second = kSecondRagdoll) {
        // SkaterScene has a reference member and no default constructor, so it cannot be a plain
        // member filled in later; the optional lets it be constructed here, once the engine is
        // there.
        scene_.emplace(BuildSkaterScene(engine, road, {0, 0, 0}, kFirstRagdoll, second));
        // The path is taken at start, so a frame has to pass before he is set moving. He is not
        // moving during it, which leaves his distance at 0.
        scene_->Tick();
        scene_->game->isGameOn = true;
        scene_->player->SetMoveStatus(true);
        return *scene_;
    }

    // Copies the values, so a later push of the same bodies cannot change what was saved for
    // comparison.
    std::vector<Vector3> Velocities(const std::vector<engine::Rigidbody*>& bodies) const {
        std::vector<Vector3> v;
        for (const engine::Rigidbody* body : bodies) v.push_back(body->velocity);
        return v;
    }

    engine::Engine engine;
    engine::LogCapture log;

private:
    std::optional<SkaterScene> scene_;
};

TEST_F(CollisionRulesTest, AnObstacleThrowsTheFirstRagdollHarderBodyByBody) {
    SkaterScene& s = Build();
    engine::BoxCollider& hit = AddObstacle(engine, "Hammer", {0, 0, 5});
    s.player->OnTriggerEnter(hit);

    EXPECT_TRUE(s.player->isCollided);
    EXPECT_FALSE(s.player->isMoving);
    EXPECT_TRUE(s.characterAC->GetBool("isMove")) << "the riding animation is left alone";
    EXPECT_FALSE(s.particle->isPlaying());
    EXPECT_FALSE(s.animatedBody->activeSelf());
    EXPECT_TRUE(s.ragdollBody->activeSelf());
    EXPECT_FALSE(s.ragdollBody2->activeSelf());
    // The remembered obstacle is the tagged child that was hit, not the typed root above it.
    // Removing the root is left to the continue.
    EXPECT_EQ(s.player->lastCollidedObstacle.get(), &hit.gameObject());
    EXPECT_FALSE(s.game->isGameOn);
    for (std::size_t i = 0; i < s.doll.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ExpectNear(s.doll[i]->velocity, ExpectedVelocity(kFirstRagdoll[i], kFirstRagdoll[i].mass, i));
    }
    // The second ragdoll is held back for a crash after a continue, so this one must leave its
    // bodies at rest.
    for (const engine::Rigidbody* body : s.doll2) EXPECT_EQ(body->velocity, Vector3{0.0f});
}

TEST_F(CollisionRulesTest, ASecondObstacleWhileDownDoesNothing) {
    SkaterScene& s = Build();
    engine::BoxCollider& first = AddObstacle(engine, "First", {0, 0, 5});
    engine::BoxCollider& second = AddObstacle(engine, "Second", {0, 0, 6});
    s.player->OnTriggerEnter(first);
    const std::vector<Vector3> pushed = Velocities(s.doll);
    // The first crash turned the game off. Turning it on again by hand makes the last check
    // telling: a second crash that was handled would turn it off once more.
    s.game->isGameOn = true;

    s.player->OnTriggerEnter(second);
    EXPECT_EQ(Velocities(s.doll), pushed);
    EXPECT_EQ(s.player->lastCollidedObstacle.get(), &first.gameObject());
    EXPECT_TRUE(s.game->isGameOn);
}

TEST_F(CollisionRulesTest, AContinueRemovesTheObstacleAndPutsHimBackOnTheBoard) {
    SkaterScene& s = Build();
    engine::BoxCollider& hit = AddObstacle(engine, "Hammer", {0, 0, 5});
    // A Ref turns false when its object is destroyed, where a raw pointer would dangle. It is
    // taken to the root, because the whole obstacle has to go and not just the collider that was
    // hit.
    const engine::Ref<engine::GameObject> obstacle = engine::RefTo(engine.FindByPath("Hammer"));
    s.player->OnTriggerEnter(hit);
    // Continuing puts him back where he fell and does not set him moving: the distance is still
    // the same after the Tick below.
    const float fellAt = s.player->distance;

    s.player->ContinueFromLastPoint();
    EXPECT_FALSE(s.player->isCollided);
    EXPECT_TRUE(s.player->isSecondPlay);
    EXPECT_FALSE(s.ragdollBody->activeSelf());
    EXPECT_TRUE(s.animatedBody->activeSelf());
    EXPECT_FALSE(s.ragdollBody2->activeSelf()) << "the second ragdoll is not touched";
    s.Tick();
    EXPECT_FALSE(obstacle) << "the obstacle's typed root goes with its collider";
    EXPECT_FLOAT_EQ(s.player->distance, fellAt);
}

// With no ObsController above the collider there is no root to remove, so the obstacle stays, yet
// the continue must still bring the riding body back.
TEST_F(CollisionRulesTest, AnUntypedObstacleStaysAfterAContinue) {
    SkaterScene& s = Build();
    engine::BoxCollider& hit = AddObstacle(engine, "Rock", {0, 0, 5}, /*typed=*/false);
    s.player->OnTriggerEnter(hit);
    s.player->ContinueFromLastPoint();
    s.Tick();
    EXPECT_NE(engine.FindByPath("Rock/Head"), nullptr);
    EXPECT_TRUE(s.animatedBody->activeSelf());
}

// Two tables meet in the expected value: directions from the first ragdoll, masses from the
// second. Body 0 should get (-5, 8, 0); its own right of (0, 0, 1) would give (0, 8, -5) instead.
// Body 4, with k = 5 and mass 5, should get (-25, 0, 40) / 5 = (-5, 0, 8).
TEST_F(CollisionRulesTest, ACrashAfterAContinueThrowsTheSecondRagdollAlongTheFirstOnesDirections) {
    SkaterScene& s = Build();
    s.player->OnTriggerEnter(AddObstacle(engine, "First", {0, 0, 5}));
    const std::vector<Vector3> firstPush = Velocities(s.doll);
    s.player->ContinueFromLastPoint();
    s.Tick();

    s.player->OnTriggerEnter(AddObstacle(engine, "Second", {0, 0, 9}));
    EXPECT_TRUE(s.player->isCollided);
    EXPECT_TRUE(s.ragdollBody2->activeSelf());
    EXPECT_FALSE(s.ragdollBody->activeSelf());
    EXPECT_FALSE(s.animatedBody->activeSelf());
    // The second crash must push the second ragdoll alone. Pushing the first again would alter the
    // velocities saved after the first crash.
    EXPECT_EQ(Velocities(s.doll), firstPush);
    for (std::size_t i = 0; i < s.doll2.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ExpectNear(s.doll2[i]->velocity, ExpectedVelocity(kFirstRagdoll[i], kSecondRagdoll[i].mass, i));
    }
}

TEST_F(CollisionRulesTest, AShorterSecondRagdollPushesOnlyTheBodiesItHas) {
    // The first ragdoll keeps five bodies while the second has three, so a push loop that counted
    // by the first would run past the end of the second list.
    const std::vector<BodyPose> three(kSecondRagdoll.begin(), kSecondRagdoll.begin() + 3);
    SkaterScene& s = Build(Line({0, 0, 0}, {0, 0, 100}, 11), three);
    s.player->OnTriggerEnter(AddObstacle(engine, "First", {0, 0, 5}));
    s.player->ContinueFromLastPoint();
    s.player->OnTriggerEnter(AddObstacle(engine, "Second", {0, 0, 9}));
    // A fatal check, because the loop below indexes three by the size of doll2.
    ASSERT_EQ(s.doll2.size(), 3u);
    for (std::size_t i = 0; i < s.doll2.size(); ++i)
        ExpectNear(s.doll2[i]->velocity, ExpectedVelocity(kFirstRagdoll[i], three[i].mass, i));
}

TEST_F(CollisionRulesTest, RidingIntoAnObstacleOnThePathCrashesHimThere) {
    SkaterScene& s = Build();
    auto* body = s.player->gameObject().AddComponent<engine::Rigidbody>();
    // The contact comes from the physics step in this test, so the skater needs a body and a
    // trigger of his own. Being kinematic, the body is moved by the path and not by forces.
    body->isKinematic = true;
    s.player->gameObject().AddComponent<engine::BoxCollider>()->isTrigger = true;
    // The road lies at height 0 and the skater rides 0.35 above it, so the obstacle is put at his
    // height and the boxes meet along z alone.
    AddObstacle(engine, "Hammer", {0, 0.35f, 10});
    // At 8 units a second, 120 frames cover 16 units, well past the obstacle at 10, so the loop
    // ends even when no contact is reported.
    for (int frame = 0; frame < 120 && !s.player->isCollided; ++frame) s.Tick();
    ASSERT_TRUE(s.player->isCollided);
    // The two unit boxes touch once he is within 1 of it.
    EXPECT_GE(s.player->distance, 9.0f);
    // He moves 8 / 60, about 0.133, a frame, so he can be at most one step past 9 when the contact
    // is noticed. The 68th step is the first beyond it, at about 9.07.
    EXPECT_LE(s.player->distance, 9.0f + 8.0f / 60.0f + kTolerance);
    EXPECT_TRUE(s.ragdollBody->activeSelf());
}

TEST_F(CollisionRulesTest, TheFinishLineSendsHimOnAtSevenWhateverTheFinger) {
    struct Case {
        bool vibration;
        std::vector<std::string> log;
    };
    // A fresh engine and log for either setting keep the first pass from leaking into the second.
    // The capture starts before the scene is built, so comparing its whole text also proves that
    // nothing else was logged.
    for (const Case& c : {Case{true, {"#vibration success"}}, Case{false, {}}}) {
        SCOPED_TRACE(c.vibration ? "vibration on" : "vibration off");
        engine::Engine fresh;
        engine::LogCapture captured;
        SkaterScene s = BuildSkaterScene(fresh, Line({0, 0, 0}, {0, 0, 100}, 11), {0, 0, 0});
        s.data->vibration = c.vibration;
        s.Tick();
        s.game->isGameOn = true;
        s.player->SetMoveStatus(true);
        s.player->OnTriggerEnter(AddTagged(fresh, "FinishLine", {0, 0, 1}));
        EXPECT_EQ(captured.Texts(), c.log);
        EXPECT_FLOAT_EQ(s.player->speed, 7.0f);
        EXPECT_FALSE(s.player->isMoving);
        EXPECT_TRUE(s.player->isMoveToTarget);
        EXPECT_FALSE(s.game->isGameOn);

        // Lifting the finger would stop an ordinary ride. Past the finish line it must not: 60
        // frames at speed 7 still carry him 7 units on.
        s.player->SetMoveStatus(false);
        const float before = s.player->distance;
        s.Tick(60);
        EXPECT_NEAR(s.player->distance, before + 7.0f, 1e-3f);
    }
}

// The contacts come while he is riding in a running game, the state in which a tag wrongly taken
// for an obstacle or a finish line would change these flags.
TEST_F(CollisionRulesTest, OtherTagsAreIgnored) {
    SkaterScene& s = Build();
    s.player->OnTriggerEnter(AddTagged(engine, "Player", {0, 0, 1}));
    s.player->OnTriggerEnter(AddTagged(engine, "Untagged", {0, 0, 1}));
    EXPECT_TRUE(s.player->isMoving);
    EXPECT_FALSE(s.player->isCollided || s.player->isMoveToTarget);
    EXPECT_TRUE(s.game->isGameOn);
    EXPECT_TRUE(s.animatedBody->activeSelf());
}

// At the end target: a road along +x, so the skater's forward is +x.
class EndTargetTest : public CollisionRulesTest {
protected:
    SkaterScene& Arrive(int32_t danceMaxIndex, int32_t newDanceShown) {
        // Stored before the scene is built, so the value is in place however early it is read;
        // danceMaxIndex has to wait until Build has created the data manager.
        engine.preferences().SetInt("new_dance_shown", newDanceShown);
        SkaterScene& s = Build(Line({0, 0, 0}, {100, 0, 0}, 11));
        s.data->danceMaxIndex = danceMaxIndex;
        engine::GameObject& chest = engine.CreateGameObject("Chest");
        chestAC = chest.AddComponent<engine::Animator>();
        chest.AddComponent<ChestController>()->chestAC = engine::RefTo(chestAC);
        camera = engine.CreateGameObject("Camera").AddComponent<CameraController>();

        // SetTrailPosition frees the trail from the board. The finish line then starts the ride to
        // the target, and the frame after it hangs the trail on the skater, so the local position
        // saved next is measured in his space, as is the one it is compared with.
        s.player->SetTrailPosition();
        s.player->OnTriggerEnter(AddTagged(engine, "FinishLine", {1, 0, 0}));
        s.Tick();
        trailLocalBefore = s.trail->transform().localPosition();
        s.player->OnTriggerEnter(AddTagged(engine, "TargetFinish", {2, 0, 0}));
        return s;
    }

    // Gives 0 when no dance trigger was set, its number when exactly one was, and -1 for more than
    // one. With isDance2 and isDance4 both set, found goes from 0 to 2 to -1, so a double trigger
    // cannot pass for a valid dance.
    [[nodiscard]] static int DanceOn(const engine::Animator& animator) {
        int found = 0;
        for (int n = 1; n <= 9; ++n)
            if (animator.WasTriggerSet("isDance" + std::to_string(n))) found = found == 0 ? n : -1;
        return found;
    }

    engine::Animator* chestAC = nullptr;
    CameraController* camera = nullptr;
    Vector3 trailLocalBefore{0.0f};
};

TEST_F(EndTargetTest, TheSkaterStopsTheChestOpensTheCameraClosesInAndTheTrailSteps) {
    SkaterScene& s = Arrive(5, 1);
    EXPECT_FALSE(s.player->isMoveToTarget);
    EXPECT_FALSE(s.particle->isPlaying());
    EXPECT_TRUE(chestAC->WasTriggerSet("isRun"));
    EXPECT_TRUE(camera->animationBegin);
    EXPECT_FALSE(s.animatedBody->activeSelf());
    ASSERT_EQ(s.trail->transform().parent(), &s.player->transform());
    // 1.5 along his forward (+x), then 2 along the trail's parent z.
    ExpectNear(s.trail->transform().localPosition(), trailLocalBefore + Vector3{1.5f, 0, 2});

    // Arrive ends in the middle of a ride to the target, so half a second without progress shows
    // that the target really stopped him.
    const float stoppedAt = s.player->distance;
    s.Tick(30);
    EXPECT_FLOAT_EQ(s.player->distance, stoppedAt);
}

// With the flag at 0 the dance is danceMaxIndex - 1: 6 gives 5 and 5 gives 4. With the flag at 1
// it is drawn at random from 1 up to danceMaxIndex - 1, so 5 gives 1 to 4, and a danceMaxIndex of
// 1 still gives dance 1. Dance 5 is the one played by the second dancer.
TEST_F(EndTargetTest, TheDanceIsTheNewestOneUntilItHasBeenShownThenAnyUnlockedOne) {
    struct Case {
        int32_t danceMaxIndex;
        int32_t newDanceShown;
        std::set<int> dances;  // that the seeds below give
        bool onSecondDancer;
    };
    const std::vector<Case> cases = {
        {5, 1, {1, 2, 3, 4}, false},
        {6, 0, {5}, true},
        {5, 0, {4}, false},
        {1, 1, {1}, false},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // The draw depends on the seed, so 24 fixed seeds make the run repeatable. They must
        // between them produce the full set of dances, which the comparison with seen checks after
        // the loop.
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE("danceMaxIndex " + std::to_string(c.danceMaxIndex) + ", new_dance_shown " +
                         std::to_string(c.newDanceShown) + ", seed " + std::to_string(seed));
            engine::Engine fresh;
            fresh.random().Seed(seed);
            fresh.preferences().SetInt("new_dance_shown", c.newDanceShown);
            SkaterScene s = BuildSkaterScene(fresh, Line({0, 0, 0}, {100, 0, 0}, 11), {0, 0, 0});
            s.data->danceMaxIndex = c.danceMaxIndex;
            s.Tick();
            s.player->OnTriggerEnter(AddTagged(fresh, "TargetFinish", {2, 0, 0}));

            const engine::GameObject& shown = c.onSecondDancer ? *s.danceBody2 : *s.dancerBody;
            const engine::GameObject& other = c.onSecondDancer ? *s.dancerBody : *s.danceBody2;
            EXPECT_TRUE(shown.activeSelf());
            EXPECT_FALSE(other.activeSelf());
            EXPECT_EQ(DanceOn(*other.GetComponent<engine::Animator>()), 0);
            const int dance = DanceOn(*shown.GetComponent<engine::Animator>());
            EXPECT_TRUE(c.dances.contains(dance)) << "dance " << dance;
            seen.insert(dance);
            // Arriving leaves the flag at 1 whatever it was before, so a new dance is forced just
            // once. The default of -1 keeps a missing entry from passing.
            EXPECT_EQ(fresh.preferences().GetInt("new_dance_shown", -1), 1);
        }
        EXPECT_EQ(seen, c.dances) << "danceMaxIndex " << c.danceMaxIndex;
    }
}

}  // namespace
}  // namespace game
