// The shipped skater on the shipped Level1: knocked off his board he falls as one jointed body and
// lies still on the road (or on the ground below, past its edge) in view of the camera, and the
// chest's coins land beside the chest.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "game/world/chest_controller.h"
#include "game/world/path_getter.h"
#include "game/world/road_ground.h"

namespace game {
namespace {

// Loads the shipped settings and Main scene into a real engine and steps it by hand in fixed 1/60
// s ticks. The fixture borrows the player and the main path from the running scene. One helper
// makes the player crash, and others measure where the ragdoll's bodies lie relative to the path
// and how fast they move. The tests check the ground lookup, the ragdoll's make-up, a fall on the
// road, a fall past its edge, and the chest's coins. Positions are judged across and above the
// path, so the checks follow it wherever it runs.
constexpr float kFrame = 1 / 60.f;
constexpr float kRoadHalfWidth = 2.0f;
// Still: no body moves faster than this.
constexpr float kRestingSpeed = 0.1f;

class ShippedRagdoll : public ::testing::Test {
protected:
    // Gives each test its own engine and scene. A failed ASSERT here keeps the test body from
    // running, so the tests may use player_ and path_ without checking them again.
    void SetUp() override {
        std::string error;
        auto settings = engine::Settings::Load(GK_SOURCE_DIR "/content/settings.json", {}, &error);
        ASSERT_TRUE(settings) << error;
        engine::EngineConfig config;
        config.contentDir = GK_SOURCE_DIR "/content";
        config.settings = std::move(*settings);
        engine_.emplace(std::move(config));
        ASSERT_TRUE(engine_->LoadSceneNow("Main"));
        engine_->Tick(kFrame);
        ASSERT_TRUE(GameController::instance && GameController::instance->levelBuilt());
        ASSERT_TRUE(PlayerController::instance && PathGetter::instance && PathGetter::instance->mainPath);
        player_ = PlayerController::instance.get();
        path_ = PathGetter::instance->mainPath.get();
    }
    void Seconds(float seconds) {
        // The tick count is rounded, since a float quotient that lands just under 30 for half a
        // second would otherwise be cut to 29. Passing kFrame gives exactly one tick.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine_->Tick(kFrame);
    }
    // Rides for a second, then meets an obstacle where he stands.
    void Crash() {
        GameController::instance->StartGame();
        Seconds(0.5f);
        player_->SetMoveStatus(true);
        Seconds(1.0f);
        engine::GameObject& obstacle = engine_->CreateGameObject("Obstacle");
        obstacle.tag = "Obstacle";
        obstacle.transform().SetPosition(player_->transform().position());
        obstacle.AddComponent<engine::BoxCollider>()->isTrigger = true;
        // Noted before the tick in which the obstacle takes effect, so later distances are
        // measured from where he was hit and not from where he slid.
        crashedAt_ = player_->transform().position();
        Seconds(kFrame);
        ASSERT_TRUE(player_->isCollided);
        ASSERT_TRUE(player_->ragdollBody->activeSelf());
    }
    // Collects the bodies afresh on each call. The joint test uses it without a crash, the falling
    // tests after one.
    [[nodiscard]] std::vector<engine::Rigidbody*> Bodies() const {
        return player_->ragdollBody->GetComponentsInChildren<engine::Rigidbody>(true);
    }
    // How far a point stands off the path's centre line, across the road, and above the road.
    [[nodiscard]] std::pair<float, float> AcrossAndAbove(engine::Vector3 point) const {
        // Finds the path's own point for this place, then projects the offset from it onto the
        // path's right and up directions. The first result is unsigned, so both edges are treated
        // alike; the second is negative below the road. A point 0.5 to the left and 0.1 up gives
        // {0.5, 0.1}.
        const float along = path_->PlaceOf(point).distance;
        const engine::Quaternion heading = path_->GetRotationAtDistance(along);
        const engine::Vector3 offset = point - path_->GetPointAtDistance(along);
        return {std::abs(glm::dot(offset, heading * engine::kRight)), glm::dot(offset, heading * engine::kUp)};
    }
    void ExpectAllStill() const {
        for (const engine::Rigidbody* body : Bodies()) {
            EXPECT_LT(glm::length(body->velocity), kRestingSpeed) << body->gameObject().name();
            // Spin gets ten times the linear limit, so 1.0 against 0.1.
            EXPECT_LT(glm::length(body->angularVelocity), 10.0f * kRestingSpeed) << body->gameObject().name();
        }
    }

    // Members are destroyed in reverse order, so the log capture outlives the engine and is still
    // there while the engine shuts down. The engine is optional because its config exists only
    // once SetUp has read the settings.
    engine::LogCapture log_;
    std::optional<engine::Engine> engine_;
    PlayerController* player_ = nullptr;
    const platform::bezier::VertexPath* path_ = nullptr;
    engine::Vector3 crashedAt_{0.0f};
};

TEST_F(ShippedRagdoll, TheGroundIsTheRoadWhereItRunsAndThePlaneBelowItElsewhere) {
    const RoadGround& ground = *player_->GetComponent<RoadGround>();
    const float middle = path_->length() / 2.0f;
    const engine::Vector3 centre = path_->GetPointAtDistance(middle);
    const engine::Quaternion heading = path_->GetRotationAtDistance(middle);
    const engine::Vector3 right = heading * engine::kRight;
    // Taken at the middle of the path but also used for the two points past its end, so those
    // cases rely on the path keeping much the same heading up to there.
    const engine::Vector3 forward = heading * engine::kForward;
    struct Case {
        const char* where;
        engine::Vector3 point;
        bool onRoad;
    };
    // With a half width of 2.0 the edge cases stand 1.9 to the right and 2.1 to the left of the
    // centre line. Past the end, 0.3 still counts as road and 2.0 does not. A point 0.2 under the
    // road must get the ground, although it is right on the centre line.
    const Case cases[] = {
        {"over the centre line", centre + engine::Vector3{0.0f, 0.5f, 0.0f}, true},
        {"just inside the edge", centre + right * (kRoadHalfWidth - 0.1f) + engine::kUp * 0.1f, true},
        {"just past the edge", centre - right * (kRoadHalfWidth + 0.1f) + engine::kUp * 0.1f, false},
        {"fallen under the road", centre - engine::kUp * 0.2f, false},
        {"just past the path's end", path_->GetPoint(path_->NumPoints() - 1) + forward * 0.3f + engine::kUp * 0.1f,
         true},
        {"well past the path's end", path_->GetPoint(path_->NumPoints() - 1) + forward * 2.0f + engine::kUp * 0.1f,
         false},
    };
    for (const Case& c : cases) {
        const engine::SurfacePlane surface = ground.SurfaceUnder(c.point);
        const float height =
            c.onRoad ? path_->GetPointAtDistance(path_->PlaceOf(c.point).distance).y : ground.groundHeight();
        EXPECT_NEAR(surface.point.y, height, 1e-3f) << c.where;
        // For a unit normal, 0.999 allows a lean of about 2.5 degrees.
        EXPECT_NEAR(glm::dot(surface.normal, engine::kUp), 1.0f, 1e-3f) << c.where << ": Level1 is flat";
    }
    // With this gap, the point 0.2 under the road above still lies more than 0.2 over the ground,
    // so that case sits between the two surfaces.
    EXPECT_LT(ground.groundHeight(), centre.y - 0.4f) << "the ground lies below the road";
}

TEST_F(ShippedRagdoll, HasJointsAtHipsKneesWaistShouldersElbowsAndNeckAndAPersonsWeight) {
    const std::vector<engine::Rigidbody*> bodies = Bodies();
    float mass = 0.0f;
    int joints = 0;
    for (const engine::Rigidbody* body : bodies) {
        mass += body->mass;
        if (const auto* joint = body->GetComponent<engine::Joint>()) {
            ++joints;
            // Counting joints alone would also accept one that is tied to nothing.
            EXPECT_TRUE(joint->connectedBody) << body->gameObject().name();
            EXPECT_GT(joint->angleLimit, 0.0f);
        }
    }
    // Eleven bodies hung together as one tree need ten links, which leaves a single root without a
    // joint.
    EXPECT_EQ(bodies.size(), 11u);
    EXPECT_EQ(joints, 10) << "every body but the pelvis hangs on another";
    EXPECT_GT(mass, 55.0f);
    EXPECT_LT(mass, 95.0f);
}

TEST_F(ShippedRagdoll, KnockedOverOnTheRoadHeLiesStillOnItWithinTwoSeconds) {
    Crash();
    Seconds(0.5f);
    // Starts below every possible height, so the first body always sets it, even where the road
    // lies at a negative height.
    float highest = -INFINITY;
    for (const engine::Rigidbody* body : Bodies()) highest = std::max(highest, body->position().y);
    EXPECT_LT(highest, crashedAt_.y + 1.5f) << "knocked over, not thrown into the air";

    // Together with the half second above this makes the two seconds of the test's name, 120 ticks
    // after the crash.
    Seconds(1.5f);
    ExpectAllStill();
    for (const engine::Rigidbody* body : Bodies()) {
        const auto [across, above] = AcrossAndAbove(body->position());
        const std::string name = body->gameObject().name();
        EXPECT_LT(across, kRoadHalfWidth) << name << " lies on the road";
        EXPECT_GT(above, 0.0f) << name;
        // Measured at each body's position, so one limb or the head held up higher than this is
        // enough to fail.
        EXPECT_LT(above, 0.45f) << name << " lies down";
        EXPECT_LT(glm::distance(body->position(), crashedAt_), 2.5f) << name << " lies where he fell";
    }
}

TEST_F(ShippedRagdoll, PastTheRoadsEdgeHeFallsToTheGroundBelowAndLiesThere) {
    Crash();
    // Off to his left, where the crash pushes him, over the edge, before he has moved.
    engine::Transform& ragdoll = player_->ragdollBody->transform();
    // Moves the ragdoll's root by 2.0 + 0.5 = 2.5 along its parent's x axis. This has to come
    // straight after the crash, before the bodies have fallen onto the road.
    ragdoll.SetLocalPosition(ragdoll.localPosition() - engine::Vector3{kRoadHalfWidth + 0.5f, 0.0f, 0.0f});
    Seconds(2.0f);
    ExpectAllStill();
    const float ground = player_->GetComponent<RoadGround>()->groundHeight();
    for (const engine::Rigidbody* body : Bodies()) {
        const std::string name = body->gameObject().name();
        // Still measured against the path, whose sideways direction holds beyond the road's edge
        // too.
        EXPECT_GT(AcrossAndAbove(body->position()).first, kRoadHalfWidth) << name;
        EXPECT_GT(body->position().y, ground) << name;
        EXPECT_LT(body->position().y, ground + 0.45f) << name << " lies on the ground";
    }
}

TEST_F(ShippedRagdoll, TheChestsCoinsLandBesideItAndStayThere) {
    ASSERT_TRUE(ChestController::instance);
    const ChestController& chest = *ChestController::instance;
    // The coins fly at the skater, who stands at the end target by then.
    const engine::GameObject* target = engine_->Find("TargetFinish");
    ASSERT_TRUE(target);
    // Puts the player at the target's place along the path; the single tick that follows lets the
    // scene take up the new distance before the chest starts.
    player_->distance = path_->PlaceOf(target->transform().position()).distance;
    Seconds(kFrame);
    ChestController::instance->StartChestAnim();
    // 4.35 s in all, or 261 ticks, after which the coins must already be at rest.
    Seconds(1.35f + 3.0f);
    const engine::Vector3 at = chest.transform().position();
    const float ground = player_->GetComponent<RoadGround>()->groundHeight();
    // With an empty list the loop below would pass without checking a coin.
    ASSERT_FALSE(chest.chestCoinsRB.empty());
    for (const auto& coin : chest.chestCoinsRB) {
        ASSERT_TRUE(coin);
        const std::string name = coin->gameObject().name();
        EXPECT_LT(glm::length(coin->velocity), kRestingSpeed) << name;
        // On the road the chest stands on, or on the ground below it past its end.
        EXPECT_GT(coin->position().y, ground) << name << " has not fallen through";
        const float aboveRoad = AcrossAndAbove(coin->position()).second;
        const float aboveGround = coin->position().y - ground;
        // The nearer of the two surfaces counts. If the road were 0.5 above the ground, a coin
        // 0.05 over the ground would have 0.45 and 0.05 and pass, while one hanging halfway would
        // have 0.25 twice and fail.
        EXPECT_LT(std::min(std::abs(aboveRoad), aboveGround), 0.2f) << name << " lies flat on the road or the ground";
        const engine::Vector3 off = coin->position() - at;
        // Only the horizontal distance, so a coin that dropped below the road is not counted as
        // farther away for it.
        EXPECT_LT(std::hypot(off.x, off.z), 6.0f) << name << " lies beside the chest";
    }
}

}  // namespace
}  // namespace game
