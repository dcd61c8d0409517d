// The mail client against a real SMTP server on loopback: aiosmtpd with STARTTLS on a
// certificate made for the run, AUTH required.

#include "platform/mail/smtp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "tests/platform/mail_test_server.h"
#include "tests/support/temp_folder.h"

namespace platform::mail {
namespace {

using testing::Certificate;
using testing::MailTestServer;

// One address is sender, recipient and login name, both in the client's settings and in what the
// server is told to accept.
constexpr const char* kMailbox = "feedback@gravelkid.test";

// The certificates made for the run: one the client trusts, a stranger with the same names,
// and a trusted one made out for another host.
enum class Cert { Trusted, Stranger, Elsewhere };

// Gives each test its own folder, server and engine, while the certificates are shared by a whole
// suite because making them runs openssl three times. A test calls StartServer() first and
// Server() after it, since the settings need the port the server came up on.
class SmtpClientTest : public ::testing::Test {
protected:
    // The two parameterized fixtures inherit this, and GoogleTest runs it for each suite, so the
    // static members are filled again after an earlier suite has let its folder go.
    static void SetUpTestSuite() {
        certificates_ = std::make_unique<support::TempFolder>("certificates");
        const auto& dir = certificates_->path();
        trusted_ = testing::MakeCertificate(dir, "trusted", "DNS:localhost,IP:127.0.0.1");
        stranger_ = testing::MakeCertificate(dir, "stranger", "DNS:localhost,IP:127.0.0.1");
        elsewhere_ = testing::MakeCertificate(dir, "elsewhere", "DNS:elsewhere.invalid");
    }
    static void TearDownTestSuite() { certificates_.reset(); }

    [[nodiscard]] static const Certificate& Of(Cert which) {
        // There is no default label, so a compiler can warn when a new Cert value is not handled
        // here; Trusted leaves the switch to reach the final return.
        switch (which) {
            case Cert::Stranger: return stranger_;
            case Cert::Elsewhere: return elsewhere_;
            case Cert::Trusted: break;
        }
        return trusted_;
    }

    SmtpClientTest() : dir_("client") {}

    // A unique password, so that finding it anywhere is never a coincidence.
    [[nodiscard]] static std::string UniquePassword() {
        return "pw-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-q7Zr";
    }

    // The reference stays good until the next call, which replaces the server, or until the
    // fixture ends.
    MailTestServer& StartServer(MailTestServer::Mode mode, const Certificate& certificate,
                                const std::string& password) {
        server_.emplace(dir_.path(), MailTestServer::Options{mode, certificate, kMailbox, password});
        return *server_;
    }

    [[nodiscard]] SmtpSettings Server(const std::string& password) const {
        SmtpSettings smtp;
        smtp.host = "127.0.0.1";
        // The fixed port is used when no server was started.
        smtp.port = server_ ? server_->port() : 9;
        smtp.userName = kMailbox;
        smtp.password = password;
        // The client trusts this one certificate unless a test sets another caFile.
        smtp.caFile = trusted_.cert.string();
        return smtp;
    }

    [[nodiscard]] static MailMessage Feedback(std::string body) {
        return MailMessage{kMailbox, kMailbox, "User Feedback", std::move(body)};
    }

    // Sends and waits for the one completion.
    SendCompleted SendAndWait(const SmtpSettings& smtp, const MailMessage& message) {
        // A vector rather than a flag, so that a second completion would be counted.
        std::vector<SendCompleted> completions;
        SmtpClient::For(engine_).SendAsync(smtp, message, "Request Email",
                                           [&](const SmtpClient& sender, const SendCompleted& e) {
                                               // For() has to give the same client for the same
                                               // engine each time, and the completion has to run on
                                               // the thread that ticks the engine, not on one that
                                               // does the network work.
                                               EXPECT_EQ(&sender, &SmtpClient::For(engine_));
                                               EXPECT_EQ(std::this_thread::get_id(), mainThread_);
                                               completions.push_back(e);
                                           });
        EXPECT_TRUE(testing::TickUntil(engine_, [&] { return !completions.empty(); })) << "no completion";
        // The condition is never true, so this ticks for a further 0.1 s and gives a second
        // completion time to show up. The false it returns is expected and ignored.
        testing::TickUntil(
            engine_, [] { return false; }, 0.1);
        EXPECT_EQ(completions.size(), 1u);
        // front() on an empty vector is undefined, so a send that did not complete gives a default
        // value; the expectations above have already failed by then.
        return completions.empty() ? SendCompleted{} : completions.front();
    }

    static inline std::unique_ptr<support::TempFolder> certificates_;
    static inline Certificate trusted_;
    static inline Certificate stranger_;
    static inline Certificate elsewhere_;

    // Members are destroyed in reverse order: the engine with its sends goes first, then the
    // server, then the folder the server writes its records to. Keep this order when adding
    // members.
    support::TempFolder dir_;
    std::optional<MailTestServer> server_;
    engine::Engine engine_;
    // Taken when the fixture is built, which GoogleTest does on the thread that runs the test.
    const std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(SmtpClientTest, TheServerReceivesTheEnvelopeTheLoginAndTheMessageByteForByte) {
    const std::string password = UniquePassword();
    MailTestServer& server = StartServer(MailTestServer::Mode::StartTls, trusted_, password);
    // Lines that begin with a dot (one alone would end the data if it went out unstuffed), bare
    // LFs, a bare CR and a CRLF.
    const MailMessage message = Feedback(".starts with a dot\n.\n..two dots\nbare LF\r\nCRLF\rbare CR\n\nlast line");
    // The capture spans the whole send. Text() puts standard error back before the expectations
    // run.
    testing::StderrCapture stderrText(dir_.path() / "stderr.txt");
    const SendCompleted completed = SendAndWait(Server(password), message);
    const std::string written = stderrText.Text();

    EXPECT_TRUE(completed.accepted()) << completed.error.value_or("");
    EXPECT_EQ(completed.userToken, "Request Email");
    const auto mails = server.Mails();
    // ASSERT, because the lines below index the first mail.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["mail_from"], kMailbox);
    // The server recorded no options next to the sender address.
    EXPECT_EQ(mails[0]["mail_options"], nlohmann::json::array());
    EXPECT_EQ(mails[0]["rcpt_tos"], nlohmann::json::array({kMailbox}));
    EXPECT_EQ(mails[0]["login"], kMailbox);
    // The client dates and names the message when the send starts; the transport ends data
    // that does not end in a line break with one.
    std::string content = MailTestServer::Unhex(mails[0]["content_hex"]);
    // Date and id differ from run to run, so they are matched by pattern and cut off: length(0) is
    // the length of the whole match. What is left can be compared byte for byte.
    std::smatch stamp;
    ASSERT_TRUE(std::regex_search(content, stamp,
                                  std::regex("^Date: [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
                                             "[0-9]{2}:[0-9]{2}:[0-9]{2} \\+0000\r\n"
                                             "Message-ID: <[0-9.]+@gravelkid\\.test>\r\n")))
        << content;
    content.erase(0, static_cast<std::size_t>(stamp.length(0)));
    // The body's seven breaks, of three kinds, arrive as one CRLF each, and an eighth follows
    // "last line". The lines "." and "..two dots" come back as they were written, so dots doubled
    // for the transfer were undone exactly once.
    EXPECT_EQ(content,
              "From: feedback@gravelkid.test\r\n"
              "To: feedback@gravelkid.test\r\n"
              "Subject: User Feedback\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n"
              "\r\n"
              ".starts with a dot\r\n.\r\n..two dots\r\nbare LF\r\nCRLF\r\nbare CR\r\n\r\nlast line\r\n");
    EXPECT_EQ(written.find(password), std::string::npos) << written;
    EXPECT_EQ(written, "") << "nothing of the dialogue is printed";
    // A finished send must also leave the client's count, not just report its completion.
    EXPECT_EQ(SmtpClient::For(engine_).sendsInFlight(), 0u);
}

TEST_F(SmtpClientTest, AnEmptyBodyIsSentAsAMailWithNoText) {
    const std::string password = UniquePassword();
    MailTestServer& server = StartServer(MailTestServer::Mode::StartTls, trusted_, password);
    EXPECT_TRUE(SendAndWait(Server(password), Feedback("")).accepted());
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string content = MailTestServer::Unhex(mails[0]["content_hex"]);
    // With no body the data already ends in a line break, so the transport adds none and the empty
    // line stays the end of the mail.
    EXPECT_EQ(content.substr(content.size() - 4), "\r\n\r\n");
    EXPECT_EQ(content.find("\r\n\r\n"), content.size() - 4) << "headers, then nothing";
}

// One way for a send to fail after it has started. serverCertificate is what the server shows and
// trustedByClient becomes the client's caFile; setting them apart is what makes a certificate
// untrusted. The name also becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct FailureCase {
    const char* name;
    MailTestServer::Mode mode;
    Cert serverCertificate;
    Cert trustedByClient;
    bool wrongPassword;
    long timeoutMs;
    const char* reason;  // libcurl's words for the failure

    // GoogleTest finds this by argument lookup and prints the name in place of the struct's raw
    // bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class SmtpClientFailureTest : public SmtpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SmtpClientFailureTest, EndsAsAFailureWithTheReasonAndNothingOfTheLogin) {
    const FailureCase& c = GetParam();
    const std::string password = UniquePassword();
    MailTestServer& server = StartServer(c.mode, Of(c.serverCertificate), password);
    // The suffix makes the password wrong even if both calls read the same clock value.
    SmtpSettings smtp = Server(c.wrongPassword ? UniquePassword() + "-wrong" : password);
    // Replaces the trusted certificate that Server() filled in.
    smtp.caFile = Of(c.trustedByClient).cert.string();
    smtp.timeoutMs = c.timeoutMs;

    testing::StderrCapture stderrText(dir_.path() / "stderr.txt");
    const auto started = std::chrono::steady_clock::now();
    const SendCompleted completed = SendAndWait(smtp, Feedback("too hard"));
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string written = stderrText.Text();

    // ASSERT, because the error is dereferenced below.
    ASSERT_FALSE(completed.accepted());
    EXPECT_NE(completed.error->find(c.reason), std::string::npos) << *completed.error;
    // In the wrong password case the server's password and the one sent differ, so the error text
    // is searched for both.
    EXPECT_EQ(completed.error->find(password), std::string::npos);
    EXPECT_EQ(completed.error->find(smtp.password), std::string::npos);
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_EQ(written, "");
    // The bound lies above the longest timeout in the table, 20 s, and below the 60 s that
    // SendAndWait() is ready to wait.
    EXPECT_LT(took, std::chrono::seconds(30));
}

// Each case has one thing wrong. For the other host both sides use the same certificate, so trust
// holds and the name check alone can fail. The silent server gets a timeout of 1000 ms, so that
// case ends after about a second instead of twenty.
INSTANTIATE_TEST_SUITE_P(
    Mail, SmtpClientFailureTest,
    ::testing::Values(FailureCase{"ServerWithoutStartTls", MailTestServer::Mode::Plain, Cert::Trusted, Cert::Trusted,
                                  false, 20000, "Requested SSL level failed"},
                      FailureCase{"UntrustedCertificate", MailTestServer::Mode::StartTls, Cert::Stranger, Cert::Trusted,
                                  false, 20000, "SSL certificate problem"},
                      FailureCase{"CertificateForAnotherHost", MailTestServer::Mode::StartTls, Cert::Elsewhere,
                                  Cert::Elsewhere, false, 20000, "matches target host name"},
                      FailureCase{"WrongPassword", MailTestServer::Mode::StartTls, Cert::Trusted, Cert::Trusted, true,
                                  20000, "Login denied"},
                      FailureCase{"ServerThatNeverAnswers", MailTestServer::Mode::Silent, Cert::Trusted, Cert::Trusted,
                                  false, 1000, "Timeout was reached"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// One change that turns good settings and a good message into a pair the client must refuse. spoil
// is a plain function pointer, so the lambdas in the table cannot capture anything.
struct RefusedCase {
    const char* name;
    void (*spoil)(SmtpSettings&, MailMessage&);
    const char* reason;

    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class SmtpClientRefusalTest : public SmtpClientTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SmtpClientRefusalTest, RefusesAtOnceWithoutConnecting) {
    const RefusedCase& c = GetParam();
    const std::string password = UniquePassword();
    // A working server is started although nothing should reach it: a connection made by mistake
    // would be in its records.
    MailTestServer& server = StartServer(MailTestServer::Mode::StartTls, trusted_, password);
    SmtpSettings smtp = Server(password);
    MailMessage message = Feedback("body");
    c.spoil(smtp, message);

    bool completed = false;
    try {
        SmtpClient::For(engine_).SendAsync(smtp, message, "Request Email",
                                           [&](const SmtpClient&, const SendCompleted&) { completed = true; });
        // FAIL() records the failure and returns from the test. This line is reached when
        // SendAsync() did not throw.
        FAIL() << "the send started";
    } catch (const SmtpException& e) {
        // A refusal is thrown to the caller during the call itself, unlike the failures above,
        // which arrive as a completion.
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
    }
    EXPECT_EQ(SmtpClient::For(engine_).sendsInFlight(), 0u);
    // Ticks for 0.3 s, so that a send started despite the exception has time to connect or
    // complete before the two checks below.
    testing::TickUntil(
        engine_, [] { return false; }, 0.3);
    EXPECT_FALSE(completed);
    EXPECT_EQ(server.Connections(), 0u);
}

// The message cases expect the same words as MailMessage::Problem() gives. In a URL a slash would
// start a path and an at sign would end a login, so a host with either is no plain host name.
// 70000 is above the highest TCP port, 65535.
INSTANTIATE_TEST_SUITE_P(
    Mail, SmtpClientRefusalTest,
    ::testing::Values(
        RefusedCase{"CrInTheSender", [](SmtpSettings&, MailMessage& m) { m.from += "\r\nRSET"; },
                    "the sender is not a plain mail address"},
        RefusedCase{"LfInTheRecipient", [](SmtpSettings&, MailMessage& m) { m.to += "\nBcc: x@y.test"; },
                    "the recipient is not a plain mail address"},
        RefusedCase{"ControlCharacterInTheSubject", [](SmtpSettings&, MailMessage& m) { m.subject += '\x07'; },
                    "the subject holds a control character"},
        RefusedCase{"LfInTheSubject", [](SmtpSettings&, MailMessage& m) { m.subject += "\nBcc: x@y.test"; },
                    "the subject holds a control character"},
        RefusedCase{"NoPassword", [](SmtpSettings& s, MailMessage&) { s.password.clear(); },
                    "no password for the SMTP login: set GRAVELKID_SMTP_PASSWORD"},
        RefusedCase{"NoUserName", [](SmtpSettings& s, MailMessage&) { s.userName.clear(); },
                    "no user name for the SMTP login"},
        RefusedCase{"NoHost", [](SmtpSettings& s, MailMessage&) { s.host.clear(); }, "no SMTP server host"},
        RefusedCase{"HostWithAPath", [](SmtpSettings& s, MailMessage&) { s.host = "127.0.0.1/evil"; },
                    "is not a host name"},
        RefusedCase{"HostWithALogin", [](SmtpSettings& s, MailMessage&) { s.host = "user@127.0.0.1"; },
                    "is not a host name"},
        RefusedCase{"PortOutOfRange", [](SmtpSettings& s, MailMessage&) { s.port = 70000; }, "is not a TCP port"},
        RefusedCase{"NoTimeout", [](SmtpSettings& s, MailMessage&) { s.timeoutMs = 0; },
                    "timeout must be more than 0"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(SmtpClientTest, EndingTheEngineCancelsASendStillWaitingAndNoCompletionRuns) {
    const std::string password = UniquePassword();
    StartServer(MailTestServer::Mode::Silent, trusted_, password);
    // Declared before the engine, so it is still there if ending the engine were to run the
    // callback.
    bool completed = false;
    // An engine of the test's own, since the fixture's cannot be ended in the middle of a test.
    std::optional<engine::Engine> engine;
    engine.emplace();
    SmtpClient::For(*engine).SendAsync(Server(password), Feedback("body"), "Request Email",
                                       [&](const SmtpClient&, const SendCompleted&) { completed = true; });
    // Gives the send 0.3 s to get under way, so that the engine ends with a transfer open and not
    // one that has yet to begin.
    testing::TickUntil(
        *engine, [] { return false; }, 0.3);
    EXPECT_EQ(SmtpClient::For(*engine).sendsInFlight(), 1u) << "still waiting for the greeting";

    const auto started = std::chrono::steady_clock::now();
    engine.reset();
    // Server() leaves the timeout at its default of 20 s. Waiting that out would break the 10 s
    // bound, so passing means the send was cancelled.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "not the 20 s timeout";
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace platform::mail
