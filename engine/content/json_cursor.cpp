#include "engine/content/json_cursor.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to this many digits make a whole number that a double holds exactly.
constexpr int kExactDigits = 15;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

// Digits times a power of ten, when both are exact doubles: then one multiplication or division
// rounds once, to the double nearest to the number, as a full conversion would.
std::optional<double> ExactlyRounded(std::string_view text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) ++i;
    uint64_t digits = 0;
    int significant = 0;
    int scale = 0;  // the power of ten the digits are to be multiplied by
    bool fraction = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        if (digits == 0 && text[i] == '0') {
            if (fraction) --scale;
            continue;
        }
        if (++significant > kExactDigits) return std::nullopt;
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
        if (fraction) --scale;
    }
    if (i < text.size()) {
        int exponent = 0;
        const char* first = text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0);
        if (std::from_chars(first, text.data() + text.size(), exponent).ec != std::errc{}) return std::nullopt;
        if (digits == 0) exponent = 0;
        scale += exponent;
    }
    if (scale < -kLargestExactPower || scale > kLargestExactPower) return std::nullopt;
    double value = static_cast<double>(digits);
    value = scale < 0 ? value / kExactPowersOfTen[-scale] : value * kExactPowersOfTen[scale];
    return negative ? -value : value;
}

bool IsPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c != '"' && c != '\\' && byte >= 0x20 && byte < 0x80;
}

char Unescaped(char c) {
    switch (c) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: throw NotTaken{};  // \u, or no escape at all
    }
}

}  // namespace

void JsonCursor::ExpectWord(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
        throw NotTaken{};
    at_ += word.size();
}

std::string JsonCursor::String() {
    Expect('"');
    std::string text;
    while (true) {
        const char* run = at_;
        while (at_ != end_ && IsPlain(*at_)) ++at_;
        text.append(run, at_);
        if (Take('"')) return text;
        Expect('\\');
        text += Unescaped(Peek());
        ++at_;
    }
}

void JsonCursor::Digits() {
    if (at_ == end_ || !IsDigit(*at_)) throw NotTaken{};
    while (at_ != end_ && IsDigit(*at_)) ++at_;
}

JsonCursor::Number JsonCursor::ReadNumber() {
    const char* start = at_;
    Take('-');
    if (!Take('0')) Digits();
    bool integer = true;
    if (Take('.')) {
        Digits();
        integer = false;
    }
    if (Take('e') || Take('E')) {
        if (!Take('+')) Take('-');
        Digits();
        integer = false;
    }
    return {std::string_view(start, static_cast<std::size_t>(at_ - start)), integer};
}

double JsonCursor::ToDouble(Number number) {
    if (const std::optional<double> exact = ExactlyRounded(number.text)) return *exact;
    double value = 0.0;
    if (std::from_chars(number.text.data(), number.text.data() + number.text.size(), value).ec != std::errc{})
        throw NotTaken{};
    return value;
}

}  // namespace engine
