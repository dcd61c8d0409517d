/*
 * Runs a StoreManager on a test panel frame by frame and checks its money label, its watch button
 * and which waiter gets the reward of a finished video. BuildStore wires the scene, so a starting
 * balance has to be stored before it is called. A balance change goes through DataManager and the
 * label follows once the counter is started; RecordCount then samples the label and
 * ExpectShrinkingStepsTo judges the samples. The later tests turn on AdManager's shared
 * deservedReward flag, which one waiter consumes and which stays set when nobody is waiting.
 */
#include "game/services/store_manager.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/ui/ui_controller.h"
#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

using platform::ads::AdKind;
using testing::kFrame;

class StoreManagerTest : public testing::UiSceneTest {
protected:
    // The store's label and button references are assigned inside the creation batch, and the Tick
    // after it gives the store its first frame with everything wired. The label starts empty, so
    // it holds a number only because that first frame writes the balance.
    StoreManager& BuildStore(bool videos = true) {
        AddDataManager();
        AddAdManager(videos);
        engine::GameObject& panel = Element("StorePanel");
        engine().BeginCreationBatch();
        store = panel.AddComponent<StoreManager>();
        label = &Label("UserMoneyText", &panel, "");
        engine::GameObject& button = Element("WatchAdsButton", &panel, false);
        watchButton = button.AddComponent<engine::Button>();
        watchButton->onClick.push_back({engine::RefTo(&panel), "StoreManager", "OnPressWatchAdsButton", std::nullopt});
        store->userMoneyText = engine::RefTo(label);
        store->watchAdsButton = engine::RefTo(button.GetComponent<engine::RectTransform>());
        engine().EndCreationBatch();
        Tick();
        return *store;
    }

    // `from`, then the label's value each frame until it stops changing for a few frames.
    std::vector<int> RecordCount(int from) {
        // The label is read once before the first Tick because UpdateMoneyText already makes a
        // step during its own call; starting from the next frame would lose that step.
        std::vector<int> shown{from, std::stoi(label->text)};
        int still = 0;
        // Five unchanged frames in a row end the recording, and 600 frames cap it so that a
        // counter that never settles cannot hang the test.
        for (int frame = 0; frame < 600 && still < 5; ++frame) {
            Tick();
            const int value = std::stoi(label->text);
            if (value == shown.back()) {
                ++still;
            } else {
                still = 0;
                shown.push_back(value);
            }
        }
        return shown;
    }

    // For 1000 to 400 the difference is 600, so the first step must be within 2 of 100; for 250 to
    // 1250 it must be within 2 of 166.7. The size check comes first because the code below indexes
    // the second element.
    static void ExpectShrinkingStepsTo(const std::vector<int>& shown, int from, int to) {
        ASSERT_GE(shown.size(), 10u) << "counted, not jumped";
        EXPECT_EQ(shown.front(), from);
        EXPECT_EQ(shown.back(), to);
        const int firstStep = std::abs(shown[1] - shown[0]);
        EXPECT_NEAR(firstStep, std::abs(to - from) / 6.0, 2.0) << "about a sixth of the difference at 60 fps";
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i] < shown[i - 1], to < from) << "every step moves toward the target";
            // A step is compared with the one before it, so the first comparison needs three
            // samples.
            if (i >= 2) {
                EXPECT_LE(std::abs(shown[i] - shown[i - 1]), std::abs(shown[i - 1] - shown[i - 2]));
            }
        }
    }

    StoreManager* store = nullptr;
    engine::Text* label = nullptr;
    engine::Button* watchButton = nullptr;
};

TEST_F(StoreManagerTest, StartShowsTheStoredBalance) {
    Store("CurrentMoney", 1234);
    BuildStore();
    EXPECT_EQ(label->text, "1234");
    EXPECT_EQ(StoreManager::instance.get(), store);
}

TEST_F(StoreManagerTest, APurchaseCountsTheLabelDownInShrinkingSteps) {
    Store("CurrentMoney", 1000);
    BuildStore();
    // A purchase is a negative increase: 1000 - 600 leaves 400. The label does not move until
    // UpdateMoneyText is called.
    DataManager::instance->IncreaseMoney(-600);
    store->UpdateMoneyText();
    ExpectShrinkingStepsTo(RecordCount(1000), 1000, 400);
    EXPECT_EQ(label->text, "400");
}

TEST_F(StoreManagerTest, AWatchedVideoCreditsAThousandAndCountsUp) {
    Store("CurrentMoney", 250);
    BuildStore();
    ASSERT_TRUE(WaitForVideo());
    // One more frame lets the store notice the loaded video and show its button before the click.
    Tick();
    watchButton->Click();
    EXPECT_EQ(network().adOnScreen(), AdKind::RewardedVideo);
    FinishVideo();
    EXPECT_EQ(Stored("CurrentMoney"), 1250);
    EXPECT_FALSE(AdManager::instance->deservedReward) << "the video is rewarded once";
    ExpectShrinkingStepsTo(RecordCount(250), 250, 1250);
    EXPECT_EQ(label->text, "1250");
}

TEST_F(StoreManagerTest, ALongFrameMovesStraightToTheTargetAndThenShowsTheStoredBalance) {
    Store("CurrentMoney", 1000);
    BuildStore();
    // The counter's step grows with the frame time: a sixth per 1/60 s frame is a rate of 10 per
    // second, and 10 * 0.1 s covers the whole difference. This long frame has to come first,
    // because UpdateMoneyText steps with the time of the latest frame.
    Tick(1, 0.1f);
    DataManager::instance->IncreaseMoney(-600);
    store->UpdateMoneyText();
    EXPECT_EQ(label->text, "400") << "the whole difference in one step";
    // A change the counter was not told of: its last step writes the balance as it is then.
    DataManager::instance->IncreaseMoney(5);
    Tick(1, 0.1f);
    EXPECT_EQ(label->text, "405");
}

TEST_F(StoreManagerTest, ALabelThatIsNotANumberStopsTheCounter) {
    Store("CurrentMoney", 100);
    BuildStore();
    // The counter works from the number it reads in the label, so unreadable text ends it and the
    // new balance of 150 is never written over it.
    label->text = "lots";
    DataManager::instance->IncreaseMoney(50);
    store->UpdateMoneyText();
    Tick(10);
    EXPECT_EQ(label->text, "lots");
}

TEST_F(StoreManagerTest, TheWatchButtonAppearsAndPulsesOnceAVideoIsLoaded) {
    BuildStore(/*videos=*/false);
    engine::GameObject& button = watchButton->gameObject();
    Tick(30);
    EXPECT_FALSE(button.activeSelf()) << "no video, no button";

    network().SetFill(AdKind::RewardedVideo, true);
    ASSERT_TRUE(WaitForVideo());
    Tick();
    EXPECT_TRUE(button.activeSelf());
    // A pulse takes 1.5 s out to 1.2 and 1.5 s back to 1.0. The last 0.75 s is halfway out again,
    // which proves that it repeats.
    RunFor(1.5f);
    EXPECT_NEAR(button.transform().localScale().x, 1.2f, 0.02f);
    RunFor(1.5f);
    EXPECT_NEAR(button.transform().localScale().x, 1.0f, 0.02f);
    RunFor(0.75f);
    EXPECT_GT(button.transform().localScale().x, 1.05f) << "the pulse never stops";
}

// Each press starts its own wait, but a finished video sets a single flag and the first wait to
// see it clears it. The leftover wait takes the next video even though that one is not opened
// through the store's button, giving 2000. The third video finds no wait, so its flag stays set.
TEST_F(StoreManagerTest, TwoPressesAndOneVideoCreditOnceAndTheSecondWaitTakesTheNextVideo) {
    Store("CurrentMoney", 0);
    BuildStore();
    ASSERT_TRUE(WaitForVideo());
    Tick();
    watchButton->Click();
    watchButton->Click();
    FinishVideo();
    RunFor(1.0f);
    EXPECT_EQ(Stored("CurrentMoney"), 1000);
    EXPECT_FALSE(AdManager::instance->deservedReward);

    ASSERT_TRUE(WaitForVideo());
    AdManager::instance->ShowRewarded();
    FinishVideo();
    RunFor(1.0f);
    EXPECT_EQ(Stored("CurrentMoney"), 2000);
    EXPECT_EQ(label->text, "2000");

    ASSERT_TRUE(WaitForVideo());
    AdManager::instance->ShowRewarded();
    FinishVideo();
    EXPECT_EQ(Stored("CurrentMoney"), 2000) << "no wait is left";
    EXPECT_TRUE(AdManager::instance->deservedReward);
}

TEST_F(StoreManagerTest, HidingThePanelEndsItsWait) {
    Store("CurrentMoney", 0);
    BuildStore();
    ASSERT_TRUE(WaitForVideo());
    Tick();
    watchButton->Click();
    store->OnPressBackButton();
    EXPECT_FALSE(store->gameObject().activeSelf());
    FinishVideo();
    // The panel is opened again with the reward still unclaimed, to show that the wait ended for
    // good and does not resume.
    store->OnPressOpenPanel();
    Tick(5);
    EXPECT_EQ(Stored("CurrentMoney"), 0);
    EXPECT_TRUE(AdManager::instance->deservedReward) << "left for the next consumer";
}

TEST_F(StoreManagerTest, AfterAStoreRewardAMultipliedClaimWaitsForItsOwnVideo) {
    Store("CurrentMoney", 0);
    BuildStore();
    auto* ui = Object("UI").AddComponent<UIController>();
    Tick();
    ASSERT_TRUE(WaitForVideo());
    watchButton->Click();
    FinishVideo();
    ASSERT_EQ(Stored("CurrentMoney"), 1000);

    ASSERT_TRUE(WaitForVideo());
    ui->Success();
    ui->ClaimFiveTime();
    // If the store had left the flag set, the claim would pay out during these 30 frames, before
    // its own video has finished.
    Tick(30);
    EXPECT_EQ(Stored("CurrentMoney"), 1000) << "the store's video paid the store only";
    FinishVideo();
    EXPECT_EQ(Stored("CurrentMoney"), 1000 + 150);
}

}  // namespace
}  // namespace game
