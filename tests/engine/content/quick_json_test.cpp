// The quick JSON reader against the library's parser: the same document, numbers of the same
// types, for what it takes; nothing for the rest, which the careful parser then reads as before.
#include "engine/content/quick_json.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/json_reader.h"

namespace engine {
namespace {

using nlohmann::json;

// Nesting limit handed to the quick reader. The declined table goes one level past it, to nine,
// which the library still reads.
constexpr std::size_t kDepth = 8;

// Equal, and each leaf of the same kind (an unsigned 1 is not a signed 1 nor a double 1.0).
void ExpectSameDocument(const json& quick, const json& library) {
    // The library's == compares numbers across kinds, so 1 equals 1.0; the loop below is what
    // tells them apart.
    EXPECT_EQ(quick, library);
    // Flattening maps a pointer to each leaf: {"a": [1]} becomes "/a/0": 1. Equal sizes plus the
    // lookup of each pointer mean the same set of leaves.
    const json a = quick.flatten();
    const json b = library.flatten();
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [pointer, value] : a.items()) {
        SCOPED_TRACE(pointer);
        ASSERT_TRUE(b.contains(pointer));
        EXPECT_EQ(value.type(), b[pointer].type());
    }
}

TEST(QuickJson, ReadsWhatTheLibraryReads) {
    // The long integers come in pairs at the 64-bit limits: the first of each pair still fits an
    // integer, its neighbour becomes a double. In the repeated key the last value, 3, wins.
    const char* texts[] = {
        "0",
        "-0",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "[1, -2, 3.5, -0.25e-3, 1E+2, 2e2, 0.1, 1.0]",
        R"("plain")",
        R"("\"\\\/\b\f\n\r\t")",
        R"({"a": {"b": [[], {}, [[]]]}, "c": [true, false, null]})",
        " \t\r\n{ \"spaced\" : [ 1 , 2 ] } \n",
        R"({"twice": 1, "other": 2, "twice": 3})",
        R"([[[[[[[[]]]]]]]])",
        R"({"vertices": [[2.4972, 0, 0.1176], [-4.2431, 0.07, -9.8105]], "triangles": [0, 1, 0]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::optional<json> quick = QuickParseJson(text, kDepth);
        ASSERT_TRUE(quick);
        ExpectSameDocument(*quick, json::parse(text));
    }
}

TEST(QuickJson, LeavesEverythingElseToTheCarefulParser) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;  // whether the library reads it
    };
    // The valid column separates faults from mere refusals. 1e400 overflows and the library
    // rejects it too, whereas 1e-400 sinks to zero and is read.
    const Case cases[] = {
        {"empty", "", false},
        {"a leading zero", "01", false},
        {"a bare point", "1.", false},
        {"a lone minus", "-", false},
        {"no exponent digits", "1e+", false},
        {"a trailing comma in an array", "[1,]", false},
        {"a trailing comma in an object", R"({"a": 1,})", false},
        {"a key that is no string", "{a: 1}", false},
        {"a torn literal", "tru", false},
        {"something after the document", "[1] 2", false},
        {"an unknown escape", R"("\x")", false},
        {"a control character in a string", "\"a\tb\"", false},
        {"a torn string", "\"abc", false},
        {"a \\u escape", R"("\u00e9")", true},
        {"a byte above 127", "\"caf\xc3\xa9\"", true},
        {"a number too large for a double", "1e400", false},
        {"a number too small for a double", "1e-400", true},
        {"nested too deep", std::string(kDepth + 1, '[') + std::string(kDepth + 1, ']'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(QuickParseJson(c.text, kDepth));
        // Checks the table itself against the library, with exceptions off so that a fault gives a
        // discarded value.
        EXPECT_EQ(!json::parse(c.text, nullptr, false).is_discarded(), c.valid);
    }
}

TEST(QuickJson, WhatItLeavesIsStillReadByTheContentParser) {
    // Both texts are valid JSON that the quick reader declines, so a result here shows that
    // ParseJson went on to the other parser.
    for (const char* text : {R"({"name": "caf\u00e9"})", "[1e-400]"}) {
        SCOPED_TRACE(text);
        JsonProblem problem;
        const std::optional<json> read = ParseJson(text, problem);
        ASSERT_TRUE(read) << Describe(problem);
        ExpectSameDocument(*read, json::parse(text));
    }
}

}  // namespace
}  // namespace engine
