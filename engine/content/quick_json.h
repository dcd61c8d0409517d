#pragma once
// A fast reader for the plain JSON that content is written in: ASCII text, the usual escapes,
// nesting within a limit. It gives the same document the library's parser gives, or nothing for
// anything it does not take (bad JSON, but also a \u escape, a byte above 127 or a number a
// double cannot hold), so that the careful parser can read that text and say what is wrong.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/json_cursor.h"

namespace engine {

[[nodiscard]] std::optional<nlohmann::json> QuickParseJson(std::string_view text, std::size_t maxDepth);

// The values of a document, one at a time, for quick readers that take the containers around
// them themselves. Each throws NotTaken at anything QuickParseJson would not take.
class QuickJsonReader {
public:
    QuickJsonReader(JsonCursor& cursor, std::size_t maxDepth)
        : cursor_(cursor), maxDepth_(maxDepth), elements_(maxDepth) {}

    // The value at the cursor, inside `depth` containers.
    nlohmann::json Value(std::size_t depth);
    // Refuses a container opened inside `depth` others, past the nesting limit.
    void CheckDepth(std::size_t depth) const {
        if (depth >= maxDepth_) throw NotTaken{};
    }

private:
    nlohmann::json Number();
    nlohmann::json Object(std::size_t depth);
    nlohmann::json Array(std::size_t depth);

    JsonCursor& cursor_;
    std::size_t maxDepth_;
    // Elements gather in a list kept for the depth, so that each array is allocated once, at its size.
    std::vector<std::vector<nlohmann::json>> elements_;
};

}  // namespace engine
