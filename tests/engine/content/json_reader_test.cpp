/*
 * Checks ParseJson from both sides: accepted text must equal what nlohmann::json parses, and
 * refused text must give an empty result with the place and reason in a JsonProblem. Describe then
 * turns such a problem into one line of text. The nesting limit is tried at its last accepted
 * depth and one level beyond.
 */
#include "engine/content/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Depth 2 gives "[[]]".
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The pointer of the first element `depth` arrays down.
std::string FirstElementPointer(std::size_t depth) {
    // Depth 2 gives "/0/0"; depth 0 gives the empty pointer, which means the whole document.
    std::string pointer;
    for (std::size_t i = 0; i < depth; ++i) pointer += "/0";
    return pointer;
}

TEST(JsonReader, ReadsWhatTheLibraryReads) {
    // The last number is the largest unsigned 64-bit value, which a double cannot hold exactly, so
    // reading it as floating point would show.
    const std::string text = R"({"b": [1, -2, 3.5, true, null, "x", {"c": {}}], "a": 18446744073709551615})";
    JsonProblem problem;
    const std::optional<nlohmann::json> read = ParseJson(text, problem);
    // Stops the test here on failure, because the next check dereferences the result.
    ASSERT_TRUE(read) << Describe(problem);
    EXPECT_EQ(*read, nlohmann::json::parse(text));
    EXPECT_EQ(ParseJson(Nested(kMaxJsonDepth), problem), nlohmann::json::parse(Nested(kMaxJsonDepth)));
}

TEST(JsonReader, EveryFailureIsAProblemWithThePointerOfWhereItWasFound) {
    struct Case {
        const char* name;
        std::string text;
        std::string pointer;
        std::string message;
    };
    // In a pointer "/" is written "~1" and "~" is written "~0", so the key "a/b~c" becomes
    // "a~1b~0c". The torn text is 13 characters long, hence column 14. With one level too many,
    // the offending array has kMaxJsonDepth arrays around it, and far deeper text must report that
    // same place. The last text is two bytes over kMaxJsonBytes.
    const Case cases[] = {
        {"number too large for a double", R"({"ads": {"loadDelay": 1e400}})", "/ads/loadDelay",
         "number overflow parsing '1e400'"},
        {"in an array", R"({"a": [0, 1, [2, -1e999]]})", "/a/2/1", "number overflow parsing '-1e999'"},
        {"a key escaped in the pointer", R"({"a/b~c": [1e400]})", "/a~1b~0c/0", "number overflow parsing '1e400'"},
        {"at the top", "1e400", "", "number overflow parsing '1e400'"},
        {"torn after a value", R"({"a": {"b": 1)", "/a",
         "parse error at line 1, column 14: syntax error while parsing object - unexpected end of input; expected '}'"},
        {"empty", "", "",
         "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
        {"not UTF-8", "[\"\xff\"]", "/0",
         "parse error at line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
         "last read: '\"\xff'"},
        {"nested one level too deep", Nested(kMaxJsonDepth + 1), FirstElementPointer(kMaxJsonDepth),
         "nested deeper than 64 levels"},
        {"nested far too deep", Nested(200000), FirstElementPointer(kMaxJsonDepth), "nested deeper than 64 levels"},
        {"larger than any sensible file", "[" + std::string(kMaxJsonBytes, ' ') + "]", "", "larger than 8 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new problem for each case, so nothing left from the previous one can satisfy the
        // checks.
        JsonProblem problem;
        EXPECT_FALSE(ParseJson(c.text, problem));
        EXPECT_EQ(problem.pointer, c.pointer);
        EXPECT_EQ(problem.message, c.message);
    }
}

TEST(JsonReader, DescribesAProblemWithItsPointerWhenItHasOne) {
    EXPECT_EQ(Describe({"/ads/loadDelay", "number overflow parsing '1e400'"}),
              "/ads/loadDelay: number overflow parsing '1e400'");
    // Without a pointer the ": " separator goes too.
    EXPECT_EQ(Describe({"", "larger than 8 MiB"}), "larger than 8 MiB");
}

}  // namespace
}  // namespace engine
