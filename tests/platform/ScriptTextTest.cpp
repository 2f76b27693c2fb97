// A script's bytes read as text and written back: UTF-8 becomes its
// characters, every other byte stays itself, and the bytes come back whole.
#include "platform/ScriptText.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ScriptText, BytesComeBackAsTheyWere)
{
    struct Case {
        const char *Name;
        QByteArray Bytes;
        qsizetype FirstRaw; // offset in the text, -1: all UTF-8
    } cases[] = {
        {"ASCII", "SELECT 1;", -1},
        {"UTF-8 of every length", "'\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80'", -1},
        {"Latin-1 letters", "'caf\xE9 na\xEFve'", 4},
        {"binary value of a dump", QByteArray("(1,'\x00\xFF\x80\xC3(;\\'')", 15), 5},
        {"a sequence cut short at the end", "'\xE2\x82", 1},
        {"an overlong form", "\xC0\xAF", 0},
        {"a surrogate in UTF-8", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"a lead byte before ASCII", "\xC3" "A", 0},
        {"a byte far into a long line", QByteArray(40, 'x') + "\xE9", 40},
        // U+10080's second half looks like a kept byte; here it starts a block of eight.
        {"a pair across a block's edge, a byte after it", "1234567\xF0\x90\x82\x80" + QByteArray(21, 'y') + "\xFF", 30},
        {"ASCII past a block of sixteen", QByteArray(37, 'z'), -1},
        {"a letter after sixteen ASCII", QByteArray(16, 'a') + "\xC3\xA9" + QByteArray(20, 'b'), -1},
        {"ASCII again after long lines", "SELECT 2;", -1},
    };
    // One buffer serves every case, as a run's statements share one.
    QByteArray reused;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString text = ScriptTextFromBytes(c.Bytes);
        EXPECT_EQ(ScriptTextBytes(text), c.Bytes);
        ScriptTextBytes(text, reused);
        EXPECT_EQ(reused, c.Bytes);
        EXPECT_EQ(FirstRawByte(text), c.FirstRaw);
        EXPECT_EQ(HoldsRawBytes(text), c.FirstRaw >= 0);
    }
    // Each kept byte is one character: a place in the text counts it once.
    const QString kept = ScriptTextFromBytes("ab\xFF\xFE" "c");
    EXPECT_EQ(kept.size(), 5);
    EXPECT_EQ(kept.mid(4), QStringLiteral("c"));
    // A real character beyond U+FFFF stays a pair, never two kept bytes.
    EXPECT_FALSE(HoldsRawBytes(QStringLiteral("\U0001F600")));
}

TEST(ScriptText, PlacesCountLinesAsTheSplitterDoes)
{
    const QString text = QStringLiteral("ab\r\ncd\ref\ngh");
    struct Case {
        qsizetype Offset;
        int Line, Column;
    } cases[] = {{0, 1, 1}, {2, 1, 3}, {4, 2, 1}, {7, 3, 1}, {10, 4, 1}, {11, 4, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Offset);
        const TTextPlace p = PlaceInText(text, c.Offset);
        EXPECT_EQ(p.Line, c.Line);
        EXPECT_EQ(p.Column, c.Column);
    }
    const TTextPlace later = PlaceInText(text, 1, 7, 5);
    EXPECT_EQ(later.Line, 7);
    EXPECT_EQ(later.Column, 6);
}
