/*
 * Builds the text of a mail and decides whether its fields may go into it. Problem() vets the
 * addresses and header values, which Wire() then joins without escaping, so a message must pass
 * the one before the other is used. MailDate() and NewMessageId() make the two optional headers
 * from a point in time, and ToCrlf() gives the body its line endings. The only shared state is the
 * counter behind the message ids.
 */
#include "platform/mail/mail_message.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace platform::mail {
namespace {

// The cast matters: where char is signed, UTF-8 bytes from 0x80 up are negative and would compare
// as below 0x20, so accented text would be refused.
[[nodiscard]] bool IsControl(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

[[nodiscard]] bool HasControl(std::string_view text) noexcept {
    return std::any_of(text.begin(), text.end(), IsControl);
}

// A bare local@domain: what an envelope can carry between angle brackets and a header can carry
// on its own, with no room for a second header, command or parameter.
[[nodiscard]] bool IsPlainAddress(std::string_view address) noexcept {
    const std::size_t at = address.find('@');
    // Both sides of the '@' must hold something: "@b" fails with at == 0 and "a@" with at + 1 ==
    // size. The next test refuses a second one, as in "a@b@c".
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return IsControl(c) || c == ' ' || c == '<' || c == '>'; });
}

}  // namespace

// The body goes unchecked: it follows the empty line that ends the headers, so its line breaks
// cannot start another header.
std::optional<std::string> MailMessage::Problem() const {
    if (!IsPlainAddress(from)) return "the sender is not a plain mail address";
    if (!IsPlainAddress(to)) return "the recipient is not a plain mail address";
    if (HasControl(subject)) return "the subject holds a control character";
    if (HasControl(date) || HasControl(messageId)) return "the date or the message id holds a control character";
    return std::nullopt;
}

std::string MailMessage::Wire() const {
    std::string wire;
    if (!date.empty()) wire += "Date: " + date + "\r\n";
    if (!messageId.empty()) wire += "Message-ID: " + messageId + "\r\n";
    wire += "From: " + from + "\r\n";
    wire += "To: " + to + "\r\n";
    wire += "Subject: " + subject + "\r\n";
    wire += "MIME-Version: 1.0\r\n";
    wire += "Content-Type: text/plain; charset=UTF-8\r\n";
    wire += "Content-Transfer-Encoding: 8bit\r\n";
    wire += "\r\n";
    wire += ToCrlf(body);
    return wire;
}

std::string MailDate(std::chrono::system_clock::time_point when) {
    // Names of their own: the header is English whatever the process's locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    // With a four-digit year the text takes 31 characters and a terminator, so it fits.
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string NewMessageId(std::string_view senderAddress, std::chrono::system_clock::time_point when) {
    // Keeps ids apart when two are made in the same microsecond; atomic, so concurrent calls
    // cannot draw the same number.
    static std::atomic<unsigned> count{0};
    const std::size_t at = senderAddress.rfind('@');
    std::string_view domain = at == std::string_view::npos ? "" : senderAddress.substr(at + 1);
    const bool plainDomain = !domain.empty() && std::all_of(domain.begin(), domain.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    if (!plainDomain) domain = "gravelkid.invalid";
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    return "<" + std::to_string(micros) + "." + std::to_string(::getpid()) + "." + std::to_string(++count) + "@" +
           std::string(domain) + ">";
}

std::string ToCrlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Takes the LF of a pair along with its CR, or it would become a second break:
            // "a\r\nb" stays four characters long, and "a\rb" grows to four.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace platform::mail
