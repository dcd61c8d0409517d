#pragma once
// One plain-text mail: the sender, its one recipient, the subject and the body as typed. The
// transport sends Wire() after DATA; dot-stuffing is left to it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform::mail {

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
    // Set by the mail client when the send starts, if the composer left them empty.
    std::string date{};       // "Fri, 25 Dec 2026 16:16:29 +0000"
    std::string messageId{};  // "<1798215389123456.4242.1@gravelkid.test>"

    // Why the message cannot be sent as it is (an address that is not a plain mail address, a
    // control character where a header would carry it on); empty when it can. The reason never
    // repeats the offending text, so that it is safe to log.
    [[nodiscard]] std::optional<std::string> Problem() const;

    // The header lines (Date and Message-ID when set, From, To, Subject, and a UTF-8 plain-text
    // type, since the body is typed text), an empty line, then the body with CRLF line endings.
    [[nodiscard]] std::string Wire() const;
};

// A date as a mail's Date header writes it, in UTC.
[[nodiscard]] std::string MailDate(std::chrono::system_clock::time_point when);
// An identifier no other message has: the time, the process and a count in it, the sender's
// domain after the "@" (or "gravelkid.invalid" when that is no plain domain name).
[[nodiscard]] std::string NewMessageId(std::string_view senderAddress, std::chrono::system_clock::time_point when);

// Every line break of `text` as CRLF: a bare LF and a bare CR each become one, a CRLF stays.
[[nodiscard]] std::string ToCrlf(std::string_view text);

}  // namespace platform::mail
