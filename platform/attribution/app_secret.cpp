/*
 * Turns the secret's text into five checked numbers or nothing, cutting one comma-separated field
 * at a time off the front.
 */
#include "platform/attribution/app_secret.h"

#include <array>

namespace platform::attribution {
namespace {

// Ten digits give at most 9,999,999,999, so the sum in ParseNumber cannot overflow int64_t.
constexpr std::size_t kMaxDigits = 10;

std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<int64_t> ParseNumber(std::string_view text) noexcept {
    text = Trim(text);
    // Counted after trimming but with leading zeros, so "00000000001" is refused.
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<AppSecret> AppSecret::Parse(std::string_view text) noexcept {
    std::array<int64_t, 5> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i + 1 == numbers.size();
        // Only the fifth field may lack a comma: "1,2,3" fails at its third field, "1,2,3,4,5,6"
        // at its fifth.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const auto number = ParseNumber(text.substr(0, comma));
        if (!number) return std::nullopt;
        numbers[i] = *number;
        if (!last) text.remove_prefix(comma + 1);
    }
    if (numbers[0] < 1) return std::nullopt;
    return AppSecret{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
}

}  // namespace platform::attribution
