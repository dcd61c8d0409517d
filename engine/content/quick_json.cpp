/*
 * Parses JSON by recursive descent over a cursor, building the library's own values. Value looks
 * at one character and hands over to the matching reader, and containers call it again one level
 * deeper. A NotTaken thrown anywhere below unwinds to QuickParseJson, which returns nothing and
 * gives no reason, so the caller can turn to another parser.
 */
#include "engine/content/quick_json.h"

#include <charconv>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// The library's types: an integer that fits 64 bits is an unsigned or a signed one, anything
// else a double.
json NumberValue(JsonCursor::Number number) {
    const char* first = number.text.data();
    const char* last = first + number.text.size();
    // from_chars reports an integer beyond 64 bits as out of range, and control then falls through
    // to the double: 18446744073709551615 stays unsigned, 18446744073709551616 does not.
    if (number.integer) {
        if (number.text.front() == '-') {
            json::number_integer_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc{}) return value;
        } else {
            json::number_unsigned_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc{}) return value;
        }
    }
    return JsonCursor::ToDouble(number);
}

}  // namespace

json QuickJsonReader::Value(std::size_t depth) {
    switch (cursor_.Peek()) {
        case '{': return Object(depth);
        case '[': return Array(depth);
        case '"': return cursor_.String();
        case 't': cursor_.ExpectWord("true"); return true;
        case 'f': cursor_.ExpectWord("false"); return false;
        case 'n': cursor_.ExpectWord("null"); return nullptr;
        default: return Number();
    }
}

json QuickJsonReader::Number() {
    const auto number = cursor_.ReadShortNumber();
    // Numbers the short form does not cover are read again in full, with the range checks of
    // NumberValue.
    if (!number) return NumberValue(cursor_.ReadNumber());
    if (!number->integer) return number->value;
    // The digits carry no sign: -5 arrives as 5 with the negative flag and is negated after the
    // cast to a signed type.
    if (number->negative) return -static_cast<json::number_integer_t>(number->digits);
    return static_cast<json::number_unsigned_t>(number->digits);
}

json QuickJsonReader::Object(std::size_t depth) {
    // Depth counts enclosing containers, from 0 for the document: in [[1]] the arrays are checked
    // at 0 and 1, and the number not at all.
    CheckDepth(depth);
    cursor_.Expect('{');
    json object = json::object();
    auto& members = object.get_ref<json::object_t&>();
    cursor_.SkipSpace();
    if (cursor_.Take('}')) return object;
    do {
        cursor_.SkipSpace();
        std::string key = cursor_.String();
        cursor_.SkipSpace();
        cursor_.Expect(':');
        cursor_.SkipSpace();
        members.insert_or_assign(std::move(key), Value(depth + 1));  // the last of a repeated key counts
        cursor_.SkipSpace();
    } while (cursor_.Take(','));
    cursor_.Expect('}');
    return object;
}

json QuickJsonReader::Array(std::size_t depth) {
    CheckDepth(depth);
    cursor_.Expect('[');
    // Each depth has its own buffer, so a nested array fills another one while this one is still
    // partly gathered.
    std::vector<json>& gathered = elements_[depth];
    gathered.clear();
    cursor_.SkipSpace();
    if (!cursor_.Take(']')) {
        do {
            cursor_.SkipSpace();
            gathered.push_back(Value(depth + 1));
            cursor_.SkipSpace();
        } while (cursor_.Take(','));
        cursor_.Expect(']');
    }
    json array = json::array();
    // The final count is known by now, so the elements move over in one go instead of through
    // repeated growth.
    array.get_ref<json::array_t&>().assign(std::make_move_iterator(gathered.begin()),
                                           std::make_move_iterator(gathered.end()));
    gathered.clear();
    return array;
}

std::optional<json> QuickParseJson(std::string_view text, std::size_t maxDepth) {
    try {
        JsonCursor cursor(text);
        cursor.SkipSpace();
        json document = QuickJsonReader(cursor, maxDepth).Value(0);
        cursor.SkipSpace();
        // Anything but space after the first value, as in "1 2", turns the whole text down.
        if (!cursor.AtEnd()) return std::nullopt;
        return document;
    } catch (const NotTaken&) {
        return std::nullopt;
    }
}

}  // namespace engine
