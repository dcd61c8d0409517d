/*
 * Checks that the haptics device records notifications in order, passes each to an observer if one
 * is set, and goes on recording without one. The fixture clears the record around each test, so
 * the counts start from zero.
 */
#include "platform/haptics/haptics.h"

#include <vector>

#include <gtest/gtest.h>

namespace platform::haptics {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() { device.ClearRecord(); }
    ~HapticsTest() override {
        // The observers capture locals of the test body by reference, so they must be removed
        // before anything else can notify.
        device.SetObserver(nullptr);
        device.ClearRecord();
    }
    Haptics& device = Haptics::Device();
};

TEST_F(HapticsTest, RecordsNotificationsInOrderAndTellsTheObserver) {
    std::vector<HapticNotification> observed;
    device.SetObserver([&](HapticNotification n) {
        // The record must already hold n when the observer runs, so an observer can read it.
        EXPECT_EQ(device.notifications().back(), n) << "recorded before the observer hears of it";
        observed.push_back(n);
    });
    device.NotificationSuccess();
    device.NotificationError();
    device.NotificationSuccess();
    const std::vector<HapticNotification> expected = {HapticNotification::Success, HapticNotification::Error,
                                                      HapticNotification::Success};
    EXPECT_EQ(device.notifications(), expected);
    EXPECT_EQ(observed, expected);
}

TEST_F(HapticsTest, WorksWithoutAnObserverAndAfterItIsRemoved) {
    int heard = 0;
    device.SetObserver([&](HapticNotification) { ++heard; });
    device.NotificationError();
    device.SetObserver(nullptr);
    device.NotificationError();
    EXPECT_EQ(heard, 1);
    // Both errors are recorded, though only the first was heard.
    EXPECT_EQ(device.notifications().size(), 2u);
    device.ClearRecord();
    EXPECT_TRUE(device.notifications().empty());
}

TEST(HapticNotificationTest, HasReadableNames) {
    EXPECT_EQ(ToString(HapticNotification::Success), "success");
    EXPECT_EQ(ToString(HapticNotification::Error), "error");
}

}  // namespace
}  // namespace platform::haptics
