/*
 * Checks the reward box from its first frame to its removal by reading the scale and label text as
 * frames pass. CreateBox builds the box from a code template and sets its amount, and each test
 * then advances the clock and samples the result.
 */
#include "game/ui/reward_box.h"

#include <gtest/gtest.h>

#include "game/ui/ui_controller.h"
#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

using testing::kFrame;

class RewardBoxTest : public testing::UiSceneTest {
protected:
    // The box as UIController makes it: instantiated, then its amount set before it starts.
    RewardBox& CreateBox(int32_t money) {
        // The controller gives UIController::instance a value, which the closing test watches to
        // see when the scene is reloaded.
        Object("UI").AddComponent<UIController>();
        testing::CodePrefab prefab([this](engine::Engine&, engine::Transform*) -> engine::GameObject& {
            engine::GameObject& root = Element("RewardBox");
            auto* box = root.AddComponent<RewardBox>();
            box->moneyText = engine::RefTo(&Label("MoneyText", &root, "0"));
            return root;
        });
        engine::Ref<engine::GameObject> root = engine().Instantiate(prefab, {}, engine::Identity());
        RewardBox* box = root->GetComponent<RewardBox>();
        box->money = money;
        return *box;
    }
    [[nodiscard]] static float Scale(const RewardBox& box) { return box.transform().localScale().x; }
};

TEST_F(RewardBoxTest, ShowsItsAmountFromTheFirstFrameOfThePopIn) {
    RewardBox& box = CreateBox(150);
    Tick();
    EXPECT_EQ(box.moneyText->text, "150");
    EXPECT_GT(Scale(box), 0.0f);
    EXPECT_LT(Scale(box), 0.2f) << "the pop-in starts from nothing";
    while (engine().time().elapsed < 0.5) {
        Tick();
        EXPECT_EQ(box.moneyText->text, "150");
    }
}

TEST_F(RewardBoxTest, PopsInToOnePointOneThenSettlesAtOne) {
    RewardBox& box = CreateBox(10);
    float peak = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Tick();
        peak = std::max(peak, Scale(box));
        EXPECT_EQ(box.transform().localScale(), engine::Vector3(Scale(box))) << "a uniform scale";
    }
    // The peak is compared with 1.1 itself, so some frame has to show the full overshoot and not
    // step across it.
    EXPECT_FLOAT_EQ(peak, 1.1f);
    EXPECT_FLOAT_EQ(Scale(box), 1.0f);
}

TEST_F(RewardBoxTest, ClosingPopsOutThenReloadsTheSceneAndRemovesTheBox) {
    RewardBox& box = CreateBox(150);
    RunFor(0.5f);
    // A Ref turns false once its object is destroyed, so it can still be asked after the reload,
    // when box may no longer be touched.
    const engine::Ref<engine::GameObject> root = engine::RefTo(&box.gameObject());
    box.Disappear();
    Tick();
    EXPECT_GT(Scale(box), 1.0f) << "out to 1.1 first";
    // The pop-out is still running after one frame and these 0.3 seconds, and is over 0.12 seconds
    // later, which brackets its length.
    RunFor(0.3f);
    ASSERT_TRUE(UIController::instance) << "not before the pop-out ends";
    RunFor(0.12f);
    EXPECT_FALSE(root);
    EXPECT_FALSE(UIController::instance) << "the scene was reloaded";
}

}  // namespace
}  // namespace game
