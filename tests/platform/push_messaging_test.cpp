/*
 * Steps an engine by hand in quarter-second frames and checks what push listeners hear, and at
 * what game time. Subscribing with no token at hand starts a registration that falls due after
 * push.tokenDelay; the token is stored in that frame and told at the start of the next. Tokens and
 * messages handed in directly are also heard one frame later. A recorder notes each notice as text
 * with its time, which the tests compare with expected strings. Two tests outside the fixture
 * cover the seed behind the device token and unusable delay settings.
 */
#include "platform/push/push_messaging.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace platform::push {
namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so game time adds up without rounding

// Hears both notices and writes down each one with the game time it arrived at.
class Recorder : public TokenReceivedListener, public MessageReceivedListener {
public:
    explicit Recorder(engine::Engine& engine) : engine_(engine) {}

    void OnTokenReceived(PushMessaging& sender, const TokenReceivedEventArgs& token) override {
        // std::to_string prints six decimals, so 1.75 reads "1.750000". At() formats its time the
        // same way, which lets whole strings be compared.
        heard.push_back("token " + token.token + " at " + std::to_string(engine_.time().elapsed));
        senders.push_back(&sender);
    }
    void OnMessageReceived(PushMessaging& sender, const MessageReceivedEventArgs& e) override {
        heard.push_back("message from " + e.message.from + " at " + std::to_string(engine_.time().elapsed));
        senders.push_back(&sender);
    }

    std::vector<std::string> heard;
    std::vector<const PushMessaging*> senders;

private:
    engine::Engine& engine_;
};

std::string At(double time) { return " at " + std::to_string(time); }

class PushMessagingTest : public ::testing::Test {
protected:
    // Set in the constructor, before a test body can first ask for PushMessaging, so the
    // one-second delay is there when it is read.
    PushMessagingTest() { engine.settings().Set("push.tokenDelay", 1.0); }

    PushMessaging& push() { return PushMessaging::For(engine); }
    void Subscribe(const std::shared_ptr<Recorder>& recorder) {
        push().SubscribeTokenReceived(recorder);
        push().SubscribeMessageReceived(recorder);
    }
    // Runs whole frames, so a time between frames is overshot: 0.3 would end at 0.5. A time
    // already reached runs none.
    void AdvanceTo(double time) {
        while (engine.time().elapsed < time - 1e-9) engine.Tick(kFrame);
    }

    // Must stay above `recorder`, whose initializer takes a reference to it.
    engine::Engine engine;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(engine);
};

TEST_F(PushMessagingTest, TheTokenArrivesItsDelayAfterTheFirstSubscriptionAtTheNextFrame) {
    AdvanceTo(0.5);
    Subscribe(recorder);
    EXPECT_EQ(push().registrationDue(), 1.5);
    AdvanceTo(1.5);
    EXPECT_EQ(push().token(), push().deviceToken()) << "handed out in the frame at 1.5 s";
    EXPECT_TRUE(recorder->heard.empty()) << "but heard only at the start of the next frame";
    engine.Tick(kFrame);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"token " + push().deviceToken() + At(1.75)});
    EXPECT_EQ(recorder->senders, std::vector<const PushMessaging*>{&push()});
    EXPECT_FALSE(push().registrationDue());
    AdvanceTo(5.0);
    EXPECT_EQ(recorder->heard.size(), 1u) << "one registration per run";
}

TEST_F(PushMessagingTest, NoSubscriptionNoRegistration) {
    AdvanceTo(5.0);
    EXPECT_TRUE(push().token().empty());
    EXPECT_FALSE(push().registrationDue());
}

// The first recorder heard the token at 1.25 and must not hear it again when `late` joins at 2.0.
TEST_F(PushMessagingTest, ALaterListenerHearsTheTokenThatExists) {
    Subscribe(recorder);
    AdvanceTo(2.0);
    auto late = std::make_shared<Recorder>(engine);
    push().SubscribeTokenReceived(late);
    engine.Tick(kFrame);
    EXPECT_EQ(late->heard, std::vector<std::string>{"token " + push().deviceToken() + At(2.25)});
    EXPECT_EQ(recorder->heard.size(), 1u);
}

TEST_F(PushMessagingTest, AHandedOutTokenReplacesTheRegistrationUnderWay) {
    Subscribe(recorder);
    engine.Tick(kFrame);
    push().DeliverToken("fresh-token");
    EXPECT_FALSE(push().registrationDue());
    AdvanceTo(3.0);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"token fresh-token" + At(0.5)});
    EXPECT_EQ(push().token(), "fresh-token");

    push().DeliverToken("refreshed");
    engine.Tick(kFrame);
    EXPECT_EQ(recorder->heard.back(), "token refreshed" + At(3.25));
}

TEST_F(PushMessagingTest, ATokenHandedOutBeforeAnyoneListensIsKeptForTheFirstListener) {
    push().DeliverToken("kept");
    engine.Tick(kFrame);
    Subscribe(recorder);
    AdvanceTo(3.0);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"token kept" + At(0.5)});
}

// Unlike a token, a message sent while nobody listens is dropped: the recorder that subscribes
// afterwards hears only the later one.
TEST_F(PushMessagingTest, MessagesReachEveryListenerAtTheNextFrame) {
    EXPECT_FALSE(push().DeliverMessage("nobody")) << "nobody listens yet";
    Subscribe(recorder);
    auto second = std::make_shared<Recorder>(engine);
    push().SubscribeMessageReceived(second);
    EXPECT_TRUE(push().DeliverMessage("1234567890"));
    EXPECT_TRUE(recorder->heard.empty());
    engine.Tick(kFrame);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"message from 1234567890" + At(0.25)});
    EXPECT_EQ(second->heard, recorder->heard);
}

// The message is already waiting when the last strong reference goes. The weak pointer shows that
// neither the subscription nor the waiting message keeps a listener alive.
TEST_F(PushMessagingTest, AListenerThatIsGoneHearsNothing) {
    Subscribe(recorder);
    ASSERT_TRUE(push().DeliverMessage("sender"));
    std::weak_ptr<Recorder> gone = recorder;
    recorder.reset();
    engine.Tick(kFrame);
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(push().DeliverMessage("sender")) << "its subscription went with it";
}

TEST(PushMessagingToken, IsTheSameForOneSeedAndDiffersBetweenSeeds) {
    engine::EngineConfig a;
    a.seed = 7;
    engine::EngineConfig b;
    b.seed = 7;
    engine::EngineConfig c;
    c.seed = 8;
    engine::Engine first(std::move(a)), second(std::move(b)), third(std::move(c));
    const std::string& token = PushMessaging::For(first).deviceToken();
    EXPECT_EQ(token.size(), 4u + 64u);
    EXPECT_EQ(token, PushMessaging::For(second).deviceToken());
    EXPECT_NE(token, PushMessaging::For(third).deviceToken());
    const uint32_t before = first.random().Next();
    EXPECT_EQ(before, second.random().Next()) << "the game's own random sequence is untouched";
}

// One value is not a number and the other is negative; each gives its own warning. Comparing with
// a fresh PushOptions avoids repeating the default here.
TEST(PushMessagingOptions, ABadDelayWarnsNamingTheKeyAndKeepsTheDefault) {
    engine::LogCapture log;
    engine::Settings settings;
    settings.Set("push.tokenDelay", "soon");
    EXPECT_DOUBLE_EQ(PushOptions::FromSettings(settings).tokenDelay, PushOptions{}.tokenDelay);
    settings.Set("push.tokenDelay", -2.0);
    EXPECT_DOUBLE_EQ(PushOptions::FromSettings(settings).tokenDelay, PushOptions{}.tokenDelay);
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    for (const auto& line : log.lines()) EXPECT_NE(line.text.find("\"push.tokenDelay\""), std::string::npos);
}

}  // namespace
}  // namespace platform::push
