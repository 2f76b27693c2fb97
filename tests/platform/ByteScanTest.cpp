#include "platform/ByteScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace qv;

// The word-at-a-time scan finds what a byte-by-byte one finds, for every
// window of texts where the wanted bytes sit at each place of a word, beside
// bytes one above and below them, after bytes with the high bit set (where a
// borrow could flag a byte wrongly) and after a zero byte; and also when the
// wanted byte is zero.
TEST(ByteScan, FindsTheFirstWantedByteAsAByteByByteScanDoes)
{
    struct Case {
        const char *Name;
        std::string Text;
    } cases[] = {
        {"none wanted", std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCDEF")},
        {"neighbours only", std::string("[]\x0b\x0c\x08\x0e\x01\x2b\x2d\x5b\x5d[]\x0b\x0c\x08\x0e\x01", 18)},
        {"high bytes before", std::string("\xff\x80\xc3\xa9\xe6\x9d\xb1,x\xfe\xff\xff\xff\xff\xff\xff\xff\\tail")},
        {"zero bytes", std::string("ab\0cd\0\0efghijk\0\\lmn\0", 21)},
        {"every place", std::string("\\bcdefgh" "a\tcdefgh" "ab\ndefgh" "abc\refgh" "abcd,fgh" "abcde\\gh" "abcdef\tn" "abcdefg\r")},
        {"runs", std::string("\t\t\t\t\t\t\t\t\t,,,,\n\n\r\r\\\\\\\\\\\\\\\\\\x")},
    };
    const auto reference = [](const char *p, const char *end, const std::string &wanted) {
        return std::find_first_of(p, end, wanted.begin(), wanted.end());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const char *const b = c.Text.data();
        const size_t n = c.Text.size();
        for (size_t from = 0; from <= n; ++from) {
            for (size_t to = from; to <= n; ++to) {
                SCOPED_TRACE(testing::Message() << "bytes " << from << " to " << to);
                const char *p = b + from, *end = b + to;
                ASSERT_EQ(FindFirstOf(p, end, '\\', '\t', '\n', '\r', '\0'), reference(p, end, std::string("\\\t\n\r\0", 5)));
                ASSERT_EQ(FindFirstOf(p, end, ',', '\n', '\r'), reference(p, end, ",\n\r"));
                ASSERT_EQ(FindFirstOf(p, end, '\xff'), reference(p, end, "\xff"));
            }
        }
    }
}
