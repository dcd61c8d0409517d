#pragma once
// JSON that comes from outside the program (content, settings, the preference file), parsed
// within limits that no shipped or sensible file reaches. Every failure of the parser, a number
// too large for a double included, is a problem with the JSON pointer of where it was found;
// nothing throws, and nesting is refused before anything recurses over it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The shipped files are below 100 KiB and 16 levels deep.
inline constexpr std::size_t kMaxJsonBytes = 8u << 20;
inline constexpr std::size_t kMaxJsonDepth = 64;

struct JsonProblem {
    std::string pointer;  // "" for the document itself, "/ads/loadDelay"
    std::string message;  // "number overflow parsing '1e400'"
};

[[nodiscard]] std::optional<nlohmann::json> ParseJson(std::string_view text, JsonProblem& problem);

// Appends "/" and the key as a segment of a JSON pointer: "~" is "~0" and "/" is "~1".
void AppendPointerSegment(std::string& pointer, std::string_view key);

// "/pointer: message", or the message alone when the problem is in the document as a whole.
[[nodiscard]] std::string Describe(const JsonProblem& problem);

}  // namespace engine
