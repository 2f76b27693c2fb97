// Syntax highlighting classes of tricky text, as one mask character per
// position: K keyword, T type, F function, S string, C comment, N number; and
// the colours a document gets.
#include "editor/sql/SQLHighlighter.h"
#include "editor/sql/SQLWords.h"

#include "EditorTestPrint.h"

#include "platform/Colors.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString Mask(const QString &text, TSQLDialect dialect = sdStandard)
{
    QString m(text.size(), QLatin1Char('.'));
    const char marks[] = {'.', 'K', 'T', 'F', 'S', 'C', 'N'};
    for (const THighlightRange &r : HighlightText(text, HighlightRulesFor(dialect)))
        for (int i = r.Start; i < r.Start + r.Length; ++i)
            m[i] = QLatin1Char(marks[r.Class]);
    return m;
}

} // namespace

TEST(HighlightTest, TokenClassesOfTrickyText)
{
    struct {
        const char *Text, *Mask;
    } cases[] = {
        {"select * from t -- note", "KKKKKK...KKKK...CCCCCCC"},
        {"a--b", ".CCC"},
        // Block comments do not nest: the first closing mark ends the comment.
        {"/* a /* b */ c */", "CCCCCCCCCCCC....."},
        {"'it''s' x", "SSSSSSS.."},
        {"'open", "SSSSS"},
        {"'", "S"},
        // Quoted identifiers have no rule of their own: keywords inside are coloured.
        {"\"select\" [from] `where`", ".KKKKKK...KKKK...KKKKK."},
        {"$$ select 1 $$", "...KKKKKK.N..."},
        {"x.5 1.2.3 varchar2 Left count _a1", ".NN.NNNNN.TTTTTTTT.KKKK.FFFFF...."},
        {"a /* x\ny */ b", "..CCCC.CCCC.."},
        {"'abc\ndef' x", "SSSS.SSSS.."},
        {"-- c\nselect", "CCCC.KKKKKK"},
        {"/* open", "CCCCCCC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Mask(QString::fromUtf8(c.Text)).toStdString(), std::string(c.Mask));
    }
}

// What one engine reads otherwise: MySQL's "#" comments and backslash escapes,
// PostgreSQL's dollar-quoted bodies (on one line and across lines); the other
// engines read the same text as plain SQL.
TEST(HighlightTest, EachEngineClassesItsOwnText)
{
    struct {
        const char *Name;
        TSQLDialect Dialect;
        const char *Text, *Mask;
    } cases[] = {
        {"MySQL hash comment", sdMySQL, "select 1 # from", "KKKKKK.N.CCCCCC"},
        {"hash is no comment elsewhere", sdSQLite, "select 1 # from", "KKKKKK.N...KKKK"},
        {"MySQL escaped quote", sdMySQL, "'it\\'s' from", "SSSSSSS.KKKK"},
        {"escaped quote read as SQL's elsewhere", sdPostgreSQL, "'it\\'s' from", "SSSSS.SSSSSS"},
        {"MySQL backslash before the line's end", sdMySQL, "'a\\\nb' from", "SSS.SS.KKKK"},
        {"PostgreSQL dollar body", sdPostgreSQL, "$$ select 1 $$ from", "SSSSSSSSSSSSSS.KKKK"},
        {"PostgreSQL tagged body holds another mark", sdPostgreSQL, "$f$ a $$ b $f$ from", "SSSSSSSSSSSSSS.KKKK"},
        {"PostgreSQL body across lines", sdPostgreSQL, "as $$\nselect 1\n$$ from", "KK.SS.SSSSSSSS.SS.KKKK"},
        {"PostgreSQL parameter is no mark", sdPostgreSQL, "a$1 $1 from", "..N..N.KKKK"},
        {"dollar body is plain SQL elsewhere", sdMySQL, "$$ select 1 $$", "...KKKKKK.N..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Mask(QString::fromUtf8(c.Text), c.Dialect).toStdString(), std::string(c.Mask));
    }
}

TEST(HighlightTest, WordListsAndLooksLikeSql)
{
    EXPECT_EQ(SqlKeywordList().size(), 106);
    EXPECT_EQ(SqlTypeNameList().size(), 44);
    EXPECT_EQ(SqlFunctionList().size(), 80);
    EXPECT_TRUE(IsSqlKeyword(QStringLiteral("left")));
    EXPECT_TRUE(IsSqlFunctionName(QStringLiteral("left")));
    EXPECT_TRUE(IsSqlTypeName(QStringLiteral("Varchar2")));
    EXPECT_TRUE(LooksLikeSql(QStringLiteral("show settings")));
    EXPECT_TRUE(LooksLikeSql(QStringLiteral("sElEcT 1")));
    EXPECT_TRUE(LooksLikeSql(QStringLiteral("group by x")));
    EXPECT_FALSE(LooksLikeSql(QStringLiteral("group  by")));
    EXPECT_FALSE(LooksLikeSql(QString()));
}

// A line of megabytes is coloured at its start only (each coloured range is a
// piece the layout shapes apart), yet what it leaves open still colours the
// lines after it.
TEST(HighlightTest, ALongLineIsColouredAtItsStartAndCarriesItsState)
{
    QString longLine = QStringLiteral("SELECT 1");
    while (longLine.size() < 60000)
        longLine += QStringLiteral(",1");
    longLine += QStringLiteral(" /* open");
    QTextDocument doc;
    // As in the editor: a document without a layout tells no one of its changes.
    doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
    const TSQLEditorTheme theme;
    TSQLSyntaxHighlighter highlighter(&doc, &theme);
    doc.setPlainText(longLine + QStringLiteral("\nstill */ select"));
    highlighter.ColourShown(0, doc.blockCount() - 1);
    const QList<QTextLayout::FormatRange> first = doc.firstBlock().layout()->formats();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LE(first.back().start + first.back().length, 20000);
    EXPECT_EQ(first.front().format.foreground().color(), TColorToQColor(theme.Keyword));
    const QList<QTextLayout::FormatRange> second = doc.lastBlock().layout()->formats();
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].start, 0);
    EXPECT_EQ(second[0].length, 8);
    EXPECT_EQ(second[0].format.foreground().color(), TColorToQColor(theme.Comment));
    EXPECT_EQ(second[1].format.foreground().color(), TColorToQColor(theme.Keyword));
}
