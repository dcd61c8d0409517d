#pragma once
// One plain-text mail: the sender, its one recipient, the subject and the body as typed. The
// transport sends Wire() after DATA; dot-stuffing is left to it.

#include <optional>
#include <string>
#include <string_view>

namespace platform::mail {

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;

    // Why the message cannot be sent as it is (an address that is not a plain mail address, a
    // control character where a header would carry it on); empty when it can. The reason never
    // repeats the offending text, so that it is safe to log.
    [[nodiscard]] std::optional<std::string> Problem() const;

    // The header lines (From, To, Subject, and a UTF-8 plain-text type, since the body is typed
    // text), an empty line, then the body with CRLF line endings.
    [[nodiscard]] std::string Wire() const;
};

// Every line break of `text` as CRLF: a bare LF and a bare CR each become one, a CRLF stays.
[[nodiscard]] std::string ToCrlf(std::string_view text);

}  // namespace platform::mail
