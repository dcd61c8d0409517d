#pragma once
// One blocking SMTP submission through libcurl: connect, require STARTTLS, check the server's
// certificate and host name, log in, send the envelope and the message, wait for the answer.

#include <atomic>
#include <optional>
#include <string>

#include "platform/mail/mail_message.h"
#include "platform/mail/smtp_settings.h"

namespace platform::mail {

// Call once on the main thread before the first submission (libcurl's global set-up is not
// safe to race). False if libcurl cannot be set up.
[[nodiscard]] bool InitialiseSmtp();

// Empty when the server took the mail; otherwise why not, without anything of the login.
// `cancelled` set from another thread ends the submission within about a second. The settings
// and message are expected to have passed the client's checks.
[[nodiscard]] std::optional<std::string> Submit(const SmtpSettings& server, const MailMessage& message,
                                                const std::atomic<bool>& cancelled);

}  // namespace platform::mail
