// The shipped skater on the shipped main scene: his bones move as he rides, and every dance
// at the finish is a motion of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"

namespace game {
namespace {

// Plays the shipped Main scene in fixed ticks and reads the skater's pose as the local rotations
// of a few chosen bones. Poses are compared by the largest angle any one of those bones has
// turned. One test follows the animator from standing through riding to stopping, and the other
// plays the seven dances and compares them with each other.
constexpr float kFrame = 1 / 60.f;
// Paths are looked up from the body's own transform. The order matters, because the riding test
// picks the right upper leg by its index, 5.
const char* const kBones[] = {"Pelvis",
                              "Pelvis/Spine/Chest/LeftUpperArm",
                              "Pelvis/Spine/Chest/RightUpperArm",
                              "Pelvis/Spine/Chest/LeftUpperArm/LeftLowerArm",
                              "Pelvis/LeftUpperLeg",
                              "Pelvis/RightUpperLeg",
                              "Pelvis/Spine/Chest/Head"};

// The angle between two rotations, in degrees.
float Degrees(engine::Quaternion a, engine::Quaternion b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product slightly over 1, where acos would give NaN, hence the cap.
    const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
    // The dot product is the cosine of half the angle: 0.966 gives 15 degrees, doubled to 30.
    return glm::degrees(2.0f * std::acos(dot));
}

class ShippedSkater : public ::testing::Test {
protected:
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
        ASSERT_TRUE(PlayerController::instance);
        // Borrowed from the running scene, so it is of use only while engine_ lives.
        player_ = PlayerController::instance.get();
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine_->Tick(kFrame);
    }
    // The local rotations of the bones below `body`.
    std::vector<engine::Quaternion> Pose(const engine::GameObject& body) const {
        std::vector<engine::Quaternion> pose;
        for (const char* bone : kBones) {
            const engine::Transform* t = body.transform().Find(bone);
            EXPECT_TRUE(t) << bone;
            // A missing bone fails the test but still adds an entry, so every pose has the same
            // length and the same index means the same bone.
            pose.push_back(t ? t->localRotation() : engine::Identity());
        }
        return pose;
    }
    static float Largest(const std::vector<engine::Quaternion>& a, const std::vector<engine::Quaternion>& b) {
        float largest = 0.0f;
        // Walks by the size of a, so b must be at least as long; poses from Pose always match.
        for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, Degrees(a[i], b[i]));
        return largest;
    }

    engine::LogCapture log_;
    std::optional<engine::Engine> engine_;
    PlayerController* player_ = nullptr;
};

TEST_F(ShippedSkater, KicksOffThenPushesAndGlidesWhileRidingAndStandsWhenStopped) {
    GameController::instance->StartGame();
    Seconds(0.5f);
    const engine::GameObject& body = *player_->animatedBody;
    const engine::Animator& animator = *player_->characterAC;
    EXPECT_EQ(animator.currentState(), "Stand");
    // Kept as the reference for both the riding and the stopped pose.
    const auto standing = Pose(body);

    player_->SetMoveStatus(true);
    Seconds(0.1f);
    EXPECT_EQ(animator.currentState(), "RunStart");
    Seconds(0.6f);
    EXPECT_EQ(animator.currentState(), "Ride");
    // Moments of the push cycle: gliding, the back foot down beside the board, swept back.
    std::vector<std::vector<engine::Quaternion>> cycle;
    // Six samples 0.3 s apart span 1.5 s from first to last.
    for (int i = 0; i < 6; ++i) {
        cycle.push_back(Pose(body));
        Seconds(0.3f);
    }
    float swing = 0.0f;
    // Compares every pair of samples, so the full swing is found whichever phase of the push the
    // first sample happens to catch.
    for (const auto& a : cycle)
        for (const auto& b : cycle) swing = std::max(swing, Degrees(a[5], b[5]));
    EXPECT_GT(swing, 30.0f) << "the pushing leg swings through the cycle";
    EXPECT_GT(Largest(cycle[0], standing), 10.0f) << "riding is not the standing pose";

    player_->SetMoveStatus(false);
    Seconds(0.5f);
    EXPECT_EQ(animator.currentState(), "Stopped");
    // Some difference is allowed, since the stopped state need not match the standing one exactly.
    EXPECT_LT(Largest(Pose(body), standing), 12.0f) << "stopped, he stands as before the start";
}

TEST_F(ShippedSkater, EveryDanceMovesHimItsOwnWay) {
    std::vector<std::vector<engine::Quaternion>> poses;
    for (int dance = 1; dance <= 7; ++dance) {
        // Dances 1 to 4 belong to one body and 5 to 7 to the other, each with its own animator.
        engine::GameObject& body = dance <= 4 ? *player_->dancerBody : *player_->danceBody2;
        body.SetActive(true);
        auto* animator = body.GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        animator->SetTrigger("isDance" + std::to_string(dance));
        Seconds(0.6f);
        EXPECT_EQ(animator->currentState(), "Dance" + std::to_string(dance));
        const auto first = Pose(body);
        float moved = 0.0f;
        for (int i = 0; i < 8; ++i) {
            Seconds(0.1f);
            // Measured against the first pose over 0.8 s, so a dance that holds a single pose
            // stays near 0 and fails.
            moved = std::max(moved, Largest(first, Pose(body)));
        }
        EXPECT_GT(moved, 15.0f) << "dance " << dance << " keeps moving";
        poses.push_back(first);
    }
    // Checks each of the 21 pairs once. Local rotations under the same bone paths make poses from
    // the two bodies comparable, and one bone differing by more than 15 degrees is enough to tell
    // two dances apart.
    for (std::size_t a = 0; a < poses.size(); ++a)
        for (std::size_t b = a + 1; b < poses.size(); ++b)
            EXPECT_GT(Largest(poses[a], poses[b]), 15.0f) << "dances " << a + 1 << " and " << b + 1 << " look alike";
}

}  // namespace
}  // namespace game
