/*
 * Simulates a push service that hands tokens and messages to subscribed listeners. The first token
 * subscription sets registrationDue_; Update(), run as a frame hook, passes the device token to
 * HandOut() once that time is reached, and DeliverToken() takes the same path at once. Notices are
 * queued with a weak reference that is locked only when they run, so a listener destroyed in
 * between is skipped.
 */
#include "platform/push/push_messaging.h"

#include <cmath>
#include <cstdio>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace platform::push {
namespace {

constexpr int kTokenWords = 8;

// A generator of its own, seeded from the engine's seed, so that the game's random sequence is
// the same with or without push messaging.
std::string MakeDeviceToken(uint32_t seed) {
    engine::Random random(seed);
    std::string token = "sim-";
    for (int i = 0; i < kTokenWords; ++i) {
        // Eight hex digits and the terminator; the zero padding gives each word the same width, so
        // a token has 4 + 8 * 8 = 68 characters.
        char word[9];
        std::snprintf(word, sizeof word, "%08x", random.Next());
        token += word;
    }
    return token;
}

// Expired entries stay in the vectors, so a list that is not empty may still have nobody to hear a
// notice.
template <class Listener>
bool AnyAlive(const std::vector<std::weak_ptr<Listener>>& listeners) {
    for (const auto& listener : listeners)
        if (!listener.expired()) return true;
    return false;
}

}  // namespace

PushOptions PushOptions::FromSettings(const engine::Settings& settings) {
    PushOptions options;
    options.tokenDelay = settings.GetSeconds("push.tokenDelay", options.tokenDelay);
    return options;
}

PushMessaging& PushMessaging::For(engine::Engine& engine) {
    return engine.Service<PushMessaging>([&engine] {
        auto* platform = new PushMessaging(engine, PushOptions::FromSettings(engine.settings()),
                                           MakeDeviceToken(engine.config().seed));
        engine.AddFrameHook([platform] { platform->Update(); });
        return platform;
    });
}

PushMessaging::~PushMessaging() = default;

void PushMessaging::SubscribeTokenReceived(std::weak_ptr<TokenReceivedListener> listener) {
    // A latecomer alone is sent the current token; earlier listeners are not notified again.
    if (!token_.empty()) PostToken(listener);
    tokenListeners_.push_back(std::move(listener));
    if (registrationStarted_) return;
    registrationStarted_ = true;
    // With 5.0 seconds elapsed and the default delay of 1.0, the token is due at 6.0.
    registrationDue_ = engine_.time().elapsed + options_.tokenDelay;
}

void PushMessaging::SubscribeMessageReceived(std::weak_ptr<MessageReceivedListener> listener) {
    messageListeners_.push_back(std::move(listener));
}

void PushMessaging::DeliverToken(std::string token) {
    // Without this, a first subscription made later would start a registration whose token
    // replaces this one.
    registrationStarted_ = true;
    HandOut(std::move(token));
}

bool PushMessaging::DeliverMessage(std::string from) {
    if (!AnyAlive(messageListeners_)) return false;
    const MessageReceivedEventArgs e{PushMessage{std::move(from)}};
    for (const auto& listener : messageListeners_)
        engine_.PostToMainThread([this, listener, e] {
            if (auto target = listener.lock()) target->OnMessageReceived(*this, e);
        });
    return true;
}

void PushMessaging::HandOut(std::string token) {
    // Left set, the due time would make Update() hand the token out again on each frame.
    registrationDue_.reset();
    token_ = std::move(token);
    for (const auto& listener : tokenListeners_) PostToken(listener);
}

void PushMessaging::PostToken(const std::weak_ptr<TokenReceivedListener>& listener) {
    // The event copies the token now, so a notice still queued keeps its value if another token is
    // handed out meanwhile.
    engine_.PostToMainThread([this, listener, e = TokenReceivedEventArgs{token_}] {
        if (auto target = listener.lock()) target->OnTokenReceived(*this, e);
    });
}

void PushMessaging::Update() {
    if (registrationDue_ && engine::IsDue(engine_.time().elapsed, *registrationDue_)) HandOut(deviceToken_);
}

}  // namespace platform::push
