// Syntax highlighting classes of tricky text, as one mask character per
// position: K keyword, T type, F function, S string, C comment, N number.
#include "editor/sql/SQLHighlighter.h"
#include "editor/sql/SQLWords.h"

#include "EditorTestPrint.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString Mask(const QString &text)
{
    QString m(text.size(), QLatin1Char('.'));
    const char marks[] = {'.', 'K', 'T', 'F', 'S', 'C', 'N'};
    for (const THighlightRange &r : HighlightText(text))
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
