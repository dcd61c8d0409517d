#pragma once
// Plain JSON text read piece by piece, for the quick readers of content. Each step throws
// NotTaken at anything it does not take: bad JSON, but also a \u escape or a byte above 127,
// which the careful parser is left to read.

#include <cstdint>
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
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    void ExpectWord(std::string_view word);
    std::string String();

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

private:
    // One or more digits; those of a fraction scale the number down.
    void Digits(Number& number, bool fraction);
    void ExponentDigits(Number& number, bool negative);

    const char* at_;
    const char* end_;
};

}  // namespace engine
