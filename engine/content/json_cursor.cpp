#include "engine/content/json_cursor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kLargestExactPower = 22;
// Beyond any exponent a double can use.
constexpr int kExponentCap = 100000;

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

const double JsonCursor::kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

void JsonCursor::ExpectWord(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
        throw NotTaken{};
    at_ += word.size();
}

std::string JsonCursor::String() {
    Expect('"');
    const char* run = PlainRun();
    // Most strings have no escape: made at their size in one go.
    if (Take('"')) return std::string(run, at_ - 1);
    std::string text(run, at_);
    for (;;) {
        Expect('\\');
        text += Unescaped(Peek());
        ++at_;
        run = PlainRun();
        text.append(run, at_);
        if (Take('"')) return text;
    }
}

std::string_view JsonCursor::PlainString() {
    Expect('"');
    const char* run = PlainRun();
    Expect('"');
    return {run, static_cast<std::size_t>(at_ - 1 - run)};
}

const char* JsonCursor::PlainRun() {
    const char* first = at_;
    // Eight bytes at a time: a byte is marked when it is '"', '\\', below ' ' or above 127. Each
    // test below is exact up to its first marked byte, so the first marked byte of all is exact.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    while (kWordAtATime && end_ - at_ >= 8) {
        const uint64_t word = Word(at_);
        const auto zeroBytes = [&](uint64_t v) { return (v - kOnes) & ~v & kHighBits; };
        const uint64_t marks = zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\\')) |
                               ((word - kOnes * ' ') & ~word & kHighBits) | (word & kHighBits);
        at_ += FirstMarkedByte(marks);
        if (marks != 0) return first;
    }
    while (at_ != end_ && IsPlain(*at_)) ++at_;
    return first;
}

void JsonCursor::Digits(Number& number, bool fraction) {
    // Locals rather than members in the loop: stores through `number` could alias them.
    const char* first = at_;
    const char* at = at_;
    uint64_t digits = number.digits;
    int significant = number.significant;
    for (; at != end_; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - static_cast<unsigned>('0');
        if (digit > 9) break;
        // Past the few digits a double holds the whole number is wrong, but then it is not used.
        digits = digits * 10 + digit;
        significant += digits != 0 ? 1 : 0;  // leading zeros are not significant
    }
    if (at == first) throw NotTaken{};
    at_ = at;
    if (fraction) number.scale -= static_cast<int>(at - first);
    number.digits = digits;
    number.significant = significant;
    if (significant > kShortDigits) number.fewDigits = false;
}

void JsonCursor::ExponentDigits(Number& number, bool negative) {
    if (at_ == end_ || !IsDigit(*at_)) throw NotTaken{};
    int exponent = 0;
    for (; at_ != end_ && IsDigit(*at_); ++at_) exponent = std::min(exponent * 10 + (*at_ - '0'), kExponentCap);
    if (number.digits != 0) number.scale += negative ? -exponent : exponent;
}

JsonCursor::Number JsonCursor::ReadNumber() {
    const char* start = at_;
    Number number;
    Take('-');
    if (!Take('0')) Digits(number, false);
    if (Take('.')) {
        number.integer = false;
        Digits(number, true);
    }
    if (Take('e') || Take('E')) {
        number.integer = false;
        const bool negative = Take('-');
        if (!negative) Take('+');
        ExponentDigits(number, negative);
    }
    number.text = std::string_view(start, static_cast<std::size_t>(at_ - start));
    return number;
}

// Digits times a power of ten, when both are exact doubles: then one multiplication or division
// rounds once, to the double nearest to the number, as a full conversion does.
double JsonCursor::ToDouble(Number number) {
    if (number.fewDigits && number.scale >= -kLargestExactPower && number.scale <= kLargestExactPower) {
        const double digits = static_cast<double>(number.digits);
        const double value =
            number.scale < 0 ? digits / kExactPowersOfTen[-number.scale] : digits * kExactPowersOfTen[number.scale];
        return number.text.front() == '-' ? -value : value;
    }
    // The long way, as the careful parser goes it; the web build's library has no from_chars for doubles.
    const std::string text(number.text);
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0.0)) throw NotTaken{};  // beyond a double's range
    return value;
}

}  // namespace engine
