// Whole files up to a bound: at the bound, past it, empty, missing, and a device with no size
// that never ends.
#include "engine/content/bounded_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(BoundedFile, ReadsUpToTheBoundAndNoFurther) {
    const support::TempFolder dir("bounded");
    struct Case {
        const char* name;
        std::size_t bytes;
        std::size_t max;
        bool whole;
    };
    // Ten bytes with a bound of ten are still whole; the eleventh makes the file too large. The
    // last case is big enough to need more than one read.
    for (const Case c : {Case{"empty", 0, 10, true}, Case{"below", 5, 10, true}, Case{"at", 10, 10, true},
                         Case{"one past", 11, 10, false}, Case{"many reads' worth", 300000, 300000, true}}) {
        SCOPED_TRACE(c.name);
        std::string text;
        // The letters run in a cycle of 26, so a piece lost, doubled or out of place would change
        // the text.
        for (std::size_t i = 0; i < c.bytes; ++i) text += static_cast<char>('a' + i % 26);
        const fs::path file = dir.Write(c.name, text);
        const BoundedRead read = ReadBoundedFile(file, c.max);
        EXPECT_FALSE(read.missing);
        if (c.whole) {
            EXPECT_FALSE(read.problem);
            EXPECT_EQ(read.text, text);
        } else {
            EXPECT_EQ(read.problem, "larger than 10 bytes");
            // A file past the bound gives no text at all, not its first part.
            EXPECT_TRUE(read.text.empty());
        }
    }
}

TEST(BoundedFile, TellsAMissingFileFromAnEndlessOne) {
    const support::TempFolder dir("bounded");
    EXPECT_TRUE(ReadBoundedFile(dir.path() / "none", 10).missing);
    // This device never reports an end, so the read returns only because it stops at its bound of
    // 2 to the power of 20 bytes, which is 1 MiB.
    const BoundedRead endless = ReadBoundedFile("/dev/zero", 1u << 20);
    EXPECT_EQ(endless.problem, "larger than 1 MiB");
    EXPECT_TRUE(endless.text.empty());
}

}  // namespace
}  // namespace engine
