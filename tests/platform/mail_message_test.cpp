/*
 * Pins down the text form of a mail and the check that refuses one. Wire() puts headers, an empty
 * line and the body together, the body's line breaks in the form ToCrlf() gives; MailDate() and
 * NewMessageId() make values for the two fields that come first when set. Problem() gives a reason
 * or nothing. The expected texts are literals, so a change of header order or of a reason's
 * wording has to be made here too.
 */
#include "platform/mail/mail_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

namespace platform::mail {
namespace {

struct CrlfCase {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(MailCrlfTest, EveryLineBreakBecomesOneCrlf) {
    // In "one\r\r\ntwo" the first CR has no LF after it and counts as a break by itself; the CR LF
    // behind it is one more, so two CRLFs come out. LF CR is no pair, so it gives two as well.
    const CrlfCase cases[] = {
        {"bare LF", "one\ntwo", "one\r\ntwo"},
        {"CRLF stays", "one\r\ntwo", "one\r\ntwo"},
        {"bare CR", "one\rtwo", "one\r\ntwo"},
        {"CR before CRLF", "one\r\r\ntwo", "one\r\n\r\ntwo"},
        {"LF CR is two breaks", "one\n\rtwo", "one\r\n\r\ntwo"},
        {"empty lines", "\n\n", "\r\n\r\n"},
        {"break at the end", "last\n", "last\r\n"},
        {"CR at the end", "last\r", "last\r\n"},
        {"no break", "plain text", "plain text"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToCrlf(c.text), c.expected) << c.name;
}

TEST(MailMessageTest, WireHasTheHeadersAnEmptyLineAndTheBodyWithCrlf) {
    // The line that begins with a dot is expected unchanged and the last line gets no break:
    // doubling dots and ending the data are left to the transport.
    const MailMessage message{"feedback@gravelkid.test", "feedback@gravelkid.test", "User Feedback",
                              "Too hard\n.level 7\nthanks"};
    EXPECT_EQ(message.Wire(),
              "From: feedback@gravelkid.test\r\n"
              "To: feedback@gravelkid.test\r\n"
              "Subject: User Feedback\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n"
              "\r\n"
              "Too hard\r\n.level 7\r\nthanks");
}

TEST(MailMessageTest, ADateAndAMessageIdComeFirstWhenSet) {
    MailMessage message{"a@b.test", "a@b.test", "User Feedback", "hi"};
    message.date = "Fri, 25 Dec 2026 16:16:29 +0000";
    message.messageId = "<1.2.3@b.test>";
    const std::string wire = message.Wire();
    EXPECT_TRUE(
        wire.starts_with("Date: Fri, 25 Dec 2026 16:16:29 +0000\r\n"
                         "Message-ID: <1.2.3@b.test>\r\n"
                         "From: a@b.test\r\n"))
        << wire;
}

TEST(MailMessageTest, DatesAreWrittenAsMailHeadersWriteThem) {
    using namespace std::chrono;
    // The 1970 case is 86399 seconds after the epoch and shows the day padded to two digits.
    // sys_seconds counts in UTC, hence the fixed +0000.
    const struct {
        sys_seconds when;
        const char* text;
    } cases[] = {
        {sys_days{2026y / December / 25} + 16h + 16min + 29s, "Fri, 25 Dec 2026 16:16:29 +0000"},
        {sys_days{2024y / February / 29}, "Thu, 29 Feb 2024 00:00:00 +0000"},
        {sys_days{1970y / January / 1} + 23h + 59min + 59s, "Thu, 01 Jan 1970 23:59:59 +0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(MailDate(c.when), c.text);
}

TEST(MailMessageTest, EveryMessageIdIsNewAndEndsInTheSendersDomain) {
    // Both ids get the same time point, so what tells them apart cannot be the clock.
    const auto now = std::chrono::system_clock::now();
    const std::string first = NewMessageId("feedback@gravelkid.test", now);
    const std::string second = NewMessageId("feedback@gravelkid.test", now);
    EXPECT_NE(first, second);
    for (const std::string& id : {first, second}) {
        EXPECT_TRUE(std::regex_match(id, std::regex(R"(<[0-9]+\.[0-9]+\.[0-9]+@gravelkid\.test>)"))) << id;
    }
    // A domain with parentheses, or an address with no domain, is not copied into the id; a fixed
    // one takes its place.
    EXPECT_TRUE(NewMessageId("odd@x(y).test", now).ends_with("@gravelkid.invalid>"));
    EXPECT_TRUE(NewMessageId("nobody", now).ends_with("@gravelkid.invalid>"));
}

TEST(MailMessageTest, AnEmptyBodyLeavesOnlyTheHeaders) {
    const MailMessage message{"a@b.test", "a@b.test", "User Feedback", ""};
    const std::string wire = message.Wire();
    EXPECT_EQ(wire.substr(wire.size() - 4), "\r\n\r\n");
    // find() gives the first empty line; that it is also the last four bytes shows that nothing
    // follows the headers.
    EXPECT_EQ(wire.find("\r\n\r\n"), wire.size() - 4);
}

struct ProblemCase {
    const char* name;
    MailMessage message;
    const char* reason;  // nullptr: none
};

TEST(MailMessageTest, RefusesAddressesAndSubjectsThatCouldCarryAnotherLine) {
    const std::string ok = "feedback@gravelkid.test";
    // The good message has a control character in its body, which is allowed there. The NUL case
    // gives its length, 16, because a plain literal would end at "feed" and be refused for its
    // missing at sign instead.
    const ProblemCase cases[] = {
        {"a good message", {ok, ok, "User Feedback", "any\r\nbody\x01"}, nullptr},
        {"CR in the sender", {ok + "\rRCPT TO:<evil@x.test>", ok, "s", ""}, "the sender is not a plain mail address"},
        {"LF in the recipient", {ok, ok + "\nBcc: evil@x.test", "s", ""}, "the recipient is not a plain mail address"},
        {"NUL in the sender",
         {std::string("feed\0back@x.test", 16), ok, "s", ""},
         "the sender is not a plain mail address"},
        {"angle bracket in the sender", {"a@x.test> SIZE=1", ok, "s", ""}, "the sender is not a plain mail address"},
        {"space in the recipient", {ok, "evil @x.test", "s", ""}, "the recipient is not a plain mail address"},
        {"no at sign", {"feedback", ok, "s", ""}, "the sender is not a plain mail address"},
        {"two at signs", {ok, "a@b@x.test", "s", ""}, "the recipient is not a plain mail address"},
        {"nothing after the at sign", {ok, "a@", "s", ""}, "the recipient is not a plain mail address"},
        {"empty sender", {"", ok, "s", ""}, "the sender is not a plain mail address"},
        {"LF in the subject", {ok, ok, "User Feedback\nBcc: evil@x.test", ""}, "the subject holds a control character"},
        {"CR in the subject", {ok, ok, "User\rFeedback", ""}, "the subject holds a control character"},
        {"tab in the subject", {ok, ok, "User\tFeedback", ""}, "the subject holds a control character"},
        {"DEL in the subject", {ok, ok, "User\x7f", ""}, "the subject holds a control character"},
        {"escape in the subject", {ok, ok, "\x1b[2J", ""}, "the subject holds a control character"},
    };
    for (const auto& c : cases) {
        const auto problem = c.message.Problem();
        if (!c.reason) {
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or("");
            continue;
        }
        // ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(*problem, c.reason) << c.name;
    }
}

}  // namespace
}  // namespace platform::mail
