#pragma once
// The headless player's script: one event a line, "TIME EVENT ARGS", TIME in seconds of game
// time, lines in time order, '#' starting a comment. A word in double quotes may hold blanks
// ("Main Camera"); inside them \" is a quote and \\ a backslash.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace headless {

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct ScriptEvent {
    double time = 0.0;
    int line = 0;
    std::string verb;                  // press, lift, drag, click, type, inspect, focus, pause, ...
    std::vector<std::string> args;     // the words after the verb, quotes removed
    std::string text;                  // for "type TARGET = TEXT": everything after " = "
    std::optional<ScreenPoint> point;  // for "press X Y" and "drag X Y"
};

struct ScriptError {
    int line;  // 0: the script as a whole
    std::string message;
};

// No script line is longer, and no script larger, in any sensible use (a recorded run of every
// level is a few MiB).
inline constexpr std::size_t kMaxScriptLineBytes = 64u << 10;
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

// Parses a whole script; the first malformed line is reported and nothing is returned.
[[nodiscard]] std::vector<ScriptEvent> ParseScript(std::istream& in, std::optional<ScriptError>& error);

}  // namespace headless
