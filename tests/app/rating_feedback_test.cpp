// A low rating played through the headless player, its feedback mailed to a real local SMTP
// server (STARTTLS, login required), with the stored keys and analytics lines it leaves.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

#include "tests/app/headless_run.h"
#include "tests/platform/mail_test_server.h"
#include "tests/support/file_text.h"

namespace headless::testing {
namespace {

using platform::mail::testing::MailTestServer;

// The server gets this as its login, the settings name it as the feedback address, and the mail
// must show it as the sender.
constexpr const char* kMailbox = "feedback@quillfen.test";
constexpr const char* kPanel = "Canvas/MainPanel/RateUsPanel";

TEST(RatingFeedback, ALowRatingMailsTheTypedFeedbackAndStoresTheRatedLevel) {
    HeadlessRun run;
    const auto certificate = platform::mail::testing::MakeCertificate(run.dir(), "localhost", "IP:127.0.0.1");
    // The clock makes a new password for each run, so finding it in the output later can only mean
    // that the player printed it.
    const std::string password =
        "pw-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-Qz";
    // The server has to exist before the settings are written, because they need its port.
    MailTestServer server(run.dir(), {MailTestServer::Mode::StartTls, certificate, kMailbox, password});
    ASSERT_NE(server.port(), 0);

    const auto events = run.dir() / "events.jsonl";
    support::WriteFileText(run.dir() / "config/gravelkid/settings.json",
                           nlohmann::json{{"mail",
                                           {{"smtpHost", "127.0.0.1"},
                                            {"smtpPort", server.port()},
                                            {"caFile", certificate.cert.string()},
                                            {"feedbackAddress", kMailbox}}},
                                          {"secrets", {{"smtp_password", password}}}}
                               .dump());
    // The stored consent keeps the question out of the way. Level 6 is the number that the checks
    // on rated_level and on the event start from.
    run.WritePrefs({{"result_gdpr", 1}, {"CurrentLevel", 6}});

    const std::string panel = kPanel;
    // RateButton is clicked twice: the first click hands in the stars, the second sends the text
    // typed in between. The drag matters as well, since the fill of 0.233 checked below is what
    // makes this a low rating.
    RunResult result = run.Run(
        "4.0 press 300 1050\n"  // the star row, once its opening fill has settled
        "4.1 drag 380 1050\n"
        "4.2 lift\n"
        "4.3 inspect " +
            panel +
            "/Stars/Fill\n"
            "4.5 click " +
            panel +
            "/RateButton\n"
            "5.0 type " +
            panel +
            "/InputArea/InputField = .level 7 hammer is too fast\n"
            "5.2 click " +
            panel + "/RateButton\n",
        "--scene Main --until 8 --realtime --events '" + events.string() + "'",
        "XDG_CONFIG_HOME='" + (run.dir() / "config").string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Stars/Fill: active=1 fill=0.233"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Mail sent"), std::string::npos) << result.output;
    // The output holds both streams, so this covers error lines as well as normal ones.
    EXPECT_EQ(result.output.find(password), std::string::npos) << "the password reached the output";

    const auto mails = server.Mails();
    // Exactly one mail: the click that hands in the stars must not send one too.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].value("mail_from", ""), kMailbox);
    const std::string content = MailTestServer::Unhex(mails[0]["content_hex"]);
    EXPECT_NE(content.find("Subject: User Feedback\r\n"), std::string::npos) << content;
    // The body starts after the first empty line, hence the 4 for "\r\n\r\n". The feedback begins
    // with a dot because SMTP doubles a leading dot on the way and the receiver takes one off;
    // without the doubling the text would arrive as "level 7 ...".
    EXPECT_EQ(content.substr(content.find("\r\n\r\n") + 4), ".level 7 hammer is too fast\r\n");

    auto prefs = run.ReadPrefs();
    EXPECT_EQ(prefs.value("rated_level", -1), 6);
    EXPECT_EQ(prefs.value("CurrentMoney", -1), 5000);  // 2500 for rating, 2500 for the feedback
    EXPECT_FALSE(prefs.contains("RatedGame")) << "a low rating never goes to the store";

    std::ifstream lines(events);
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    // The event reports 7 for the stored level 6, one higher, while rated_level keeps the stored
    // number. Only the first event is checked, so later ones may change freely.
    EXPECT_EQ(nlohmann::json::parse(first),
              (nlohmann::json{{"event", "UsersActivities"}, {"parameter", "currentLevel"}, {"value", 7}}));
}

}  // namespace
}  // namespace headless::testing
