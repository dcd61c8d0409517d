#pragma once
// A simulated push-messaging SDK with the interface of a real one: a token-received notice that
// gives the device's registration token, and a message-received notice for each incoming message.
//
// Simulation, in the engine's game time:
//   - the first token subscription starts the device's registration; its token arrives
//     `tokenDelay` seconds later. A listener that subscribes once a token exists hears it too;
//   - DeliverToken() stands in for a token the push service hands out anew (it replaces a
//     registration still under way), DeliverMessage() for a message arriving from a sender.
// Every notice is posted to the engine's main-thread queue: a listener hears of it at the start
// of the next frame, never inside the call that caused it. Listeners are held weakly: one that
// is gone hears nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace platform::push {

class PushMessaging;

struct TokenReceivedEventArgs {
    std::string token;
};

struct PushMessage {
    std::string from;  // the sender id
};

struct MessageReceivedEventArgs {
    PushMessage message;
};

class TokenReceivedListener {
public:
    virtual ~TokenReceivedListener() = default;
    virtual void OnTokenReceived(PushMessaging& sender, const TokenReceivedEventArgs& token) = 0;
};

class MessageReceivedListener {
public:
    virtual ~MessageReceivedListener() = default;
    virtual void OnMessageReceived(PushMessaging& sender, const MessageReceivedEventArgs& e) = 0;
};

// Read from the setting "push.tokenDelay" (seconds); the token itself is made from the engine's seed.
struct PushOptions {
    double tokenDelay = 1.0;

    // A missing key keeps the default; a negative or non-numeric one warns and keeps it too.
    [[nodiscard]] static PushOptions FromSettings(const engine::Settings& settings);
};

class PushMessaging {
public:
    // The engine's platform. The first call reads the options from the engine's settings and adds
    // the platform to the engine's frame; it lives as long as the engine.
    static PushMessaging& For(engine::Engine& engine);

    PushMessaging(const PushMessaging&) = delete;
    PushMessaging& operator=(const PushMessaging&) = delete;
    ~PushMessaging();

    // --- what the game calls ---
    void SubscribeTokenReceived(std::weak_ptr<TokenReceivedListener> listener);
    void SubscribeMessageReceived(std::weak_ptr<MessageReceivedListener> listener);

    // --- controls for a front-end or the headless script ---
    void DeliverToken(std::string token);
    // False, and nothing is delivered, when no listener is subscribed.
    [[nodiscard]] bool DeliverMessage(std::string from);

    // --- what a front-end or a test may look at ---
    // The device's registration token; empty until one has been handed out.
    [[nodiscard]] const std::string& token() const noexcept { return token_; }
    // Game time at which the registration under way hands out its token.
    [[nodiscard]] std::optional<double> registrationDue() const noexcept { return registrationDue_; }
    [[nodiscard]] const PushOptions& options() const noexcept { return options_; }
    // The token the registration hands out.
    [[nodiscard]] const std::string& deviceToken() const noexcept { return deviceToken_; }

private:
    PushMessaging(engine::Engine& engine, PushOptions options, std::string deviceToken)
        : engine_(engine), options_(options), deviceToken_(std::move(deviceToken)) {}
    void Update();
    void HandOut(std::string token);
    void PostToken(const std::weak_ptr<TokenReceivedListener>& listener);

    engine::Engine& engine_;
    PushOptions options_;
    std::string deviceToken_;
    std::string token_;
    bool registrationStarted_ = false;
    std::optional<double> registrationDue_;
    std::vector<std::weak_ptr<TokenReceivedListener>> tokenListeners_;
    std::vector<std::weak_ptr<MessageReceivedListener>> messageListeners_;
};

}  // namespace platform::push
