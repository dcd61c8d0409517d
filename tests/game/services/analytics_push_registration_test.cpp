/*
 * Checks how the push handler keeps the device token and logs what arrives. Each test adds the
 * component to an object, runs game time past its start and the 1 s token delay set by the
 * harness, or delivers tokens and messages by hand, then compares the kept token and the log.
 */
#include "game/services/notification_register_handler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "platform/push/push_messaging.h"
#include "tests/game/services/analytics_harness.h"

namespace game {
namespace {

using platform::push::PushMessaging;
using Lines = std::vector<std::string>;

class NotificationRegisterHandlerTest : public testing::AnalyticsTest {
protected:
    NotificationRegisterHandler& AddPush() {
        return *engine().CreateGameObject("Push").AddComponent<NotificationRegisterHandler>();
    }
    PushMessaging& push() { return PushMessaging::For(engine()); }
};

TEST_F(NotificationRegisterHandlerTest, KeepsTheTokenAndLogsItsArrivalWithoutIt) {
    NotificationRegisterHandler& handler = AddPush();
    EXPECT_TRUE(handler.pushToken.empty());
    RunFor(1.0);
    EXPECT_TRUE(handler.pushToken.empty()) << "subscribed at start, 0.25 s: due at 1.25 s";
    // Ends at 1.5 s, one frame past the token's due time.
    RunFor(0.5);
    EXPECT_EQ(handler.pushToken, push().deviceToken());
    EXPECT_EQ(log.Texts(), Lines{"Received Registration Token: "});
}

TEST_F(NotificationRegisterHandlerTest, ANewTokenReplacesTheOneKept) {
    NotificationRegisterHandler& handler = AddPush();
    RunFor(2.0);
    push().DeliverToken("refreshed-token");
    Tick();
    EXPECT_EQ(handler.pushToken, "refreshed-token");
    // The first line is from the token that came by itself during the two seconds, the second from
    // the one delivered by hand.
    EXPECT_EQ(log.Texts(), (Lines{"Received Registration Token: ", "Received Registration Token: "}));
}

TEST_F(NotificationRegisterHandlerTest, EachMessageLogsItsSenderAndNothingElseChanges) {
    NotificationRegisterHandler& handler = AddPush();
    RunFor(2.0);
    const std::string token = handler.pushToken;
    // Drops the line of the token's arrival, so that the exact comparison below covers the two
    // messages alone.
    log.Clear();
    ASSERT_TRUE(push().DeliverMessage("1044215"));
    // An empty sender still counts as a message; its log line simply ends after the colon.
    ASSERT_TRUE(push().DeliverMessage(""));
    Tick();
    EXPECT_EQ(log.Texts(), (Lines{"Received a new message from: 1044215", "Received a new message from: "}));
    EXPECT_EQ(handler.pushToken, token);
}

TEST_F(NotificationRegisterHandlerTest, NothingIsHeardBeforeItsStart) {
    engine::GameObject& object = engine().CreateGameObject("Push");
    // Must come before AddComponent, or the component would be added to an active object.
    object.SetActive(false);
    auto* handler = object.AddComponent<NotificationRegisterHandler>();
    EXPECT_FALSE(push().DeliverMessage("early")) << "not subscribed while its object is inactive";
    // Three times the token delay, so the delay cannot have been running since creation.
    RunFor(3.0);
    EXPECT_TRUE(handler->pushToken.empty());
    object.SetActive(true);
    // Start falls in the frame ending at 3.25 s, the token is due at 4.25 s and the run ends at
    // 4.5 s.
    RunFor(1.5);
    EXPECT_EQ(handler->pushToken, push().deviceToken());
}

}  // namespace
}  // namespace game
