// The feedback form sent by the rating panel to a real SMTP server on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/settings.h"
#include "engine/core/log.h"
#include "game/services/rate_us_panel.h"
#include "tests/game/services/rate_us_scene.h"
#include "tests/platform/mail_test_server.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using nlohmann::json;
using platform::mail::testing::MailTestServer;

// One address serves as sender, recipient and login name, so the checks on the received mail
// compare all three with it.
constexpr const char* kMailbox = "feedback@gravelkid.test";

// One outcome of a send: how the server behaves, which password the game is given and what the log
// must then say.
struct MailCase {
    const char* name;
    MailTestServer::Mode mode;
    // Adds "-wrong" to the password in the game's settings, while the server goes on expecting the
    // right one.
    bool wrongPassword;
    const char* line;  // the completion's log line, or its start

    // Lets GoogleTest print the case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const MailCase& c, std::ostream* os) { *os << c.name; }
};

// Serves the plain tests and the parameterised one alike. GetParam() is valid only in the TEST_P
// body, so the shared helpers must not call it.
class RateUsMailTest : public testing::RateUsSceneTest, public ::testing::WithParamInterface<MailCase> {
protected:
    RateUsMailTest()
        : dir_("rate_us"),
          certificate_(platform::mail::testing::MakeCertificate(dir_.path(), "localhost", "IP:127.0.0.1")),
          password_("pw-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-Xk3") {}

    // The game's settings as shipped plus the user's file, which alone holds the password.
    [[nodiscard]] engine::Settings Settings(int port, const std::optional<std::string>& password) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load reads it.
        std::ofstream(dir_.path() / "settings.json") << json{
            {"mail",
             {{"smtpHost", "127.0.0.1"},
              {"smtpPort", port},
              {"caFile", certificate_.cert.string()},
              {"feedbackAddress", kMailbox}}}}.dump();
        // Without a password the file is just "{}": the secret is absent, not empty.
        std::ofstream(dir_.path() / "user.json")
            << (password ? json{{"secrets", {{"smtp_password", *password}}}} : json::object()).dump();
        std::string error;
        auto settings = engine::Settings::Load(dir_.path() / "settings.json", dir_.path() / "user.json", &error);
        EXPECT_TRUE(settings) << error;
        // A function that returns a value cannot use ASSERT, so a failed load is recorded above
        // and default settings are handed back.
        return settings ? *settings : engine::Settings{};
    }

    // Low rating, the feedback typed, the form sent; then waits for the mail's log line.
    void SendFeedback(const std::string& typed) {
        Fill().SetFillAmount(0.2f);
        // The first press takes the low rating to the feedback form; the second, after the typing,
        // sends it.
        PressRate();
        Type(typed);
        PressRate();
        EXPECT_EQ(CountLog("Mail sent"), 0u) << "not before the server has answered";
        // Waits for either outcome, so an unexpected failure ends the wait as well and shows up in
        // the caller's checks.
        EXPECT_TRUE(platform::mail::testing::TickUntil(engine(), [&] {
            return CountLog("Mail sent") + LinesStartingWith("Mail not sent: ") > 0;
        })) << ::testing::PrintToString(log.Texts());
        // Gives the panel time to close before the callers look at root and the info panels.
        RunFor(0.5f);
    }

    // Declared before the certificate because members are built in this order and the certificate
    // is written into this folder.
    support::TempFolder dir_;
    platform::mail::testing::Certificate certificate_;
    std::string password_;
};

TEST_F(RateUsMailTest, TheTypedFeedbackReachesTheMailboxAndMailSentFollowsTheServersAnswer) {
    MailTestServer server(dir_.path(), {MailTestServer::Mode::StartTls, certificate_, kMailbox, password_});
    OpenAndSettle(engine::RuntimePlatform::Android, Settings(server.port(), password_));
    // The second line begins with a dot, which SMTP doubles on the way and the receiver undoes; it
    // must arrive as a single dot.
    SendFeedback("Too hard\n.level 7 hammer\nthanks");

    EXPECT_EQ(CountLog("Mail sent"), 1u);
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["mail_from"], kMailbox);
    EXPECT_EQ(mails[0]["rcpt_tos"], json::array({kMailbox}));
    EXPECT_EQ(mails[0]["login"], kMailbox);
    const std::string content = MailTestServer::Unhex(mails[0]["content_hex"]);
    EXPECT_NE(content.find("From: feedback@gravelkid.test\r\nTo: feedback@gravelkid.test\r\n"
                           "Subject: User Feedback\r\n"),
              std::string::npos)
        << content;
    // The body starts after the first blank line, hence the 4 for "\r\n\r\n". Each typed "\n"
    // arrives as "\r\n", and one more ends the last line.
    EXPECT_EQ(content.substr(content.find("\r\n\r\n") + 4), "Too hard\r\n.level 7 hammer\r\nthanks\r\n");
    EXPECT_EQ(DataManager::instance->money, testing::kStartMoney + 5000);
    EXPECT_FALSE(root);
    EXPECT_EQ(InfoPanels(), 1u);
}

TEST_F(RateUsMailTest, TheLongestFeedbackTheFormTakesStaysWithinTheLineLengthServersAccept) {
    MailTestServer server(dir_.path(), {MailTestServer::Mode::StartTls, certificate_, kMailbox, password_});
    OpenAndSettle(engine::RuntimePlatform::Android, Settings(server.port(), password_));
    std::string typed;
    for (int i = 0; i < 300; ++i) typed += "\xF0\x9F\x9B\xB9";  // a four-byte character, 1200 bytes in all
    SendFeedback(typed);

    EXPECT_EQ(CountLog("Mail sent"), 1u) << ::testing::PrintToString(log.Texts());
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string content = MailTestServer::Unhex(mails[0]["content_hex"]);
    const std::string body = content.substr(content.find("\r\n\r\n") + 4);
    // 240 characters of 4 bytes make 960 bytes, 962 with the line end, which stays under SMTP's
    // limit of 1000 for a line. A cut at 240 bytes would have left only 60 characters.
    EXPECT_EQ(body, typed.substr(0, 240 * 4) + "\r\n") << "cut to the field's 240 characters";
}

TEST_P(RateUsMailTest, TheOutcomeIsLoggedAsTheServerAnsweredAndThePasswordIsNowhere) {
    const MailCase& c = GetParam();
    MailTestServer server(dir_.path(), {c.mode, certificate_, kMailbox, password_});
    const std::string sentPassword = c.wrongPassword ? password_ + "-wrong" : password_;
    OpenAndSettle(engine::RuntimePlatform::Android, Settings(server.port(), sentPassword));
    // Catches what is written to stderr during the send, which would not show up in the captured
    // game log.
    platform::mail::testing::StderrCapture stderrText(dir_.path() / "stderr.txt");
    SendFeedback("it crashed");
    const std::string written = stderrText.Text();

    // Only the start is compared, so a failure line may carry further detail after the reason.
    EXPECT_EQ(LinesStartingWith(c.line), 1u) << ::testing::PrintToString(log.Texts());
    if (std::string(c.line) != "Mail sent") {
        EXPECT_EQ(CountLog("Mail sent"), 0u);
        EXPECT_TRUE(server.Mails().empty());
    }
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(password_), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(sentPassword), std::string::npos) << line.text;
        // A login crosses the wire in base64, where a search for the plain password would miss it;
        // the command word gives away a logged exchange.
        EXPECT_EQ(line.text.find("AUTH"), std::string::npos) << line.text;
    }
    EXPECT_EQ(written.find(password_), std::string::npos);
    EXPECT_EQ(written.find("AUTH"), std::string::npos);
    EXPECT_EQ(DataManager::instance->money, testing::kStartMoney + 5000) << "the player is not told";
    EXPECT_EQ(InfoPanels(), 1u);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores. In "NoStartTls" the server offers no encryption and the send ends there, without a
// mail.
INSTANTIATE_TEST_SUITE_P(Feedback, RateUsMailTest,
                         ::testing::Values(MailCase{"Accepted", MailTestServer::Mode::StartTls, false, "Mail sent"},
                                           MailCase{"WrongPassword", MailTestServer::Mode::StartTls, true,
                                                    "Mail not sent: Login denied"},
                                           MailCase{"NoStartTls", MailTestServer::Mode::Plain, false,
                                                    "Mail not sent: Requested SSL level failed"}),
                         [](const ::testing::TestParamInfo<MailCase>& info) { return std::string(info.param.name); });

TEST_F(RateUsMailTest, WithoutAPasswordTheSendFailsAtOnceAndThePanelClosesAsUsual) {
    MailTestServer server(dir_.path(), {MailTestServer::Mode::StartTls, certificate_, kMailbox, password_});
    OpenAndSettle(engine::RuntimePlatform::Android, Settings(server.port(), std::nullopt));
    Fill().SetFillAmount(0.2f);
    PressRate();
    Type("no password here");
    PressRate();

    // No wait is needed: the exception is already in the log when the press returns.
    ASSERT_EQ(LinesStartingWith("Exception: "), 1u);
    EXPECT_EQ(log.lines().back().text,
              "Exception: no password for the SMTP login: set GRAVELKID_SMTP_PASSWORD or \"secrets\": "
              "{\"smtp_password\": ...} in the user settings file");
    RunFor(0.5f);
    EXPECT_FALSE(root);
    EXPECT_EQ(InfoPanels(), 1u);
    EXPECT_EQ(DataManager::instance->money, testing::kStartMoney + 5000);
    // The missing password is noticed before the server is contacted at all, so neither of the
    // usual outcome lines appears either.
    EXPECT_EQ(server.Connections(), 0u);
    EXPECT_EQ(CountLog("Mail sent") + LinesStartingWith("Mail not sent"), 0u);
}

}  // namespace
}  // namespace game
