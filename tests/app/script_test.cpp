#include "app/headless/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace headless {
namespace {

std::vector<ScriptEvent> Parse(const std::string& text, std::optional<ScriptError>& error) {
    std::istringstream in(text);
    return ParseScript(in, error);
}

TEST(Script, ReadsEventsWithTimesArgumentsAndComments) {
    std::optional<ScriptError> error;
    auto events = Parse(
        "# a comment line\n"
        "\n"
        "0.5 press 10 20   # hold the finger\n"
        "2 lift\n"
        "2.5 click @UIController.ClaimMoney\n"
        "3 type Canvas/Form/Input = hello = world # not a comment\n"
        "4 focus lost\n"
        "5 ad rewarded fill off\n"
        "5 ad interstitial close\n"
        "6 net off\n",
        error);
    ASSERT_FALSE(error) << error->message;
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[5].args, (std::vector<std::string>{"rewarded", "fill", "off"}));
    EXPECT_DOUBLE_EQ(events[0].time, 0.5);
    EXPECT_EQ(events[0].verb, "press");
    EXPECT_EQ(events[0].args, (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[2].args, (std::vector<std::string>{"@UIController.ClaimMoney"}));
    EXPECT_EQ(events[3].args, (std::vector<std::string>{"Canvas/Form/Input"}));
    EXPECT_EQ(events[3].text, "hello = world # not a comment");
    EXPECT_EQ(events[4].args[0], "lost");
}

TEST(Script, MalformedLinesNameTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"x press\n", 1, "\"x\" is not a time in seconds"},
        {"1 lift\n0.5 lift\n", 2, "events must be in time order"},
        {"1 jump\n", 1, "unknown event \"jump\""},
        {"1 press 10\n", 1, "expected \"press [X Y]\""},
        {"1 drag a b\n", 1, "\"a\" is not a number"},
        {"1 click\n", 1, "expected \"click TARGET\""},
        {"1 type Canvas/Input\n", 1, "expected \"type TARGET = TEXT\""},
        {"1 lift = x\n", 1, "\" = \" only goes with \"type\""},
        {"# ok\n2 focus maybe\n", 2, "expected \"focus lost|gained\""},
        {"-1 quit\n", 1, "\"-1\" is not a time in seconds"},
        {"1\n", 1, "missing event after the time"},
        {"1 ad rewarded watch\n", 1,
         "expected \"ad rewarded finish|skip, ad interstitial close or ad KIND fill on|off\""},
        {"1 ad popup fill on\n", 1,
         "expected \"ad rewarded finish|skip, ad interstitial close or ad KIND fill on|off\""},
        {"1 net maybe\n", 1, "expected \"net on|off\""},
        {"1 push ping x\n", 1, "expected \"push token TEXT or push message SENDER\""},
    };
    for (const auto& c : cases) {
        std::optional<ScriptError> error;
        auto events = Parse(c.script, error);
        ASSERT_TRUE(error) << c.script;
        EXPECT_EQ(error->line, c.line) << c.script;
        EXPECT_EQ(error->message, c.message) << c.script;
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
}  // namespace headless
