// The content tools' command lines, read in-process: the level generator, the content
// validator and level QA.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/level_gen/options.h"
#include "tools/level_qa/options.h"
#include "tools/validate_content/options.h"

namespace {

// Runs each tool's ParseOptions over tables of argument lists and compares the outcome with a
// whole Options value or an exact error text. ExpectGood and ExpectBad take the parser as a
// parameter, so the tools share them although their Options types differ. Joined turns an argument
// list into one line for failure messages, which tells the cases of a table apart.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

// An argument list with the changes it should make: naming only the changed fields also checks
// that the rest keep their defaults.
template <class Options>
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(Options&)> expect;  // changes the defaults into the expected options
};

struct BadCase {
    std::vector<std::string> args;
    // Must match in full, so rewording a tool's message means changing its case here.
    std::string error;
};

// The caller has to name Options, which cannot be deduced from the braced lists; Parse is deduced.
template <class Options, class Parse>
void ExpectGood(const std::vector<GoodCase<Options>>& cases, Parse parse) {
    for (const auto& c : cases) {
        Options expected;
        c.expect(expected);
        std::string error;
        auto parsed = parse(c.args, error);
        // Leaves this helper at a failed parse, since the next line reads the value; the table's
        // later cases then do not run, unlike in ExpectBad.
        ASSERT_TRUE(parsed.has_value()) << Joined(c.args) << ": " << error;
        EXPECT_TRUE(*parsed == expected) << Joined(c.args);
    }
}

template <class Parse>
void ExpectBad(const std::vector<BadCase>& cases, Parse parse) {
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error).has_value()) << Joined(c.args);
        EXPECT_EQ(error, c.error) << Joined(c.args);
    }
}

namespace level_gen = tools::level_gen;

// Pins the defaults themselves: ExpectGood builds its expected options from the same defaults and
// would not notice one changing.
TEST(LevelGenOptions, DefaultsAreTheShippedSeedAndLevelCounts) {
    const level_gen::Options o;
    EXPECT_EQ(o.seed, 20261223u);
    EXPECT_EQ(o.levels, 120);
    EXPECT_EQ(o.bonusLevels, 5);
    EXPECT_EQ(o.content, std::filesystem::path(GK_SOURCE_DIR) / "content");
}

// The two long seeds sit on either side of the 64-bit limit: 18446744073709551615 is 2^64 - 1 and
// is taken, one more must be refused and not wrap round to 0. With --help in front, the bad level
// count behind it is neither an error nor stored: levels is expected at its default.
TEST(LevelGenOptions, GoodAndBadArgumentLists) {
    ExpectGood<level_gen::Options>({{{}, [](level_gen::Options&) {}},
                                    {{"--seed", "18446744073709551615", "--content", "/tmp/out"},
                                     [](level_gen::Options& o) {
                                         o.seed = 18446744073709551615u;
                                         o.content = "/tmp/out";
                                     }},
                                    {{"--levels", "1", "--bonus", "0", "--quiet"},
                                     [](level_gen::Options& o) {
                                         o.levels = 1;
                                         o.bonusLevels = 0;
                                         o.quiet = true;
                                     }},
                                    {{"--help", "--levels", "0"}, [](level_gen::Options& o) { o.help = true; }}},
                                   level_gen::ParseOptions);
    ExpectBad({{{"--levels", "0"}, "--levels: \"0\" is not a level count of 1 or more"},
               {{"--bonus", "-1"}, "--bonus: \"-1\" is not a level count of 0 or more"},
               {{"--seed", "x"}, "--seed: \"x\" is not a whole number"},
               {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not a whole number"},
               {{"--seed"}, "--seed needs a value"},
               {{"Level1"}, "unknown option \"Level1\""},
               {{"--force"}, "unknown option \"--force\""}},
              level_gen::ParseOptions);
}

namespace validate = tools::validate;

// Plain words are level names here; they may stand among the options and are kept in the order
// given.
TEST(ValidateContentOptions, GoodAndBadArgumentLists) {
    ExpectGood<validate::Options>({{{}, [](validate::Options&) {}},
                                   {{"Level7", "--content", "/tmp/c", "Bonus2", "--obstacles"},
                                    [](validate::Options& o) {
                                        o.levels = {"Level7", "Bonus2"};
                                        o.content = "/tmp/c";
                                        o.listObstacles = true;
                                    }},
                                   {{"-h"}, [](validate::Options& o) { o.help = true; }}},
                                  validate::ParseOptions);
    ExpectBad({{{"--content"}, "--content needs a value"}, {{"Level1", "--all"}, "unknown option \"--all\""}},
              validate::ParseOptions);
}

// A plain word is an error here, unlike in the validator, and --jobs starts at 1.
TEST(LevelQaOptions, GoodAndBadArgumentLists) {
    ExpectGood<level_qa::Options>({{{}, [](level_qa::Options&) {}},
                                   {{"--out", "/tmp/qa", "--content", "/tmp/c", "--quiet"},
                                    [](level_qa::Options& o) {
                                        o.out = "/tmp/qa";
                                        o.content = "/tmp/c";
                                        o.quiet = true;
                                    }},
                                   {{"--jobs", "4"}, [](level_qa::Options& o) { o.jobs = 4; }},
                                   {{"--help"}, [](level_qa::Options& o) { o.help = true; }}},
                                  level_qa::ParseOptions);
    ExpectBad({{{"--out"}, "--out needs a value"},
               {{"--jobs", "0"}, "--jobs: \"0\" is not a count of 1 or more"},
               {{"--fast"}, "unknown option \"--fast\""},
               {{"Level1"}, "unknown option \"Level1\""}},
              level_qa::ParseOptions);
}

}  // namespace
