#pragma once
// The headless player's script: one event a line, "TIME EVENT ARGS", TIME in seconds of game
// time, lines in time order, '#' starting a comment.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace headless {

struct ScriptEvent {
    double time = 0.0;
    int line = 0;
    std::string verb;               // press, lift, drag, click, type, inspect, focus, pause, ...
    std::vector<std::string> args;  // the words after the verb
    std::string text;               // for "type TARGET = TEXT": everything after " = "
};

struct ScriptError {
    int line;
    std::string message;
};

// Parses a whole script; the first malformed line is reported and nothing is returned.
[[nodiscard]] std::vector<ScriptEvent> ParseScript(std::istream& in, std::optional<ScriptError>& error);

}  // namespace headless
