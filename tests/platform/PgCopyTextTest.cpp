// The text form of a value in PostgreSQL's COPY rows, as exact bytes.
#include "platform/PgCopy.h"

#include <gtest/gtest.h>

#include <string>

using namespace qv;

// Escapes land wherever they stand, before, on and after each eight-byte step.
TEST(PgCopyText, EscapesEveryControlByteWhereverItStands)
{
    // The text is held as std::string because a value may contain a NUL byte. The last case passes
    // its length, 11, since a plain literal would end at the NUL after "abcdefgh".
    struct Case {
        const char *Name;
        std::string Text, Expected;
    };
    // Names such as "eighth byte" and "ninth byte" put the escaped byte at index 7 and index 8,
    // the two sides of the first step's edge. The bytes near the escapes sit close to tab, LF, CR
    // and backslash in value, such as 5B and 5D around 5C, and must pass unchanged.
    const Case cases[] = {
        {"empty", "", ""},
        {"short plain", "abc", "abc"},
        {"eight plain", "abcdefgh", "abcdefgh"},
        {"long plain", "item 5001, blue and more", "item 5001, blue and more"},
        {"first byte", "\\bcdefghij", "\\\\bcdefghij"},
        {"eighth byte", "abcdefg\t", "abcdefg\\t"},
        {"ninth byte", "abcdefgh\nij", "abcdefgh\\nij"},
        {"sixteenth byte", "abcdefghijklmno\r", "abcdefghijklmno\\r"},
        {"in the tail", "abcdefghij\\", "abcdefghij\\\\"},
        {"side by side", "\t\t\\\\\n\r", "\\t\\t\\\\\\\\\\n\\r"},
        {"one in each word", "abcdefg\tabcdefg\nabcdefg\\", "abcdefg\\tabcdefg\\nabcdefg\\\\"},
        {"non-ASCII beside", "caf\xC3\xA9 \xE6\x9D\xB1\tx", "caf\xC3\xA9 \xE6\x9D\xB1\\tx"},
        {"bytes near the escapes", std::string("\x5B\x5D\x08\x0B\x0C\x0E\x1C\x7F\x9C\xDC", 10), std::string("\x5B\x5D\x08\x0B\x0C\x0E\x1C\x7F\x9C\xDC", 10)},
        {"a NUL byte stays", std::string("abcdefgh\0ij", 11), std::string("abcdefgh\0ij", 11)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting from "x" shows that the call appends: overwriting what the caller had already
        // built would lose the "x".
        std::string out = "x";
        AppendPgCopyText(out, c.Text);
        EXPECT_EQ(out, "x" + c.Expected);
    }
}
