#pragma once
// Plain JSON text read piece by piece, for the quick readers of content. Each step throws
// NotTaken at anything it does not take: bad JSON, but also a \u escape or a byte above 127,
// which the careful parser is left to read.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NotTaken {};

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    [[nodiscard]] bool AtEnd() const { return at_ == end_; }
    [[nodiscard]] char Peek() const {
        if (at_ == end_) throw NotTaken{};
        return *at_;
    }
    void Expect(char c) {
        if (!Take(c)) throw NotTaken{};
    }
    // Steps over `c` when it comes next.
    bool Take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    void SkipSpace() {
        const char* at = at_;
        if (at == end_ || !IsSpace(*at)) return;
        // Indentation is runs of ' ': eight bytes at a time, up to the first that is not one.
        constexpr uint64_t kEightSpaces = 0x2020202020202020ull;
        while (kWordAtATime && end_ - at >= 8) {
            const uint64_t notSpace = Word(at) ^ kEightSpaces;
            at += FirstMarkedByte(notSpace);
            if (notSpace == 0) continue;
            if (!IsSpace(*at)) {
                at_ = at;
                return;
            }
            ++at;
        }
        while (at != end_ && IsSpace(*at)) ++at;
        at_ = at;
    }
    void ExpectWord(std::string_view word);
    std::string String();
    // A string with no escape in it, as it stands in the text; NotTaken for any other.
    std::string_view PlainString();

    struct Number {
        std::string_view text;
        bool integer = true;  // no fraction and no exponent
        // For the short way to a double: the significant digits as a whole number and the power
        // of ten they are to be scaled by, while there are few enough for a double to hold.
        uint64_t digits = 0;
        int significant = 0;
        int scale = 0;
        bool fewDigits = true;
    };
    // A number as the JSON grammar has it.
    Number ReadNumber();
    // The double nearest to the number, as the C library reads it; NotTaken when out of range.
    [[nodiscard]] static double ToDouble(Number number);

    // A number of at most 15 digits and no exponent, which is nearly every number content holds,
    // read in one pass: as ReadNumber and ToDouble would read it. Null, with the cursor where it
    // was, for any other number.
    struct ShortNumber {
        bool integer;
        bool negative;
        uint64_t digits;  // all of them, the fraction's too
        double value;     // of a number with a fraction: whole numbers go by their digits

        // A whole number's value: "-0" is 0.
        [[nodiscard]] int64_t whole() const {
            const auto magnitude = static_cast<int64_t>(digits);
            return negative ? -magnitude : magnitude;
        }
    };
    [[nodiscard]] std::optional<ShortNumber> ReadShortNumber();

private:
    // One test a character: JSON's four spaces are bits of a mask over the bytes up to ' '.
    static bool IsSpace(char c) {
        constexpr uint64_t kSpaces = (1ull << ' ') | (1ull << '\n') | (1ull << '\r') | (1ull << '\t');
        return static_cast<unsigned char>(c) <= ' ' && ((kSpaces >> c) & 1) != 0;
    }
    // Eight bytes at a time where the first of them is the lowest in a word; a byte at a time elsewhere.
    static constexpr bool kWordAtATime = std::endian::native == std::endian::little;
    static uint64_t Word(const char* at) {
        uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    // How many bytes come before the first one with any bit set in `marks`: 8 for none.
    static int FirstMarkedByte(uint64_t marks) { return std::countr_zero(marks) / 8; }

    static constexpr int kShortDigits = 15;  // a whole number of this many is an exact double
    static const double kExactPowersOfTen[];
    // Steps over characters that stand for themselves in a string; where they began.
    const char* PlainRun();

    // One or more digits; those of a fraction scale the number down.
    void Digits(Number& number, bool fraction);
    void ExponentDigits(Number& number, bool negative);

    const char* at_;
    const char* end_;
};

inline std::optional<JsonCursor::ShortNumber> JsonCursor::ReadShortNumber() {
    const char* at = at_;
    const bool negative = at != end_ && *at == '-';
    if (negative) ++at;
    const char* first = at;
    const char* point = nullptr;
    uint64_t digits = 0;
    for (; at != end_; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - static_cast<unsigned>('0');
        if (digit <= 9) {
            digits = digits * 10 + digit;
        } else if (*at == '.' && !point) {
            point = at;
        } else {
            break;
        }
    }
    // JSON's form: digits on both sides of a point, a leading zero alone; and no exponent.
    const long whole = (point ? point : at) - first;
    const long fraction = point ? at - point - 1 : 0;
    if (whole == 0 || (point && fraction == 0) || (*first == '0' && whole > 1) || whole + fraction > kShortDigits ||
        (at != end_ && (*at == 'e' || *at == 'E')))
        return std::nullopt;
    at_ = at;
    if (!point) return ShortNumber{true, negative, digits, 0.0};
    // One division by an exact power of ten rounds once, as the C library's conversion does.
    const double value = static_cast<double>(digits) / kExactPowersOfTen[fraction];
    return ShortNumber{false, negative, digits, negative ? -value : value};
}

}  // namespace engine
