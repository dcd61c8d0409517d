#pragma once
// A simulated analytics SDK with the interface of a real one: an asynchronous check (and fix) of
// the device's dependencies, and events that carry one parameter each, its value text or an integer.
//
// Simulation:
//   - a check completes `checkDelay` seconds of game time after it was asked for, with the
//     configured status. Its completion runs on a worker thread of its own, as a real SDK's task
//     continuation does (the web build, which has no threads, runs it on the main thread); the frame
//     waits for it, so a run still replays exactly;
//   - every logged event is kept in memory and, when an events file is set, appended to it as one
//     JSON line {"event": NAME, "parameter": NAME, "value": TEXT or NUMBER}, flushed at once.
// The platform logs whatever it is given: holding events back until the check has passed is the
// caller's business. Main thread only; the completions it runs are the one exception.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/analytics/dependency_status.h"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace platform::analytics {

// Read from the settings "analytics.checkDelay" (seconds), "analytics.dependencyStatus" (a name
// of dependency_status.h) and "analytics.eventsFile" (a path; none by default).
struct AnalyticsOptions {
    double checkDelay = 0.5;
    DependencyStatus status = DependencyStatus::Available;
    std::filesystem::path eventsFile;

    // A missing key keeps its default; a bad value warns, naming the key, and keeps it too.
    [[nodiscard]] static AnalyticsOptions FromSettings(const engine::Settings& settings);
};

struct LoggedEvent {
    std::string name;
    std::string parameterName;
    std::variant<std::string, int64_t> value;

    friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};

class AnalyticsPlatform {
public:
    using CheckCompleted = std::function<void(DependencyStatus)>;

    // The engine's platform. The first call reads the options from the engine's settings and adds
    // the platform to the engine's frame; it lives as long as the engine.
    static AnalyticsPlatform& For(engine::Engine& engine);

    AnalyticsPlatform(const AnalyticsPlatform&) = delete;
    AnalyticsPlatform& operator=(const AnalyticsPlatform&) = delete;
    ~AnalyticsPlatform();

    // Returns at once; `onCompleted` runs later on a worker thread. It must not call back into
    // the platform or the engine: a real SDK gives no such guarantee either.
    void CheckAndFixDependenciesAsync(CheckCompleted onCompleted);
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    void LogEvent(std::string_view name, std::string_view parameterName, int64_t value);

    // Set by the worker thread of the first check that completes.
    [[nodiscard]] bool checkCompleted() const noexcept { return checkCompleted_.load(); }
    [[nodiscard]] const std::vector<LoggedEvent>& events() const noexcept { return events_; }
    [[nodiscard]] const AnalyticsOptions& options() const noexcept { return options_; }

private:
    struct PendingCheck {
        double due;
        CheckCompleted onCompleted;
    };

    AnalyticsPlatform(engine::Engine& engine, AnalyticsOptions options)
        : engine_(engine), options_(std::move(options)) {}
    void Update();
    void Complete(const PendingCheck& check);
    void Record(LoggedEvent event);
    void AppendToFile(const LoggedEvent& event);

    engine::Engine& engine_;
    AnalyticsOptions options_;
    std::vector<PendingCheck> pending_;
    std::atomic<bool> checkCompleted_{false};
    std::vector<LoggedEvent> events_;
    std::ofstream file_;
    bool fileFailed_ = false;
};

}  // namespace platform::analytics
