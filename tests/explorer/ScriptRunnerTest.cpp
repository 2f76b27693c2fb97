// Script splitting per dialect, and running a script on SQLite.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/objects/ScriptRunner.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Splitting is checked on text alone, with no database, while the run test sends a script through
// RunSqlScript to a scratch SQLite file and reads the table back. Texts reduces the split result
// to its statement strings, so the table of scripts compares whole lists: a statement too many,
// too few or out of order fails just as a wrong text does. Line numbers are lost on that path and
// have a test of their own. The run test depends on both, since the index and line it expects for
// the failure are those of the split statements.
QStringList Texts(const QString &script, TSQLDialect d)
{
    QStringList out;
    for (const TScriptStatement &s : SplitSqlScript(script, d))
        out << s.Text;
    return out;
}

} // namespace

TEST(ScriptSplit, TableOfScripts)
{
    // Separators that take effect (a semicolon, the // set by DELIMITER, the ^ set by SET TERM, a
    // GO line) must be gone from Expected, and so must the DELIMITER and SET TERM lines
    // themselves. A GO that does not separate stays: in "SELECT 3\nGO;" the semicolon ends the
    // statement, so the text keeps its second line and reads "SELECT 3\nGO".
    struct Case {
        const char *Name;
        TSQLDialect Dialect;
        QString Script;
        // An empty list is an expectation of its own: " ;\r\n ; " must give no statement at all,
        // not two empty ones.
        QStringList Expected;
    } cases[] = {
        {"blanks, semicolon and line end go", sdSQLite, QStringLiteral("  CREATE TABLE T (A INT) ;  \r\n"), {QStringLiteral("CREATE TABLE T (A INT)")}},
        {"final statement without semicolon", sdSQLite, QStringLiteral("SELECT 1;\nSELECT 2"), {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
        {"only semicolons and blanks", sdSQLite, QStringLiteral(" ;\r\n ; "), {}},
        {"multi-line keeps line ends", sdSQLite, QStringLiteral("SELECT 1\r\nFROM T;"), {QStringLiteral("SELECT 1\r\nFROM T")}},
        {"trailing comment is not sent", sdSQLite, QStringLiteral("SELECT 1; -- done\nSELECT 2 -- last\n"), {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
        {"leading comments dropped", sdSQLite, QStringLiteral("-- head\n/* block; */\nSELECT 1;"), {QStringLiteral("SELECT 1")}},
        {"semicolons in strings and comments", sdSQLite, QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s;') /* x; */;SELECT \"c;d\";"),
         {QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s;')"), QStringLiteral("SELECT \"c;d\"")}},
        {"SQLite trigger body stays whole", sdSQLite,
         QStringLiteral("CREATE TRIGGER TR AFTER INSERT ON T BEGIN UPDATE T SET A=1; DELETE FROM U; END;\nSELECT 1;"),
         {QStringLiteral("CREATE TRIGGER TR AFTER INSERT ON T BEGIN UPDATE T SET A=1; DELETE FROM U; END"), QStringLiteral("SELECT 1")}},
        {"PostgreSQL dollar-quoted body", sdPostgreSQL,
         QStringLiteral("CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql;\nSELECT f();"),
         {QStringLiteral("CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql"), QStringLiteral("SELECT f()")}},
        {"PostgreSQL $$ body", sdPostgreSQL, QStringLiteral("DO $$ BEGIN PERFORM 1; END $$;"), {QStringLiteral("DO $$ BEGIN PERFORM 1; END $$")}},
        {"MySQL procedure with IF and CASE", sdMySQL,
         QStringLiteral("CREATE PROCEDURE p() BEGIN IF 1 THEN SELECT CASE WHEN 1 THEN 2 END; END IF; END;\nSELECT 3;"),
         {QStringLiteral("CREATE PROCEDURE p() BEGIN IF 1 THEN SELECT CASE WHEN 1 THEN 2 END; END IF; END"), QStringLiteral("SELECT 3")}},
        {"MySQL DELIMITER", sdMySQL, QStringLiteral("DELIMITER //\nCREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW BEGIN SET NEW.a=1; END//\nDELIMITER ;\nSELECT 1;"),
         {QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW BEGIN SET NEW.a=1; END"), QStringLiteral("SELECT 1")}},
        {"MySQL single-statement trigger", sdMySQL, QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW SET NEW.a=1;SELECT 2;"),
         {QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW SET NEW.a=1"), QStringLiteral("SELECT 2")}},
        {"Firebird procedure declares before BEGIN", sdFirebird,
         QStringLiteral("CREATE PROCEDURE P RETURNS (X INT) AS DECLARE VARIABLE Y INT; BEGIN Y = 1; IF (Y = 1) THEN BEGIN X = 2; END SUSPEND; END;\nSELECT 1 FROM RDB$DATABASE;"),
         {QStringLiteral("CREATE PROCEDURE P RETURNS (X INT) AS DECLARE VARIABLE Y INT; BEGIN Y = 1; IF (Y = 1) THEN BEGIN X = 2; END SUSPEND; END"),
          QStringLiteral("SELECT 1 FROM RDB$DATABASE")}},
        {"Firebird SET TERM", sdFirebird, QStringLiteral("SET TERM ^ ;\nCREATE TRIGGER T1 FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END^\nSET TERM ; ^\nCOMMIT;"),
         {QStringLiteral("CREATE TRIGGER T1 FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END"), QStringLiteral("COMMIT")}},
        {"SQL Server GO lines", sdSQLServer, QStringLiteral("CREATE PROCEDURE p AS SELECT [a;b] FROM t\nGO\nEXEC p\ngo\n"),
         {QStringLiteral("CREATE PROCEDURE p AS SELECT [a;b] FROM t"), QStringLiteral("EXEC p")}},
        {"MySQL backslash escapes", sdMySQL, QStringLiteral("SELECT 'a\\';b';SELECT 2"), {QStringLiteral("SELECT 'a\\';b'"), QStringLiteral("SELECT 2")}},
        {"MySQL END CASE closes its CASE", sdMySQL,
         QStringLiteral("CREATE PROCEDURE p(x INT) BEGIN CASE x WHEN 1 THEN SELECT 1; ELSE SELECT 2; END CASE; END;\nSELECT 3;"),
         {QStringLiteral("CREATE PROCEDURE p(x INT) BEGIN CASE x WHEN 1 THEN SELECT 1; ELSE SELECT 2; END CASE; END"), QStringLiteral("SELECT 3")}},
        {"MySQL executable comment is code", sdMySQL, QStringLiteral("/*!40101 SET NAMES utf8 */;\n/* note */ SELECT 1;"),
         {QStringLiteral("/*!40101 SET NAMES utf8 */"), QStringLiteral("SELECT 1")}},
        {"SQL Server GO with a count or a comment", sdSQLServer, QStringLiteral("SELECT 1\nGO 2\nSELECT 2\n go -- next\nSELECT 3\nGO;"),
         {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2"), QStringLiteral("SELECT 3\nGO")}},
        {"BEGIN TRANSACTION inside a body opens no block", sdSQLServer,
         QStringLiteral("CREATE PROCEDURE p AS BEGIN BEGIN TRANSACTION; UPDATE t SET a = 1; COMMIT; END;\nSELECT 1;"),
         {QStringLiteral("CREATE PROCEDURE p AS BEGIN BEGIN TRANSACTION; UPDATE t SET a = 1; COMMIT; END"), QStringLiteral("SELECT 1")}},
        {"dollar inside a name opens no quote", sdPostgreSQL, QStringLiteral("SELECT a$b$c FROM t; SELECT $1;"),
         {QStringLiteral("SELECT a$b$c FROM t"), QStringLiteral("SELECT $1")}},
    };
    for (const Case &c : cases) {
        // EXPECT_EQ does not end the loop, so the row's name is what tells several failing scripts
        // apart.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Texts(c.Script, c.Dialect), c.Expected);
    }
}

TEST(ScriptSplit, StatementLines)
{
    const auto st = SplitSqlScript(QStringLiteral("-- c\nSELECT 1;\n\n  SELECT\n 2;"), sdSQLite);
    // Must stop the test on a wrong size, as the next checks index both elements.
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].Line, 2);
    EXPECT_EQ(st[1].Line, 4);
}

TEST(ScriptRun, StopsAtFirstFailureAndSaysWhich)
{
    std::unique_ptr<TDBConnection> conn(qvtest::OpenSqlite(qvtest::ScratchDir() + QStringLiteral("/script.db")));
    // The scratch file may still hold S, which would make the script's first statement fail.
    // Dropping the table drops its trigger TS as well.
    qvtest::Exec(*conn, {QStringLiteral("DROP TABLE IF EXISTS S")});
    // One statement per line keeps statement number and line number equal. The semicolons inside
    // 'x;y' and inside the trigger body must not split, or Total would exceed 5 and the failure
    // would move to a later index.
    const TScriptResult r = RunSqlScript(conn.get(), QStringLiteral(
        "CREATE TABLE S (A INT, B TEXT);\n"
        "INSERT INTO S VALUES (1, 'x;y');\n"
        "CREATE TRIGGER TS AFTER INSERT ON S BEGIN UPDATE S SET B = 'z' WHERE A = NEW.A; END;\n"
        "INSERT INTO NOPE VALUES (2);\n"
        "INSERT INTO S VALUES (3, 'never');\n"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Executed, 3);
    // The index counts from 0 and the message from 1, so index 3 is "Statement 4". It equals
    // Executed because the three statements before the failure all succeeded.
    EXPECT_EQ(r.FailedIndex, 3);
    EXPECT_EQ(r.FailedLine, 4);
    EXPECT_EQ(r.Total, 5) << "the statements after the failure count too";
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Statement 4 (line 4) failed: "))) << r.Message.toStdString();
    QSqlQuery q(conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), MAX(B) FROM S")));
    ASSERT_TRUE(q.next());
    // One row proves two things: the insert before the failure was kept, and the one after it was
    // not run.
    EXPECT_EQ(q.value(0).toInt(), 1);
    // With a single row MAX(B) is simply that row's B. It is not 'z', because the trigger was
    // created after the insert and no later insert succeeded to fire it.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("x;y"));
    // Ends the select while the connection is still open, so it does not stay active on the file.
    q.finish();

    // A null connection is a permitted argument and is answered by a message in the result.
    EXPECT_EQ(RunSqlScript(nullptr, QStringLiteral("SELECT 1")).Message, QStringLiteral("Not connected"));
}
