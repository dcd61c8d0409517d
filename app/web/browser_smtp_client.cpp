// The mail client of the web build, in place of platform/mail/smtp_client.cpp: a page can open no
// SMTP connection and holds no login, so every send fails, told to its handler at the next frame
// ("Mail not sent: ..."), and nothing is ever reported as sent.

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "platform/mail/smtp_client.h"

namespace platform::mail {
namespace {
constexpr const char* kNoMailInBrowser = "the web version cannot send mail (no mail server is reachable from a page)";
}

SmtpClient& SmtpClient::For(engine::Engine& engine) {
    return engine.Service<SmtpClient>([&engine] { return new SmtpClient(engine); });
}

SmtpClient::~SmtpClient() = default;

void SmtpClient::SendAsync(const SmtpSettings& /*server*/, MailMessage /*message*/, std::string userToken,
                           SendCompletedHandler onCompleted) {
    engine_.PostToMainThread([this, completed = SendCompleted{std::move(userToken), kNoMailInBrowser},
                              onCompleted = std::move(onCompleted)] {
        if (onCompleted) onCompleted(*this, completed);
    });
}

std::size_t SmtpClient::sendsInFlight() const { return 0; }

}  // namespace platform::mail
