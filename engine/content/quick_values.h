#pragma once
// Content values as the quick readers take them: numbers converted as the general reader converts
// them, vectors and arrays. Each throws NotTaken at anything it does not take.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/content/json_cursor.h"
#include "engine/core/math.h"

namespace engine {

// A whole number of type T; NotTaken for one with a fraction or an exponent, or out of T's range.
template <class T>
T WholeNumber(const JsonCursor::Number& number) {
    T value = 0;
    const char* last = number.text.data() + number.text.size();
    if (!number.integer || std::from_chars(number.text.data(), last, value).ec != std::errc{}) throw NotTaken{};
    return value;
}

// A whole number from its integer, anything else from its double; NotTaken past a float's range.
inline float ReadFloat(JsonCursor& cursor) {
    if (const auto number = cursor.ReadShortNumber())
        return number->integer ? static_cast<float>(number->whole()) : static_cast<float>(number->value);
    const JsonCursor::Number number = cursor.ReadNumber();
    if (number.integer) return static_cast<float>(WholeNumber<int64_t>(number));
    const double value = JsonCursor::ToDouble(number);
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) throw NotTaken{};
    return static_cast<float>(value);
}

// [e, e, ...], each element read by `read`.
template <class Read>
void ReadArray(JsonCursor& cursor, Read read) {
    cursor.Expect('[');
    cursor.SkipSpace();
    if (cursor.Take(']')) return;
    do {
        cursor.SkipSpace();
        read();
        cursor.SkipSpace();
    } while (cursor.Take(','));
    cursor.Expect(']');
}

// [x, y, ...] with exactly N numbers.
template <int N>
glm::vec<N, float> ReadVector(JsonCursor& cursor) {
    glm::vec<N, float> v;
    cursor.Expect('[');
    for (int i = 0; i < N; ++i) {
        cursor.SkipSpace();
        v[i] = ReadFloat(cursor);
        cursor.SkipSpace();
        if (i + 1 < N) cursor.Expect(',');
    }
    cursor.Expect(']');
    return v;
}

}  // namespace engine
