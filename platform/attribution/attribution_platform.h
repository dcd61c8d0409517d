#pragma once
// A simulated attribution SDK with the interface of a real one: start once with a configuration,
// take the device's push token, track events by their event token.
//
// Simulation: every accepted call is recorded in order with the game time it came at, and the
// platform writes its own log lines, as much as the started configuration's log level asks for
// (info and above before the start). Like a real SDK it refuses an app token that is not 12
// lowercase letters and digits, and an event token that is not 6 of them, with an error line.
// A push token set before the start is kept for it. No line ever carries the app secret or a push
// token. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/attribution/attribution_config.h"

namespace engine {
class Engine;
}  // namespace engine

namespace platform::attribution {

struct AttributionCall {
    enum class Kind { Start, SetPushToken, TrackEvent };
    Kind kind;
    std::string value;  // the app token, the push token or the event token
    double time;        // game time of the call

    friend bool operator==(const AttributionCall&, const AttributionCall&) = default;
};

class AttributionPlatform {
public:
    // The engine's platform; it lives as long as the engine.
    static AttributionPlatform& For(engine::Engine& engine);

    AttributionPlatform(const AttributionPlatform&) = delete;
    AttributionPlatform& operator=(const AttributionPlatform&) = delete;
    ~AttributionPlatform();

    // Once per run: a second start is ignored with a warning.
    void Start(const AttributionConfig& config);
    void SetPushToken(std::string_view token);
    // Dropped with a warning before the start.
    void TrackEvent(std::string_view eventToken);

    [[nodiscard]] bool started() const noexcept { return config_.has_value(); }
    // The configuration it was started with.
    [[nodiscard]] const std::optional<AttributionConfig>& config() const noexcept { return config_; }
    [[nodiscard]] const std::vector<AttributionCall>& calls() const noexcept { return calls_; }

    [[nodiscard]] static bool IsValidAppToken(std::string_view token) noexcept;
    [[nodiscard]] static bool IsValidEventToken(std::string_view token) noexcept;

private:
    explicit AttributionPlatform(engine::Engine& engine) : engine_(engine) {}
    void Record(AttributionCall::Kind kind, std::string_view value);
    void Write(AttributionLogLevel level, std::string_view text) const;

    engine::Engine& engine_;
    std::optional<AttributionConfig> config_;
    std::vector<AttributionCall> calls_;
};

}  // namespace platform::attribution
