#pragma once
// Where and how a mail is submitted: the server, the login and the limits of one send.

#include <string>

namespace engine {
class Settings;
}

namespace platform::mail {

struct SmtpSettings {
    static constexpr int kSubmissionPort = 587;
    static constexpr long kDefaultTimeoutMs = 20000;
    // The name under which engine::Settings::Secret finds the password.
    static constexpr const char* kPasswordSecret = "smtp_password";

    std::string host;
    int port = kSubmissionPort;
    std::string userName;
    std::string password;
    // Certificates to trust instead of the system's; empty for the system's (tests set it).
    std::string caFile;
    // For the whole send, from the connection to the server's answer to the message.
    long timeoutMs = kDefaultTimeoutMs;

    // The server's part of the game's settings: "mail.smtpHost", "mail.smtpPort",
    // "mail.caFile", "mail.timeoutMs", and the password from the secret "smtp_password" (the
    // environment or the user's settings file only). The user name is the caller's to set. A
    // port or timeout that is no whole number in range warns, naming the key, and keeps the
    // default.
    [[nodiscard]] static SmtpSettings FromSettings(const engine::Settings& settings);
};

}  // namespace platform::mail
