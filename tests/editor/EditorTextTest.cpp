// Text routines of the editor: XML names, markup escaping, the syntax check,
// caret positions, the lines of a text, the line comment toggle, find and
// replace, the result filter and the status line.
#include "editor/EditorText.h"

#include "EditorTestPrint.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(EditorTextTest, XmlElementNamesAreAlwaysValid)
{
    struct {
        const char *In, *Out;
    } cases[] = {
        {"", "field"},          {"9", "_9"},           {"order id", "order_id"}, {"a/b", "a_b"},
        {"a-b.c_d", "a-b.c_d"}, {"-x", "_-x"},         {".x", "_.x"},            {"xmlData", "_xmlData"},
        {"XML", "_XML"},        {"città", "città"},    {"x<y>", "x_y_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(MakeXmlElementName(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out));
    }
    EXPECT_EQ(EscapeMarkup(QStringLiteral("a&b<c>\"'&amp;")), QStringLiteral("a&amp;b&lt;c&gt;\"'&amp;amp;"));
}

TEST(EditorTextTest, SyntaxCheckProblems)
{
    struct {
        const char *Text, *Label;
    } cases[] = {
        {") (", ""},
        {"select ((1 from t", "⚠ Parentesi aperte: 2"},
        {"SELECT 1)", "⚠ Parentesi chiuse in eccesso: 1  ⚠ SELECT senza FROM"},
        {"select '(' || 'it''s (' from t -- (\n/* ( */", ""},
        {"  select 1", "⚠ SELECT senza FROM"},
        {"-- c\nSELECT 1", ""},
        {"SELECT 1 -- from", ""},
        {"select a, count (*) from t group by a", "⚠ GROUP BY senza aggregati"},
        {"select a, count(*) from t group by a", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SyntaxLabelText(CheckSyntaxProblems(QString::fromUtf8(c.Text))), QString::fromUtf8(c.Label));
    }
}

TEST(EditorTextTest, CaretLineCommentAndSearch)
{
    EXPECT_EQ(CaretLineCol(QStringLiteral("ab\ncd"), 4).Line, 2);
    EXPECT_EQ(CaretLineCol(QStringLiteral("ab\ncd"), 4).Col, 2);
    EXPECT_EQ(CaretLineCol(QString(), 0).Col, 1);

    TLineEdit e = ToggleLineComment(QStringLiteral("  -- x\ny"), 3);
    EXPECT_EQ(e.Start, 0);
    EXPECT_EQ(e.End, 7);
    EXPECT_EQ(e.Replacement, QStringLiteral("   x\n"));
    e = ToggleLineComment(QStringLiteral("a -- b"), 0);
    EXPECT_EQ(e.Replacement, QStringLiteral("--a -- b"));

    const QString t = QStringLiteral("Abc abc ABC");
    EXPECT_EQ(FindNextOccurrence(t, QStringLiteral("abc"), 0, 3), 4);
    EXPECT_EQ(FindNextOccurrence(t, QStringLiteral("abc"), 8, 3), 0); // wraps
    EXPECT_EQ(FindNextOccurrence(t, QStringLiteral("zz"), 0, 0), -1);
    EXPECT_EQ(ReplaceAllOccurrences(t, QStringLiteral("ABC"), QStringLiteral("abcabc")), QStringLiteral("abcabc abcabc abcabc"));
    EXPECT_EQ(ReplaceAllOccurrences(t, QStringLiteral("b"), QString()), QStringLiteral("Ac ac AC"));
}

// Each kind of line break ends one line, a CR LF once; the lines are counted in characters.
TEST(EditorTextTest, TextShapeCountsTheLinesTheSurfaceMakes)
{
    struct {
        const char16_t *Text;
        qsizetype Lines, Longest, First, Last;
    } cases[] = {
        {u"", 1, 0, 0, 0},
        {u"select 1", 1, 8, 8, 8},
        {u"a\nbcd\nef", 3, 3, 1, 2},
        {u"abc\n", 2, 3, 3, 0},
        {u"\n\n", 3, 0, 0, 0},
        {u"ab\r\ncde\rf", 3, 3, 2, 1},
        {u"\r\n", 2, 0, 0, 0},
        {u"a\u2029bb\ncccc", 3, 4, 1, 4},
        {u"a\u2028bb", 1, 4, 4, 4}, // a line separator breaks the line on show, not the text's line
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        const TTextShape s = TextShape(text);
        EXPECT_EQ(s.Lines, c.Lines);
        EXPECT_EQ(s.Longest, c.Longest);
        EXPECT_EQ(s.First, c.First);
        EXPECT_EQ(s.Last, c.Last);
    }
}

// A text of megabytes is measured in parts side by side: a line, a CR LF or a pair of
// breaks across the cut between two parts counts as it does in one piece.
TEST(EditorTextTest, TextShapeOfALongTextInPartsIsTheWholeTextsShape)
{
    const qsizetype mb = qsizetype(1) << 20;
    struct {
        const char *Label;
        QString Text;
        qsizetype Lines, Longest, First, Last;
    } cases[] = {
        {"no break", QString(3 * mb, QLatin1Char('x')), 1, 3 * mb, 3 * mb, 3 * mb},
        {"one long line and a short one", QString(3 * mb, QLatin1Char('x')) + QStringLiteral("\nyy"), 2, 3 * mb, 3 * mb, 2},
        {"short lines then one long", QStringLiteral("ab\n").repeated(mb) + QString(2 * mb, QLatin1Char('z')), mb + 1, 2 * mb, 2, 2 * mb},
        {"a line in the middle", QStringLiteral("a\n") + QString(4 * mb, QLatin1Char('m')) + QStringLiteral("\nbc"), 3, 4 * mb, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        const TTextShape s = TextShape(c.Text);
        EXPECT_EQ(s.Lines, c.Lines);
        EXPECT_EQ(s.Longest, c.Longest);
        EXPECT_EQ(s.First, c.First);
        EXPECT_EQ(s.Last, c.Last);
    }
    // CR LF lines of each length around the cuts: some cut falls between a CR and its LF.
    for (int extra = 0; extra < 3; ++extra) {
        const qsizetype reps = mb + extra;
        const TTextShape s = TextShape(QStringLiteral("a\r\n").repeated(reps) + QStringLiteral("\r\r\n\u2029"));
        SCOPED_TRACE(extra);
        EXPECT_EQ(s.Lines, reps + 4);
        EXPECT_EQ(s.Longest, 1);
        EXPECT_EQ(s.First, 1);
        EXPECT_EQ(s.Last, 0);
    }
}

// A read-only view takes the start of a long text: cut where a line, the lines or the whole
// would pass their limit, never between the halves of a pair.
// A stretch replaced: in place, or copied in pieces side by side when the text is long and held
// elsewhere; the same text either way, the text held elsewhere left as it was.
TEST(EditorTextTest, SplicedIsTheTextWithTheStretchReplaced)
{
    const QString line = QStringLiteral("INSERT INTO t VALUES (1, 'x');\n");
    const QString longText = line.repeated((9 << 20) / line.size() + 7); // past a piece boundary
    const QString longPaste = QString(5 << 20, QLatin1Char('p'));
    const struct {
        const char *Name;
        QString Text;
        qsizetype From, Length;
        QString With;
    } cases[] = {
        {"short, a word in", QStringLiteral("select  from t"), 7, 0, QStringLiteral("a")},
        {"short, a word out", QStringLiteral("select a from t"), 7, 2, QString()},
        {"long, a key at the start", longText, 0, 0, QStringLiteral("k")},
        {"long, a line replaced in the middle", longText, longText.size() / 2, line.size(), QStringLiteral("x\ny")},
        {"long, the last character out", longText, longText.size() - 1, 1, QString()},
        {"empty, a long paste", QString(), 0, 0, longPaste},
        {"long, a long paste over most of it", longText, 3, longText.size() - 5, longPaste},
        {"long, all but its ends typed over", longText, 3, longText.size() - 5, QStringLiteral("z")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString expected = c.Text.left(c.From) + c.With + c.Text.mid(c.From + c.Length);
        const QString held = c.Text; // held elsewhere: a new text is made
        EXPECT_TRUE(Spliced(held, c.From, c.Length, c.With) == expected);
        EXPECT_TRUE(held == c.Text);
        QString own = c.Text;
        own.detach();
        EXPECT_TRUE(Spliced(std::move(own), c.From, c.Length, c.With) == expected);
    }
}

TEST(EditorTextTest, ViewableLengthCutsALongTextAtTheFirstLimitPassed)
{
    const QString pair = QString::fromUtf16(u"\U0001F600");
    const QString line = QString(ViewLineChars, QLatin1Char('x'));
    struct {
        const char *Label;
        QString Text;
        qsizetype Shown;
    } cases[] = {
        {"short", QStringLiteral("select 1\nfrom t"), 15},
        {"a line at the limit", line + QStringLiteral("\nab"), ViewLineChars + 3},
        {"a line past it", QStringLiteral("ab\n") + line + QStringLiteral("y\nz"), 3 + ViewLineChars},
        {"a pair at the cut", QStringLiteral("\n") + QString(ViewLineChars - 1, QLatin1Char('x')) + pair, ViewLineChars},
        {"the lines at the limit", QStringLiteral("a\r\n").repeated(ViewLines - 1) + QStringLiteral("a"), 3 * (ViewLines - 1) + 1},
        {"one line too many", QStringLiteral("a\r\n").repeated(ViewLines) + QStringLiteral("a"), 3 * ViewLines - 2},
        {"the whole past it", (QString(1000, QLatin1Char('x')) + QLatin1Char('\n')).repeated(2000), ViewChars},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(ViewableLength(c.Text), c.Shown);
    }
}

TEST(EditorTextTest, ResultFilterQuotesFieldNames)
{
    EXPECT_EQ(BuildResultFilter({QStringLiteral("name"), QStringLiteral("order id")}, QStringLiteral(" o'k "), sdPostgreSQL),
              QStringLiteral("(\"name\" LIKE '%o''k%') OR (\"order id\" LIKE '%o''k%')"));
    EXPECT_EQ(BuildResultFilter({QStringLiteral("a]b")}, QStringLiteral("x"), sdSQLServer), QStringLiteral("([a]]b] LIKE '%x%')"));
    EXPECT_EQ(BuildResultFilter({QStringLiteral("a`b")}, QStringLiteral("x"), sdMySQL), QStringLiteral("(`a``b` LIKE '%x%')"));
    EXPECT_EQ(BuildResultFilter({QStringLiteral("a")}, QStringLiteral("\\' OR 1=1 -- "), sdMySQL),
              QStringLiteral("(`a` LIKE '%\\\\'' OR 1=1 --%')"));
    EXPECT_EQ(BuildResultFilter({}, QStringLiteral("x"), sdStandard), QString());
    EXPECT_EQ(BuildResultFilter({QStringLiteral("a")}, QStringLiteral("  "), sdStandard), QString());
}

TEST(EditorTextTest, ConnectionStatusLine)
{
    EXPECT_EQ(ConnectionStatusText(QStringLiteral("FB"), QStringLiteral("localhost"), QString(), QStringLiteral("C:\\data\\sales.fdb")),
              QStringLiteral("●  FB @ localhost / sales.fdb"));
    EXPECT_EQ(ConnectionStatusText(QStringLiteral("PG"), QString(), QStringLiteral("db1"), QString()), QStringLiteral("●  PG @ db1"));
    EXPECT_EQ(ConnectionStatusText(QStringLiteral("SQLite"), QString(), QString(), QStringLiteral("/tmp/x.db")),
              QStringLiteral("●  SQLite @ localhost / x.db"));
}
