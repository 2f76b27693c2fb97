// Where a failed statement went wrong, from the messages the engines give (as
// their drivers hand them on), in the editor's numbering.
#include "TestSupport.h"

#include "editor/exec/SQLExecErrorPlace.h"
#include "editor/exec/SQLExecScript.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The character the caret line at the end of text stands under, as a fixed-pitch font shows them.
QString UnderCaret(const QString &text)
{
    // Reads the caret back from the finished text, without using the Column that
    // PlaceStatementError reports, so the two can be checked against each other.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = int(lines.size()) - 1; i > 0; --i) {
        const QString &caret = lines[i];
        if (!caret.trimmed().startsWith(QLatin1Char('^')))
            continue;
        const int column = int(caret.indexOf(QLatin1Char('^')));
        const QString &excerpt = lines[i - 1];
        // The caret's offset is in display columns, not characters: after '日本語' it stands three
        // columns further right than the character index. So the character wanted is the one whose
        // preceding text is exactly that wide. A caret just behind the last character matches none
        // and gives the "<past the end>" mark, which the case with the fault at the end of the
        // text expects.
        for (int c = 0; c < excerpt.size(); ++c)
            if (DisplayWidth(QStringView(excerpt).left(c)) == column)
                return excerpt.mid(c, 1);
        return QStringLiteral("<past the end>");
    }
    // No caret line gives an empty string, the same value a case uses for Under when it expects
    // none.
    return QString();
}

// The caret line the engine writes: blanks up to the column, as the client library counts it.
QString Caret(int columns) { return QString(columns, QLatin1Char(' ')) + QLatin1Char('^'); }

} // namespace

TEST(ErrorPlace, EngineMessagesPointAtTheCharacterInTheEditorsNumbering)
{
    const QString prefix = QStringLiteral("Line %d: ");
    struct {
        const char *Name;
        QString Message;
        QString Statement;
        int OriginLine, OriginColumn;
        TSQLDialect Dialect;
        int Line, Column;
        QString Under;    // the character under the caret, empty without a caret
        // Left empty where the text is not checked further, since every string contains the empty
        // one.
        QString Contains; // part of the rewritten message
    } cases[] = {
        {"PostgreSQL, the excerpt cut on the left inside the cursor the runner declared",
         QStringLiteral("ERROR:  syntax error at or near \"x\"\nLINE 1: ...LARE qv_result_2 SCROLL CURSOR WITH HOLD FOR SELECT 1 FORM x\n") +
             Caret(8 + 3 + 59) + QStringLiteral("\n(42601) QPSQL: Unable to create query"),
         QStringLiteral("SELECT 1 FORM x"), 7, 4, sdPostgreSQL, 7, 18, QStringLiteral("x"),
         QStringLiteral("LINE 7: SELECT 1 FORM x\n") + Caret(8 + 14) + QStringLiteral("\n(42601)")},
        {"PostgreSQL, cut on both sides, a non-ASCII letter before the caret",
         QStringLiteral("ERROR:  relation \"rdb$database\" does not exist\nLINE 1: ...OLL CURSOR WITH HOLD FOR SELECT 'é', nosuch2 FROM rdb$databa...\n") +
             Caret(8 + 3 + 50) + QStringLiteral("\n(42P01) QPSQL: Unable to create query"),
         QStringLiteral("SELECT 'é', nosuch2 FROM rdb$database"), 1, 0, sdPostgreSQL, 1, 25, QStringLiteral("r"),
         QStringLiteral("LINE 1: SELECT")},
        {"PostgreSQL, a later line of the statement, which starts inside a line",
         QStringLiteral("ERROR:  column \"nosuch\" does not exist\nLINE 3:  nosuch\n") + Caret(9) +
             QStringLiteral("\n(42703) QPSQL: Unable to create query"),
         QStringLiteral("SELECT\n  1 AS a,\n\tnosuch\nFROM t"), 4, 6, sdPostgreSQL, 6, 1, QStringLiteral("n"),
         QStringLiteral("LINE 6:  nosuch")},
        {"PostgreSQL, wide characters take two columns of the caret line",
         QStringLiteral("ERROR:  relation \"qv_nokey\" does not exist\nLINE 1: SELECT '日本語', nosuch3 FROM qv_nokey\n") + Caret(8 + 30) +
             QStringLiteral("\n(42P01) QPSQL: Unable to create query"),
         QStringLiteral("SELECT '日本語', nosuch3 FROM qv_nokey"), 2, 0, sdPostgreSQL, 2, 27, QStringLiteral("q"), QString()},
        {"Firebird counts the column in bytes from 1",
         QStringLiteral("Dynamic SQL Error - SQL error code = -206 - Column unknown - NOSUCH2 - At line 1, column 14 Could not prepare statement"),
         QStringLiteral("SELECT 'é', nosuch2 FROM rdb$database"), 10, 2, sdFirebird, 10, 14, QStringLiteral("n"),
         QStringLiteral("At line 10, column 15 Could not prepare statement\nLine 10: ")},
        {"Firebird, a tab before the name",
         QStringLiteral("Dynamic SQL Error - SQL error code = -206 - Column unknown - NOSUCH - At line 3, column 2 Could not prepare statement"),
         QStringLiteral("SELECT\n  1 AS a,\n\tnosuch\nFROM rdb$database"), 1, 0, sdFirebird, 3, 1, QStringLiteral("n"),
         QStringLiteral("At line 3, column 2")},
        {"MariaDB quotes the rest of the statement from the fault",
         QStringLiteral("You have an error in your SQL syntax; check the manual that corresponds to your MariaDB server version for "
                        "the right syntax to use near '= 1' at line 2 QMYSQL: Unable to execute query"),
         QStringLiteral("SELECT 1 FROM t\nWHERE 1 = = 1"), 5, 0, sdMySQL, 6, 10, QStringLiteral("="), QStringLiteral("at line 6 QMYSQL")},
        {"MariaDB, the fault at the end of the text",
         QStringLiteral("You have an error in your SQL syntax; check the manual that corresponds to your MariaDB server version for "
                        "the right syntax to use near '' at line 1"),
         QStringLiteral("SELECT 1 FROM"), 1, 0, sdMySQL, 1, 13, QStringLiteral("<past the end>"), QString()},
        {"MariaDB names the table with its database",
         QStringLiteral("Table 'qvtest.nosuch_t' doesn't exist QMYSQL: Unable to execute query"),
         QStringLiteral("UPDATE `nosuch_t` SET a = 1"), 3, 0, sdMySQL, 3, 7, QStringLiteral("`"), QString()},
        {"SQLite names the column only",
         QStringLiteral("no such column: nosuch Unable to execute statement"),
         QStringLiteral("SELECT 'nosuch', -- nosuch\n  nosuch FROM t"), 1, 0, sdSQLite, 2, 2, QStringLiteral("n"), QString()},
        {"SQLite's syntax error at a token that stands twice: the line only",
         QStringLiteral("near \"=\": syntax error Unable to execute statement"),
         QStringLiteral("SELECT 1\nFROM t WHERE a = = 1"), 1, 0, sdSQLite, 2, -1, QString(), QString()},
        {"a message without a place stays as it came",
         QStringLiteral("database is locked Unable to execute statement"),
         QStringLiteral("DELETE FROM t"), 4, 0, sdSQLite, 0, -1, QString(), QStringLiteral("database is locked Unable to execute statement")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TErrorPlace p = PlaceStatementError(c.Message, c.Statement, c.OriginLine, c.OriginColumn, c.Dialect, prefix);
        EXPECT_EQ(p.Line, c.Line);
        EXPECT_EQ(p.Column, c.Column);
        // Cases with an unknown column must have no caret at all, rather than one at a guessed
        // spot.
        EXPECT_EQ(p.HasCaret, !c.Under.isEmpty()) << p.Text.toStdString();
        EXPECT_EQ(UnderCaret(p.Text), c.Under) << p.Text.toStdString();
        EXPECT_TRUE(p.Text.contains(c.Contains)) << p.Text.toStdString();
    }
}

// A long line shows as an excerpt around the fault, cut with dots, the caret still under it.
TEST(ErrorPlace, LongLinesAreCutAroundTheFault)
{
    // The name starts at 7 + 150 + 2 = 159: "SELECT ", the run of a's, then the comma and blank.
    // Both sides are long enough to need cutting.
    const QString statement = QStringLiteral("SELECT ") + QString(150, QLatin1Char('a')) + QStringLiteral(", nosuch, ") +
                              QString(150, QLatin1Char('b')) + QStringLiteral(" FROM t");
    const TErrorPlace p = PlaceStatementError(QStringLiteral("no such column: nosuch"), statement, 1, 0, sdSQLite,
                                              QStringLiteral("Line %d: "));
    // The column stays that of the whole line, not of the shortened excerpt.
    EXPECT_EQ(p.Column, 159);
    const QStringList lines = p.Text.split(QLatin1Char('\n'));
    // The message, the excerpt and the caret line. ASSERT, because the checks below index into the
    // list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Line 1: ...a"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("b..."))) << lines[1].toStdString();
    EXPECT_LE(lines[1].size(), 80);
    EXPECT_EQ(UnderCaret(p.Text), QStringLiteral("n"));
}

// Each statement of a script knows where its text stands in the editor: past comments
// kept with it, after another statement on the same line, from a selection's start.
TEST(ErrorPlace, ScriptStatementsKnowTheirPlace)
{
    const QString script = QStringLiteral("SELECT 1;\n-- note\nSELECT 2\n  FROM t;\n\nSELECT 3;  SELECT 4;\n");
    std::vector<TScriptStatement> statements = SplitScriptStatements(script, sdPostgreSQL);
    // Has to stop the test on a mismatch: the loop below uses the statement index on the four
    // expected rows.
    ASSERT_EQ(statements.size(), 4u);
    PlaceScriptStatements(script, statements, 20, 5);
    const int expected[][2] = {{20, 6}, {21, 1}, {25, 1}, {25, 12}};
    for (size_t i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(statements[i].Text.toStdString());
        EXPECT_EQ(statements[i].TextLine, expected[i][0]);
        EXPECT_EQ(statements[i].TextColumn, expected[i][1]);
    }
}
