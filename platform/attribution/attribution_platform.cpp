/*
 * Checks, records and logs attribution calls. Start stores the configuration once, and its
 * presence marks the platform as started: Write takes its threshold from it, and TrackEvent drops
 * events without it. Accepted calls go through Record, which stamps them with the engine's elapsed
 * time; refused ones leave at most a log line.
 */
#include "platform/attribution/attribution_platform.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace platform::attribution {
namespace {

constexpr std::size_t kAppTokenLength = 12;
constexpr std::size_t kEventTokenLength = 6;

bool IsToken(std::string_view token, std::size_t length) noexcept {
    if (token.size() != length) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

template <class E>
std::string NameOf(E value) {
    for (const auto& [v, name] : engine::EnumNames<E>::values)
        if (v == value) return std::string(name);
    return "unknown";
}

engine::LogLevel EngineLevel(AttributionLogLevel level) noexcept {
    switch (level) {
        case AttributionLogLevel::Warn: return engine::LogLevel::Warning;
        case AttributionLogLevel::Error:
        case AttributionLogLevel::Assert: return engine::LogLevel::Error;
        // Verbose and Debug end up as Info here, so filtering by the finer levels has to happen
        // before this mapping, as Write does.
        default: return engine::LogLevel::Info;
    }
}

}  // namespace

AttributionPlatform& AttributionPlatform::For(engine::Engine& engine) {
    // The constructor is private; the lambda can call it because it is written inside a member.
    return engine.Service<AttributionPlatform>([&engine] { return new AttributionPlatform(engine); });
}

AttributionPlatform::~AttributionPlatform() = default;

bool AttributionPlatform::IsValidAppToken(std::string_view token) noexcept { return IsToken(token, kAppTokenLength); }

bool AttributionPlatform::IsValidEventToken(std::string_view token) noexcept {
    return IsToken(token, kEventTokenLength);
}

void AttributionPlatform::Write(AttributionLogLevel level, std::string_view text) const {
    const AttributionLogLevel threshold = config_ ? config_->logLevel() : AttributionLogLevel::Info;
    // Compares by enumerator order, so reordering AttributionLogLevel changes what is logged: with
    // the threshold at Warn (3), an Info line (2) is dropped.
    if (threshold == AttributionLogLevel::Suppress || level < threshold) return;
    engine::Log::Write(EngineLevel(level), "Attribution: " + std::string(text));
}

void AttributionPlatform::Record(AttributionCall::Kind kind, std::string_view value) {
    calls_.push_back({kind, std::string(value), engine_.time().elapsed});
}

void AttributionPlatform::Start(const AttributionConfig& config) {
    // Tested before the token, so a second start leaves the first configuration untouched even
    // when its own token is bad.
    if (config_) {
        Write(AttributionLogLevel::Warn, "already started; the new configuration is ignored");
        return;
    }
    // A refused start leaves config_ empty, so a later call with a valid token can still succeed.
    if (!IsValidAppToken(config.appToken())) {
        Write(AttributionLogLevel::Error, "the app token is not 12 lowercase letters and digits; not started");
        return;
    }
    // Stored before the lines below are written, so the new log level already governs them: at
    // Warn, neither appears.
    config_ = config;
    Record(AttributionCall::Kind::Start, config.appToken());
    Write(AttributionLogLevel::Info, "started in the " + NameOf(config.environment()) + " environment");
    Write(AttributionLogLevel::Verbose, "app token " + config.appToken() + ", log level " + NameOf(config.logLevel()) +
                                            ", requests " +
                                            (config.appSecret() ? "signed with the app secret" : "unsigned"));
}

void AttributionPlatform::SetPushToken(std::string_view token) {
    // Neither the start nor the format is checked, so an empty token is recorded too. Before the
    // start the threshold is Info, which hides the Verbose line.
    Record(AttributionCall::Kind::SetPushToken, token);
    Write(AttributionLogLevel::Verbose, token.empty() ? "push token set (empty)" : "push token set");
}

void AttributionPlatform::TrackEvent(std::string_view eventToken) {
    if (!config_) {
        Write(AttributionLogLevel::Warn, "an event was tracked before the start; dropped");
        return;
    }
    if (!IsValidEventToken(eventToken)) {
        Write(AttributionLogLevel::Error, "the event token is not 6 lowercase letters and digits; not tracked");
        return;
    }
    Record(AttributionCall::Kind::TrackEvent, eventToken);
    Write(AttributionLogLevel::Info, "event tracked: " + std::string(eventToken));
}

}  // namespace platform::attribution
