// Numbers as the quick readers convert them: the double the C library gives, bit for bit, by the
// short way for plain decimals and the long way for the rest. Spaces and strings as the grammar
// has them, wherever in a run of bytes the one that ends them stands.
#include "engine/content/json_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/random.h"

namespace engine {
namespace {

double Converted(const std::string& text) {
    JsonCursor cursor(text);
    const JsonCursor::Number number = cursor.ReadNumber();
    EXPECT_TRUE(cursor.AtEnd()) << text;
    return JsonCursor::ToDouble(number);
}

bool HasExponentOrManyDigits(const std::string& text) {
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return text.find_first_of("eE") != std::string::npos || digits > 15;
}

// The one-pass reading, where it takes the number, reads what the C library reads; it leaves
// only numbers with an exponent or many digits.
void ExpectTheShortWayAgrees(const std::string& text) {
    JsonCursor cursor(text);
    const std::optional<JsonCursor::ShortNumber> number = cursor.ReadShortNumber();
    if (!number) {
        EXPECT_TRUE(HasExponentOrManyDigits(text)) << text;
        EXPECT_EQ(cursor.ReadNumber().text, text) << "the cursor moved";
        return;
    }
    EXPECT_TRUE(cursor.AtEnd()) << text;
    if (number->integer) {
        const auto magnitude = static_cast<long long>(number->digits);
        EXPECT_EQ(number->negative ? -magnitude : magnitude, std::strtoll(text.c_str(), nullptr, 10)) << text;
    } else {
        EXPECT_EQ(std::bit_cast<uint64_t>(number->value), std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)))
            << text;
    }
}

void ExpectAsTheCLibrary(const std::string& text) {
    EXPECT_EQ(std::bit_cast<uint64_t>(Converted(text)), std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)))
        << text;
    ExpectTheShortWayAgrees(text);
}

TEST(JsonCursorNumbers, ConvertAsTheCLibraryDoes) {
    for (const char* text : {"0",
                             "-0",
                             "0.0",
                             "-0.0",
                             "0e5",
                             "-0.000e-400",
                             "2.4972",
                             "-9.8105",
                             "0.1",
                             "0.3",
                             "123456789012345",
                             "1234567890123456",
                             "0.000000000000000000001",
                             "1e22",
                             "1e23",
                             "9007199254740993",
                             "4.35",
                             "1.7976931348623157e308",
                             "2.2250738585072014e-308",
                             "5e-324",
                             "1E+2",
                             "1e-2",
                             "123.456e-7",
                             "3.14159265358979",
                             "89255.0e-22"})
        ExpectAsTheCLibrary(text);
}

TEST(JsonCursorNumbers, ConvertManyDecimalsAsTheCLibraryDoes) {
    Random random(20261225);
    for (int i = 0; i < 20000; ++i) {
        std::string text = random.Range(0, 2) == 0 ? "-" : "";
        text += std::to_string(random.Range(0, 100000));
        if (random.Range(0, 4) > 0) {
            text += ".";
            for (int digits = random.Range(1, 12); digits > 0; --digits)
                text += static_cast<char>('0' + random.Range(0, 10));
        }
        if (random.Range(0, 4) == 0) text += "e" + std::to_string(random.Range(-30, 31));
        ExpectAsTheCLibrary(text);
    }
}

TEST(JsonCursorNumbers, TheShortWayLeavesWhatIsNotANumberWhereItWas) {
    for (const char* text : {"-", ".5", "1.", "-.5", "01", "-01", "+1", "x"}) {
        JsonCursor cursor(text);
        EXPECT_FALSE(cursor.ReadShortNumber()) << text;
        EXPECT_EQ(cursor.Peek(), text[0]) << text;
    }
}

TEST(JsonCursorNumbers, ANumberBeyondADoubleIsNotTaken) {
    for (const char* text : {"1e400", "-1e400", "1e-400", "1e99999999999"}) {
        JsonCursor cursor(text);
        const JsonCursor::Number number = cursor.ReadNumber();
        EXPECT_THROW((void)JsonCursor::ToDouble(number), NotTaken) << text;
    }
}

// Every place in runs of up to 20 bytes, for each byte that may end the run: the cursor stops
// exactly there, whether it reads eight bytes at a time or the last few one by one.
TEST(JsonCursorText, SkipsSpaceUpToTheFirstByteThatIsNone) {
    for (const char end : {'x', '"', '\x0b', '\x80', '\0'}) {
        for (std::size_t length = 0; length <= 20; ++length) {
            // Spaces with one other of JSON's spaces at each place among them.
            for (std::size_t other = 0; other <= length; ++other) {
                for (const char space : {'\n', '\t', '\r'}) {
                    std::string text(length, ' ');
                    if (other < length) text[other] = space;
                    text += end;
                    text += "          ";
                    JsonCursor cursor(text);
                    cursor.SkipSpace();
                    ASSERT_FALSE(cursor.AtEnd()) << length;
                    EXPECT_EQ(cursor.Peek(), end) << "after " << length << " spaces, one other at " << other;
                }
            }
        }
    }
    const std::string spaces(19, ' ');
    JsonCursor allSpace(spaces);
    allSpace.SkipSpace();
    EXPECT_TRUE(allSpace.AtEnd());
}

TEST(JsonCursorText, ReadsAStringUpToItsEndWhateverComesBefore) {
    for (std::size_t length = 0; length <= 20; ++length) {
        const std::string plain(length, 'a');
        const std::string followed = "\"" + plain + "\"tail";
        JsonCursor cursor(followed);
        EXPECT_EQ(cursor.String(), plain);
        EXPECT_EQ(cursor.Peek(), 't');
        const std::string alone = "\"" + plain + "\"";
        JsonCursor view(alone);
        EXPECT_EQ(view.PlainString(), plain);
        EXPECT_TRUE(view.AtEnd());
        // An escape, a control character or a byte above 127 at any place.
        const std::string withEscape = "\"" + plain + "\\n" + plain + "\"";
        JsonCursor escaped(withEscape);
        EXPECT_EQ(escaped.String(), plain + "\n" + plain);
        for (const char* stop : {"\\n", "\x1f", "\xc3\xa9"}) {
            const std::string text = "\"" + plain + stop + plain + "\"";
            JsonCursor notPlain(text);
            EXPECT_THROW((void)notPlain.PlainString(), NotTaken) << length;
        }
        for (const char* refusedByte : {"\x1f", "\xc3\xa9"}) {
            const std::string text = "\"" + plain + refusedByte + plain + "\"";
            JsonCursor refused(text);
            EXPECT_THROW((void)refused.String(), NotTaken) << length;
        }
    }
}

}  // namespace
}  // namespace engine
