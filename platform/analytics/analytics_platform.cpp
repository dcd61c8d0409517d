/*
 * Simulates an analytics service that answers dependency checks after a delay and records events.
 * A check waits in pending_ until Update, run as a frame hook, finds it due; Complete then hands
 * the configured status to its callback. Events take a separate way through Record, into memory
 * and, when a file is configured, into that file as one JSON object per line. Logging does not
 * wait for a check.
 */
#include "platform/analytics/analytics_platform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace platform::analytics {
namespace {

std::string StatusNames() {
    std::string names;
    for (DependencyStatus status : kAllDependencyStatuses)
        names += (names.empty() ? "" : ", ") + std::string(ToString(status));
    return names;
}

nlohmann::json ToJson(const LoggedEvent& event) {
    nlohmann::json line = {{"event", event.name}, {"parameter", event.parameterName}};
    // Visiting the variant keeps the type: an integer value becomes a JSON number, text a JSON
    // string.
    std::visit([&line](const auto& value) { line["value"] = value; }, event.value);
    return line;
}

}  // namespace

AnalyticsOptions AnalyticsOptions::FromSettings(const engine::Settings& settings) {
    AnalyticsOptions options;
    options.checkDelay = settings.GetSeconds("analytics.checkDelay", options.checkDelay);
    if (settings.Has("analytics.dependencyStatus")) {
        const std::string name = settings.GetString("analytics.dependencyStatus", ToString(options.status));
        if (auto status = ParseDependencyStatus(name))
            options.status = *status;
        else
            engine::Log::Warning("Setting \"analytics.dependencyStatus\" must be one of " + StatusNames() + "; using " +
                                 std::string(ToString(options.status)));
    }
    options.eventsFile = settings.GetString("analytics.eventsFile");
    return options;
}

AnalyticsPlatform& AnalyticsPlatform::For(engine::Engine& engine) {
    return engine.Service<AnalyticsPlatform>([&engine] {
        auto* platform = new AnalyticsPlatform(engine, AnalyticsOptions::FromSettings(engine.settings()));
        engine.AddFrameHook([platform] { platform->Update(); });
        return platform;
    });
}

AnalyticsPlatform::~AnalyticsPlatform() = default;

void AnalyticsPlatform::CheckAndFixDependenciesAsync(CheckCompleted onCompleted) {
    pending_.push_back({engine_.time().elapsed + options_.checkDelay, std::move(onCompleted)});
}

void AnalyticsPlatform::Update() {
    const double now = engine_.time().elapsed;
    const auto isDue = [now](const PendingCheck& check) { return engine::IsDue(now, check.due); };
    // The partition below takes a buffer; most frames have nothing due.
    if (std::none_of(pending_.begin(), pending_.end(), isDue)) return;
    // Stable, so checks due in the same frame complete in the order they were requested. With due
    // times 1, 2 and 9 at time 2, the first two move out and the third stays.
    auto firstPending = std::stable_partition(pending_.begin(), pending_.end(), isDue);
    std::vector<PendingCheck> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstPending));
    // Due checks leave pending_ before any callback runs, because a callback may request another
    // check, and that push_back could invalidate iterators into the vector.
    pending_.erase(pending_.begin(), firstPending);
    for (const PendingCheck& check : due) Complete(check);
}

void AnalyticsPlatform::Complete(const PendingCheck& check) {
    const DependencyStatus status = options_.status;
    auto continuation = [this, &check, status] {
        // Set before the callback, so code inside it already sees the check as completed.
        checkCompleted_.store(true);
        if (check.onCompleted) check.onCompleted(status);
    };
#ifdef __EMSCRIPTEN__
    // A web page has no threads without special server headers; the frame waits for the
    // continuation in any case, so on the main thread it runs at the same point.
    continuation();
#else
    std::thread worker(continuation);
    // The join keeps the captured reference to check valid and the main thread idle during the
    // callback. A callback that waited for main-thread work would therefore hang.
    worker.join();
#endif
}

void AnalyticsPlatform::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    Record({std::string(name), std::string(parameterName), std::string(value)});
}

void AnalyticsPlatform::LogEvent(std::string_view name, std::string_view parameterName, int64_t value) {
    Record({std::string(name), std::string(parameterName), value});
}

void AnalyticsPlatform::Record(LoggedEvent event) {
    // Written before the move below, which gives the event's contents away.
    if (!options_.eventsFile.empty() && !fileFailed_) AppendToFile(event);
    events_.push_back(std::move(event));
}

void AnalyticsPlatform::AppendToFile(const LoggedEvent& event) {
    // Opened at the first event, in append mode, so lines from earlier runs stay.
    if (!file_.is_open()) file_.open(options_.eventsFile, std::ios::binary | std::ios::app);
    if (file_) {
        // Text that is not UTF-8 is written with replacement characters rather than not at all.
        file_ << ToJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing after each event brings a write error into the stream state tested next,
        // instead of leaving it hidden in the buffer.
        file_.flush();
    }
    if (file_) return;
    // Stops further attempts, so the error is logged once and not for every event.
    fileFailed_ = true;
    engine::Log::Error("Analytics: cannot write the events file \"" + options_.eventsFile.string() +
                       "\"; events are kept in memory only");
}

}  // namespace platform::analytics
