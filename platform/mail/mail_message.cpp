#include "platform/mail/mail_message.h"

#include <algorithm>

namespace platform::mail {
namespace {

[[nodiscard]] bool IsControl(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

[[nodiscard]] bool HasControl(std::string_view text) noexcept { return std::any_of(text.begin(), text.end(), IsControl); }

// A bare local@domain: what an envelope can carry between angle brackets and a header can carry
// on its own, with no room for a second header, command or parameter.
[[nodiscard]] bool IsPlainAddress(std::string_view address) noexcept {
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    return std::none_of(address.begin(), address.end(), [](char c) { return IsControl(c) || c == ' ' || c == '<' || c == '>'; });
}

}  // namespace

std::optional<std::string> MailMessage::Problem() const {
    if (!IsPlainAddress(from)) return "the sender is not a plain mail address";
    if (!IsPlainAddress(to)) return "the recipient is not a plain mail address";
    if (HasControl(subject)) return "the subject holds a control character";
    return std::nullopt;
}

std::string MailMessage::Wire() const {
    std::string wire;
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

std::string ToCrlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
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
