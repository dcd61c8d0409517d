/*
 * Feeds script text to ParseScript through a string stream and checks what comes back. A good
 * script gives one event per command, with its time, verb, arguments and line and, for some verbs,
 * a text or a point; a bad one gives an error and no events. No engine takes part: a target stays
 * a plain string, and whether it names an object is settled only when the script is played. Tests
 * look at the error first, because the list is empty after a failure and indexing it would go out
 * of bounds.
 */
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
    // Ten lines give eight events, as the comment and the empty line yield none. Two events share
    // time 5: times may repeat but not go back.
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
    // The text of "type" runs from the first " = " to the end of the line, so a second " = " and a
    // "#" belong to it.
    EXPECT_EQ(events[3].text, "hello = world # not a comment");
    EXPECT_EQ(events[4].args[0], "lost");
}

TEST(Script, MalformedLinesNameTheirLine) {
    struct Case {
        std::string script;
        // 0 marks a fault of the script as a whole: in the last case each line is empty and fine,
        // but together they are one byte over the limit.
        int line;
        std::string message;
    };
    // A coordinate has to fit a float. 1e39 is above its largest value, about 3.4e38, and 1e-50 is
    // so small that it would turn into 0; both are refused rather than changed. Times are held to
    // the range of a double instead, so there it takes 1e400 to fail. Hexadecimal, nan and inf are
    // refused too, though the C library's number readers accept them.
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
        {"0.1 press 1e39 5\n", 1, "\"1e39\" is beyond the range of a screen coordinate"},
        {"0.1 press\n0.1 drag 1e39 5\n", 2, "\"1e39\" is beyond the range of a screen coordinate"},
        {"0.1 press 1e-50 5\n", 1, "\"1e-50\" is beyond the range of a screen coordinate"},
        {"0.1 press 5 -1e39\n", 1, "\"-1e39\" is beyond the range of a screen coordinate"},
        {"0.1 press nan 5\n", 1, "\"nan\" is not a finite number"},
        {"0.1 drag 5 -inf\n", 1, "\"-inf\" is not a finite number"},
        {"0.1 press 0x10 5\n", 1, "\"0x10\" is not a number"},
        {"nan lift\n", 1, "\"nan\" is not a time in seconds"},
        {"inf lift\n", 1, "\"inf\" is not a time in seconds"},
        {"1e400 lift\n", 1, "\"1e400\" is not a time in seconds"},
        {"1 inspect \"Main Camera\n", 1, "a quoted word has no closing quote"},
        {"1 inspect \"Main\"Camera\n", 1, "a closing quote must end its word"},
        {"1 click \"A\" \"B\"\n", 1, "expected \"click TARGET\""},
        {std::string(kMaxScriptLineBytes + 1, ' ') + "\n", 1, "longer than 65536 bytes"},
        {std::string(kMaxScriptBytes + 1, '\n'), 0, "the script is larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        std::optional<ScriptError> error;
        auto events = Parse(c.script, error);
        ASSERT_TRUE(error) << c.script;
        EXPECT_EQ(error->line, c.line) << c.script;
        EXPECT_EQ(error->message, c.message) << c.script;
        // Nothing is handed out from before the fault: "1 lift" is a good line, but the "0.5 lift"
        // after it empties the list.
        EXPECT_TRUE(events.empty());
    }
}

TEST(Script, PressAndDragCarryTheirPoint) {
    std::optional<ScriptError> error;
    // These values lie just inside the limits: 1e-40 is below the normal float range but can still
    // be held, and 3.4e38 is a little under the largest float. A negative coordinate is allowed,
    // so a drag may leave the screen.
    auto events = Parse("0.1 press\n0.2 drag 1080 -20.5\n0.3 press 1e-40 3.4e38\n", error);
    ASSERT_FALSE(error) << error->message;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(events[0].point) << "no point: the player uses the centre";
    ASSERT_TRUE(events[1].point);
    EXPECT_FLOAT_EQ(events[1].point->x, 1080.0f);
    EXPECT_FLOAT_EQ(events[1].point->y, -20.5f);
    ASSERT_TRUE(events[2].point);
    EXPECT_FLOAT_EQ(events[2].point->y, 3.4e38f);
}

TEST(Script, AQuotedWordHoldsBlanksQuotesAndHashes) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
        std::string text;
    };
    const Case cases[] = {
        {"1 inspect \"Main Camera\"", {"Main Camera"}, ""},
        {"1 inspect \"Main Camera\"  # the camera", {"Main Camera"}, ""},
        {"1 inspect \"Canvas/Rate Us/Say \\\"hi\\\"\"", {"Canvas/Rate Us/Say \"hi\""}, ""},
        {"1 inspect \"a#b\\\\\"", {"a#b\\"}, ""},
        {"1 inspect \"\"", {""}, ""},
        {"1 type \"Canvas/Rate Us/Input\" = \"quoted\" # kept", {"Canvas/Rate Us/Input"}, "\"quoted\" # kept"},
        {"1 inspect Coins/Coin[3]", {"Coins/Coin[3]"}, ""},
    };
    for (const Case& c : cases) {
        std::optional<ScriptError> error;
        auto events = Parse(c.line + "\n", error);
        ASSERT_FALSE(error) << c.line << ": " << error->message;
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0].args, c.args) << c.line;
        EXPECT_EQ(events[0].text, c.text) << c.line;
    }
}

}  // namespace
}  // namespace headless
