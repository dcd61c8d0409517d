/*
 * Passes each log line, under one mutex, to a single process-wide sink, stderr at first.
 * LogCapture swaps in a sink that stores the lines and restores the earlier one when destroyed.
 * Nested captures must therefore end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

void PrintToStderr(const LogLine& line) { std::fprintf(stderr, "%s\n", line.text.c_str()); }

// Platform threads may log too, so the sink is guarded.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = PrintToStderr;
    return sink;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    // The lock is held while the sink runs and is not recursive, so a sink must not log or call
    // SetSink itself.
    std::lock_guard lock(SinkMutex());
    CurrentSink()(LogLine{level, std::string(text)});
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

Sink SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    // An empty sink selects the stderr printer, so Write still has a target to call.
    CurrentSink() = sink ? std::move(sink) : Sink(PrintToStderr);
    return previous;
}

}  // namespace Log

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) texts.push_back(line.text);
    return texts;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    // A matching level adds 1, any other 0.
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

}  // namespace engine
