#pragma once
// A fast reader for the plain JSON that content is written in: ASCII text, the usual escapes,
// nesting within a limit. It gives the same document the library's parser gives, or nothing for
// anything it does not take (bad JSON, but also a \u escape, a byte above 127 or a number a
// double cannot hold), so that the careful parser can read that text and say what is wrong.

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

[[nodiscard]] std::optional<nlohmann::json> QuickParseJson(std::string_view text, std::size_t maxDepth);

}  // namespace engine
