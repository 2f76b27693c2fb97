// The script splitter on what the engines' clients read: only the head of a
// routine opens a body, terminators set by SET TERM in each of isql's forms,
// and the client commands that come out marked instead of as SQL.
#include "platform/ScriptSplit.h"
#include "platform/ScriptSplitAhead.h"

#include <gtest/gtest.h>
#include <random>

using namespace qv;

namespace {

// Each statement as "text" or, for a client command, "[command] text"; a
// COPY's rows follow in <<...>>.
QStringList Split(const char *script, TSQLDialect d, bool keepComments = false)
{
    // Indexed by the value of s.Client, so the order must follow that enum, and a new client
    // command needs its name added here.
    static const char *names[] = {"", "use", "dialect", "names", "autoddl", "connect", "create database", "psql", "source"};
    TScriptSplitOptions options;
    options.KeepComments = keepComments;
    QStringList out;
    for (const TScriptStatement &s : SplitSqlScript(QString::fromUtf8(script), d, options)) {
        QString text = s.Text;
        // ccNone is plain SQL and stays without a mark, so an expected text without brackets also
        // asserts that the statement goes to the server.
        if (s.Client != ccNone)
            text = QStringLiteral("[%1] ").arg(QLatin1String(names[s.Client])) + text;
        if (s.Client == ccUse || s.Client == ccPsql || s.Client == ccSource)
            text += QStringLiteral(" -> ") + s.Argument;
        // The brackets are written even around no rows: "COPY t FROM stdin;" at the end of a
        // script gives "<<>>", which tells a COPY that waits for rows from one that reads a file.
        if (s.Copy == ckFromStdin)
            text += QStringLiteral(" <<") + s.CopyData + QStringLiteral(">>");
        if (s.Copy == ckToStdout)
            text += QStringLiteral(" [to stdout]");
        out << text;
    }
    return out;
}

// Expected holds the texts in the form Split writes them: without their terminator, with the marks
// for commands and COPY.
struct TSplitCase {
    const char *Name;
    TSQLDialect D;
    const char *Script;
    QStringList Expected;
};

// Runs Split with comments dropped. The checks are EXPECTs under a trace of the case's name, so
// one wrong case is named and the later ones still run.
void ExpectSplits(std::initializer_list<TSplitCase> cases)
{
    for (const TSplitCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Split(c.Script, c.D), c.Expected);
    }
}

} // namespace

// A body is opened by the head of a statement, not by a word such as TRIGGER or EVENT somewhere in
// it. A table with a column named event would otherwise wait for an END that never comes and take
// the following statements with it.
TEST(ScriptSplit, OnlyARoutineHeadOpensABody)
{
    // The short statement after a routine is the probe: a body closed too late swallows it, and
    // one closed too early cuts the routine at an inner semicolon. In the trigger with a nested
    // routine, the END of p brings the nesting back to nothing while declarations and the main
    // BEGIN still follow, so that END must not finish the statement. The END of a CASE closes the
    // CASE and not the block around it. The Oracle package header has no BEGIN at all, yet its END
    // closes it. EXTERNAL NAME and AS LANGUAGE JAVA open no body, so their first semicolon ends
    // them.
    ExpectSplits({
        {"Firebird ALTER TRIGGER without body", sdFirebird,
         "ALTER TRIGGER set_emp_no INACTIVE;\nINSERT INTO t VALUES (1);\nALTER TRIGGER set_emp_no ACTIVE;",
         {"ALTER TRIGGER set_emp_no INACTIVE", "INSERT INTO t VALUES (1)", "ALTER TRIGGER set_emp_no ACTIVE"}},
        {"words of a routine kind inside a table", sdFirebird,
         "CREATE TABLE audit_log (id INTEGER, event VARCHAR(20), trigger_name CHAR(31));\nCREATE VIEW v (procedure, function) AS SELECT 1, 2 FROM rdb$database;\nSELECT 1 FROM rdb$database;",
         {"CREATE TABLE audit_log (id INTEGER, event VARCHAR(20), trigger_name CHAR(31))",
          "CREATE VIEW v (procedure, function) AS SELECT 1, 2 FROM rdb$database", "SELECT 1 FROM rdb$database"}},
        {"external function without body", sdFirebird,
         "CREATE FUNCTION f (x INTEGER) RETURNS INTEGER EXTERNAL NAME 'udrlib!f' ENGINE UDR;\nCOMMIT;",
         {"CREATE FUNCTION f (x INTEGER) RETURNS INTEGER EXTERNAL NAME 'udrlib!f' ENGINE UDR", "COMMIT"}},
        {"trigger body with declarations and a nested routine", sdFirebird,
         "CREATE OR ALTER TRIGGER t FOR x BEFORE INSERT AS\nDECLARE VARIABLE a INT;\nDECLARE PROCEDURE p AS BEGIN a = 1; END\n"
         "DECLARE VARIABLE b INT;\nBEGIN\n  IF (1 = 1) THEN BEGIN b = 2; END\n  new.c = CASE WHEN a = 1 THEN 2 END;\nEND;\nCOMMIT;",
         {"CREATE OR ALTER TRIGGER t FOR x BEFORE INSERT AS\nDECLARE VARIABLE a INT;\nDECLARE PROCEDURE p AS BEGIN a = 1; END\n"
          "DECLARE VARIABLE b INT;\nBEGIN\n  IF (1 = 1) THEN BEGIN b = 2; END\n  new.c = CASE WHEN a = 1 THEN 2 END;\nEND",
          "COMMIT"}},
        {"EXECUTE BLOCK", sdFirebird, "EXECUTE BLOCK AS DECLARE x INT; BEGIN x = 1; END;\nCOMMIT;",
         {"EXECUTE BLOCK AS DECLARE x INT; BEGIN x = 1; END", "COMMIT"}},
        {"Firebird package header and body", sdFirebird,
         "CREATE PACKAGE pk AS BEGIN PROCEDURE a; FUNCTION b RETURNS INT; END;\n"
         "CREATE PACKAGE BODY pk AS BEGIN PROCEDURE a AS BEGIN END FUNCTION b RETURNS INT AS BEGIN RETURN 1; END END;\nCOMMIT;",
         {"CREATE PACKAGE pk AS BEGIN PROCEDURE a; FUNCTION b RETURNS INT; END",
          "CREATE PACKAGE BODY pk AS BEGIN PROCEDURE a AS BEGIN END FUNCTION b RETURNS INT AS BEGIN RETURN 1; END END", "COMMIT"}},
        {"MySQL column named event and a definer's function", sdMySQL,
         "CREATE TABLE t (event VARCHAR(20), `trigger` INT);\nCREATE DEFINER='mariadb.sys'@'localhost' FUNCTION f() RETURNS INT BEGIN "
         "DECLARE x INT; RETURN 1; END;\nCREATE DEFINER=root@localhost PROCEDURE p() BEGIN SELECT 1; END;\nSELECT 2;",
         {"CREATE TABLE t (event VARCHAR(20), `trigger` INT)",
          "CREATE DEFINER='mariadb.sys'@'localhost' FUNCTION f() RETURNS INT BEGIN DECLARE x INT; RETURN 1; END",
          "CREATE DEFINER=root@localhost PROCEDURE p() BEGIN SELECT 1; END", "SELECT 2"}},
        {"MySQL view of a definer stays one statement", sdMySQL,
         "CREATE DEFINER = 'a'@'%' SQL SECURITY INVOKER VIEW v AS SELECT 1 AS event;\nSELECT 2;",
         {"CREATE DEFINER = 'a'@'%' SQL SECURITY INVOKER VIEW v AS SELECT 1 AS event", "SELECT 2"}},
        {"PostgreSQL standard body and an event trigger", sdPostgreSQL,
         "CREATE FUNCTION f(a int) RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT a; SELECT a + 1; END;\n"
         "CREATE EVENT TRIGGER e ON ddl_command_start EXECUTE FUNCTION g();\nSELECT 1;",
         {"CREATE FUNCTION f(a int) RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT a; SELECT a + 1; END",
          "CREATE EVENT TRIGGER e ON ddl_command_start EXECUTE FUNCTION g()", "SELECT 1"}},
        {"Oracle ALTER and a table column", sdOracle,
         "ALTER TRIGGER t DISABLE;\nCREATE TABLE log (event VARCHAR2(20));\nALTER PROCEDURE p COMPILE;",
         {"ALTER TRIGGER t DISABLE", "CREATE TABLE log (event VARCHAR2(20))", "ALTER PROCEDURE p COMPILE"}},
        {"Oracle routine with IS and declarations", sdOracle,
         "CREATE OR REPLACE PROCEDURE p IS x NUMBER; BEGIN x := 1; END;\nCREATE FUNCTION j RETURN NUMBER AS LANGUAGE JAVA NAME 'J.f';\nSELECT 1 FROM dual;",
         {"CREATE OR REPLACE PROCEDURE p IS x NUMBER; BEGIN x := 1; END", "CREATE FUNCTION j RETURN NUMBER AS LANGUAGE JAVA NAME 'J.f'",
          "SELECT 1 FROM dual"}},
        {"Oracle package header and body", sdOracle,
         "CREATE PACKAGE pk AS PROCEDURE a; FUNCTION b RETURN NUMBER; END pk;\n"
         "CREATE PACKAGE BODY pk AS PROCEDURE a; PROCEDURE a IS BEGIN NULL; END; FUNCTION b RETURN NUMBER IS BEGIN RETURN 1; END; END pk;\nSELECT 1 FROM dual;",
         {"CREATE PACKAGE pk AS PROCEDURE a; FUNCTION b RETURN NUMBER; END pk",
          "CREATE PACKAGE BODY pk AS PROCEDURE a; PROCEDURE a IS BEGIN NULL; END; FUNCTION b RETURN NUMBER IS BEGIN RETURN 1; END; END pk",
          "SELECT 1 FROM dual"}},
        {"Oracle trigger with DECLARE", sdOracle,
         "CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW DECLARE v NUMBER; BEGIN :new.a := v; END;\nSELECT 1 FROM dual;",
         {"CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW DECLARE v NUMBER; BEGIN :new.a := v; END", "SELECT 1 FROM dual"}},
    });
}

// SET TERM and DELIMITER change the splitter's state and yield no statement, which is why the
// expected lists don't show them. The other client commands come out as statements with a mark,
// and only in the dialects whose client knows them: SET NAMES is marked for Firebird and is
// ordinary SQL for MySQL.
TEST(ScriptSplit, ClientCommandsAsTheClientsReadThem)
{
    // SET TERM is itself ended by the terminator it replaces: "set term !;" ends at the semicolon
    // and sets "!", and "set term ;!" turns it back. USE and source need no terminator and end
    // with their line, but count only where a statement could start, so "USE INDEX" on the second
    // line of a SELECT stays part of it. The argument comes out unquoted: `a``b` gives a`b. In
    // SQLite a # opens a comment only as the first character of a line between statements. After
    // two blanks it belongs to the SQL, so "# y" becomes the head of the next statement.
    ExpectSplits({
        // The package example's forms: no blank before the old terminator.
        {"set term without blanks", sdFirebird,
         "set term !;\ncreate or alter package p as begin procedure a; end!\nset term ;!\ncommit;",
         {"create or alter package p as begin procedure a; end", "commit"}},
        {"SET TERM with two characters", sdFirebird,
         "SET TERM !! ;\nCREATE TRIGGER t FOR x BEFORE INSERT AS BEGIN new.a = 1; END !!\nSET TERM ; !!\nCOMMIT;",
         {"CREATE TRIGGER t FOR x BEFORE INSERT AS BEGIN new.a = 1; END", "COMMIT"}},
        {"isql commands are marked", sdFirebird,
         "set sql dialect 3;\ncreate database 'employee.fdb';\nSET NAMES UTF8;\nSET AUTODDL OFF;\nCONNECT 'x.fdb' USER 'SYSDBA';\n"
         "CREATE DOMAIN d AS INT;\nSET GENERATOR g TO 5;",
         {"[dialect] set sql dialect 3", "[create database] create database 'employee.fdb'", "[names] SET NAMES UTF8",
          "[autoddl] SET AUTODDL OFF", "[connect] CONNECT 'x.fdb' USER 'SYSDBA'", "CREATE DOMAIN d AS INT", "SET GENERATOR g TO 5"}},
        {"SET NAMES is SQL in MySQL", sdMySQL, "SET NAMES utf8;\nCREATE DATABASE x;", {"SET NAMES utf8", "CREATE DATABASE x"}},
        {"USE lines, with and without a terminator", sdMySQL,
         "USE sys;\nSELECT 1;\nuse `a``b`\nDELIMITER $$\nUSE c$$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\nDELIMITER ;\nSELECT 2;",
         {"[use] USE sys -> sys", "SELECT 1", "[use] use `a``b` -> a`b", "[use] USE c -> c", "CREATE PROCEDURE p() BEGIN SELECT 1; END",
          "SELECT 2"}},
        {"USE inside a statement is no command", sdMySQL, "SELECT a\nUSE INDEX (i) FROM t;", {"SELECT a\nUSE INDEX (i) FROM t"}},
        {"DELIMITER right after a body", sdMySQL, "DELIMITER $$\nCREATE FUNCTION f() RETURNS INT RETURN 1$$\nDELIMITER ;\nSELECT f();",
         {"CREATE FUNCTION f() RETURNS INT RETURN 1", "SELECT f()"}},
        {"USE is no client command in PostgreSQL", sdPostgreSQL, "USE x;", {"USE x"}},
        {"source lines need no terminator", sdMySQL, "source a.sql\nSELECT 1;\n  SOURCE 'b c.sql';\n\\. d.sql\nSELECT 2;",
         {"[source] source a.sql -> a.sql", "SELECT 1", "[source] SOURCE 'b c.sql' -> b c.sql", "[source] \\. d.sql -> d.sql", "SELECT 2"}},
        {"source inside a statement is a word of it", sdMySQL, "SELECT a,\nsource FROM t;", {"SELECT a,\nsource FROM t"}},
        {"source is no client command in SQLite", sdSQLite, "source a.sql\nSELECT 1;", {"source a.sql\nSELECT 1"}},
        {"a shell comment line outside a statement", sdSQLite, "# note; one\nSELECT 1;\n-- c\n#two\nSELECT 2;",
         {"SELECT 1", "SELECT 2"}},
        {"a # further on, or inside a statement, is SQL", sdSQLite, "SELECT 1,\n#x\n;\n  # y\nSELECT 2;",
         {"SELECT 1,\n#x", "# y\nSELECT 2"}},
        {"# is a comment anywhere in MySQL", sdMySQL, "# a;\nSELECT 1 # b;\n;", {"SELECT 1"}},
    });
}

// psql's own reading of a script: backslash commands run to the end of their
// line and are never SQL; the rows of a COPY FROM STDIN are the lines after
// it up to "\.", whatever they hold.
TEST(ScriptSplit, PsqlCommandsAndCopyRows)
{
    // A command met inside a statement comes out before it and leaves its line empty in the text:
    // "SELECT 1", \echo, ", 2" gives the echo first, then "SELECT 1\n\n, 2". \g only sends what
    // stands before it and disappears, while \gset sends it and also comes out as a command. A
    // backslash escapes the quote in E'it\'s' but not in '\', which is a whole literal. COPY rows
    // start on the next line, so in "COPY t FROM stdin; SELECT" the SELECT waits and joins the 2
    // after the marker. Only a line of nothing but \. ends the rows; \.x is a row.
    ExpectSplits({
        {"restrict lines of a dump", sdPostgreSQL, "\\restrict AbC123\nSET x = 1;\nCREATE TABLE t (a int);\n\\unrestrict AbC123\n",
         {"[psql] \\restrict AbC123 -> restrict", "SET x = 1", "CREATE TABLE t (a int)", "[psql] \\unrestrict AbC123 -> unrestrict"}},
        {"a command inside a statement is done first", sdPostgreSQL, "SELECT 1\n\\echo hi\n, 2;",
         {"[psql] \\echo hi -> echo", "SELECT 1\n\n, 2"}},
        {"\\g sends the statement before it", sdPostgreSQL, "SELECT 1 \\g\nSELECT 2 \\gset\nSELECT 3;",
         {"SELECT 1", "SELECT 2", "[psql] \\gset -> gset", "SELECT 3"}},
        {"backslashes inside literals", sdPostgreSQL, "SELECT E'it\\'s \\n', '\\', $$\\x$$;\n\\c other",
         {"SELECT E'it\\'s \\n', '\\', $$\\x$$", "[psql] \\c other -> c"}},
        {"a backslash is no command elsewhere", sdMySQL, "SELECT '\\\\';\n\\G", {"SELECT '\\\\'", "\\G"}},
        {"COPY rows with a semicolon, quotes and a terminator in them", sdPostgreSQL,
         "COPY t (a, b) FROM stdin;\n1\tit's; done\n2\t\\N\n\\.\nSELECT 1;",
         {"COPY t (a, b) FROM stdin <<1\tit's; done\n2\t\\N\n>>", "SELECT 1"}},
        {"CR LF rows and a marker line with CR", sdPostgreSQL, "copy t from STDIN;\r\na\r\n\\.\r\nSELECT 1;",
         {"copy t from STDIN <<a\r\n>>", "SELECT 1"}},
        {"rows up to the end without a marker", sdPostgreSQL, "COPY t FROM STDIN WITH (FORMAT csv);\n\"a;b\",1\n\\.x\n",
         {"COPY t FROM STDIN WITH (FORMAT csv) <<\"a;b\",1\n\\.x\n>>"}},
        {"no rows at the end of the script", sdPostgreSQL, "COPY t FROM stdin;", {"COPY t FROM stdin <<>>"}},
        {"the rest of the COPY line goes on after the rows", sdPostgreSQL, "COPY t FROM stdin; SELECT\n1\n\\.\n2;",
         {"COPY t FROM stdin <<1\n>>", "SELECT\n2"}},
        {"a table named stdin in a query is no COPY FROM STDIN", sdPostgreSQL,
         "COPY (SELECT * FROM stdin) TO STDOUT;\nCOPY t FROM '/tmp/f';\nCOPY \"stdin\" TO stdout;",
         {"COPY (SELECT * FROM stdin) TO STDOUT [to stdout]", "COPY t FROM '/tmp/f'", "COPY \"stdin\" TO stdout [to stdout]"}},
        {"COPY FROM STDIN is PostgreSQL's alone", sdMySQL, "COPY t FROM stdin;\n1\n\\.\n", {"COPY t FROM stdin", "1\n\\."}},
        {"no statement ends inside parentheses", sdPostgreSQL,
         "CREATE RULE r AS ON INSERT TO v DO INSTEAD ( INSERT INTO a VALUES (1); INSERT INTO b VALUES (')'); );\nSELECT (1);",
         {"CREATE RULE r AS ON INSERT TO v DO INSTEAD ( INSERT INTO a VALUES (1); INSERT INTO b VALUES (')'); )", "SELECT (1)"}},
        {"a closing parenthesis too many opens nothing", sdPostgreSQL, "SELECT 1);\nSELECT 2;", {"SELECT 1)", "SELECT 2"}},
        {"parentheses end statements elsewhere", sdSQLite, "SELECT (1;\nSELECT 2;", {"SELECT (1", "SELECT 2"}},
    });
}

// A statement knows where its text starts in the script, comments kept or not.
TEST(ScriptSplit, StatementsKnowWhereTheirTextStarts)
{
    const QString script = QStringLiteral("SELECT 1;  -- one\r\n  /* two */ SELECT\n2;\rCOPY t FROM stdin;\nx\n\\.\n  SELECT 3;");
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        TScriptSplitOptions options;
        options.KeepComments = keep;
        QStringList places;
        // Eight characters are enough to tell what the text starts with; "-- one" with its CR LF
        // is just that long.
        for (const TScriptStatement &s : SplitSqlScript(script, sdPostgreSQL, options))
            places << QStringLiteral("%1:%2 %3").arg(s.TextLine).arg(s.TextColumn).arg(s.Text.left(8));
        // With comments kept, the second statement starts at its first comment, 1:12. With
        // comments dropped it starts at the word SELECT, which stands at column 13 after two
        // blanks, the nine characters of the comment and one more blank. The other places must not
        // move.
        EXPECT_EQ(places, keep ? QStringList({"1:1 SELECT 1", "1:12 -- one\r\n", "4:1 COPY t F", "7:3 SELECT 3"})
                               : QStringList({"1:1 SELECT 1", "2:13 SELECT\n2", "4:1 COPY t F", "7:3 SELECT 3"}));
    }
}

// What the formatter asks of a line: the client reads it, and which
// terminator holds after it.
TEST(ScriptSplit, CommandLines)
{
    // Terminator is the one in force when the line is read, and it can decide the answer: "SET
    // TERM ^ ;" is a command while ";" holds, but not once "^" holds, because the line then isn't
    // ended. A DELIMITER without a value, a USE with two names and a GO followed by a semicolon
    // are no commands either.
    struct Case {
        const char *Line;
        TSQLDialect D;
        const char *Terminator;
        TScriptLineKind Kind;
        const char *Result; // the new terminator or the database
    } cases[] = {
        {"SET TERM ^ ;", sdFirebird, ";", slTerminator, "^"},
        {"set term !;", sdFirebird, ";", slTerminator, "!"},
        {"set term ;!", sdFirebird, "!", slTerminator, ";"},
        {"SET TERMINATOR ## ;", sdInterBase, ";", slTerminator, "##"},
        {"SET TERM ^ ;", sdFirebird, "^", slNone, ""},
        {"SET TERM ^ ;", sdMySQL, ";", slNone, ""},
        {"  DELIMITER //  ", sdMySQL, ";", slTerminator, "//"},
        {"DELIMITER", sdMySQL, ";", slNone, ""},
        {"USE `x y`;", sdMySQL, ";", slUse, "x y"},
        {"USE a b", sdMySQL, ";", slNone, ""},
        {"GO 5", sdSQLServer, ";", slGo, ""},
        {"GO;", sdSQLServer, ";", slNone, ""},
        {"GOTO x", sdSQLServer, ";", slNone, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line);
        const TScriptCommandLine r = ReadScriptCommandLine(QString::fromUtf8(c.Line), c.D, QString::fromUtf8(c.Terminator));
        EXPECT_EQ(r.Kind, c.Kind);
        // Result is compared with the database for a USE line and with the new terminator for the
        // other kinds. For slGo and slNone it is empty, so these lines must not report a
        // terminator that a caller might take over.
        EXPECT_EQ(r.Kind == slUse ? r.Argument : r.Terminator, QString::fromUtf8(c.Result));
    }
}

// Long runs of plain characters are passed over in steps: whatever ends or
// opens something is found at every place of a step, as a character at a time finds it.
TEST(ScriptSplit, LongPlainRunsStopAtEveryPlace)
{
    // Each body puts something that needs attention right after the plain run: a quote, a comment,
    // a letter outside ASCII, a semicolon, or characters that merely look special.
    struct Case {
        const char *Body; // stands in the INSERT's parentheses after the run
        QStringList Expected; // with %1 for the statement's head and run
    };
    // SQLite is used below because its semicolon ends a statement even inside parentheses, so
    // "a;b" must split while the same semicolon in a literal or a comment must not. A comment in
    // the middle of a statement stays in its text. In the last case it follows the closing
    // parenthesis, and is dropped along with the blanks before it.
    const Case cases[] = {
        {"'a;b'", {"%1'a;b')", "SELECT 2"}},
        {"\"a;b\"", {"%1\"a;b\")", "SELECT 2"}},
        {"/* a;b */", {"%1/* a;b */)", "SELECT 2"}},
        {"-- a;b\n", {"%1-- a;b\n)", "SELECT 2"}},
        {"caf\xC3\xA9;x", {"%1caf\xC3\xA9", "x)", "SELECT 2"}},
        {"a;b", {"%1a", "b)", "SELECT 2"}},
        {"\tx\\y[z]`w`", {"%1\tx\\y[z]`w`)", "SELECT 2"}},
        {"x)          -- after\n", {"%1x)", "SELECT 2"}},
    };
    for (const Case &c : cases) {
        // The head is 22 characters long, so the body starts at each offset from 22 to 39. These
        // 18 neighbouring places cover every position within a step of up to 18 characters,
        // including its first and last.
        for (int pad = 0; pad <= 17; ++pad) {
            SCOPED_TRACE(std::string(c.Body) + " after " + std::to_string(pad));
            const QString head = QStringLiteral("INSERT INTO t VALUES (") + QString(pad, QLatin1Char('x'));
            const QString body = QString::fromUtf8(c.Body);
            // The last case closes the parenthesis itself and ends the statement on the next line.
            const bool closes = body.startsWith(QLatin1String("x)"));
            // The semicolon for the last case comes after the body's own line end; on the same
            // line it would be part of the "-- after" comment.
            const QString script = head + body + (closes ? QStringLiteral(";\nSELECT 2;\n") : QStringLiteral(");\nSELECT 2;\n"));
            QStringList expected;
            // The head is put in for %1 here because it grows with pad. The pieces without %1,
            // such as "x)" and "SELECT 2", are expected as they stand.
            for (const QString &e : c.Expected)
                expected << (e.contains(QLatin1String("%1")) ? QString(e).replace(QLatin1String("%1"), head) : e);
            QStringList got;
            for (const TScriptStatement &s : SplitSqlScript(script, sdSQLite))
                got << s.Text;
            EXPECT_EQ(got, expected);
        }
    }
}

namespace {

// What a stream gives, as the whole split gives it: COPY rows taken from the script.
std::vector<TScriptStatement> Streamed(const QString &script, TSQLDialect d, const TScriptSplitOptions &options)
{
    std::vector<TScriptStatement> out;
    // The stream reports a COPY's rows as a range of the script instead of a text, so the script
    // has to be at hand while the statements are collected.
    TScriptStatementStream stream(script, d, options);
    // One record is handed to Next again and again; push_back below keeps a copy of each state
    // before the next call.
    TScriptStatement s;
    while (stream.Next(s)) {
        // A negative CopyStart means there are no rows to fetch. CopyEnd is the place after the
        // last character, so a COPY with no rows gives equal positions and an empty text.
        if (s.CopyStart >= 0)
            s.CopyData = script.mid(s.CopyStart, s.CopyEnd - s.CopyStart);
        // The rows now stand in CopyData, so the places they came from are cleared.
        s.CopyStart = s.CopyEnd = -1;
        out.push_back(s);
    }
    return out;
}

// What a split ahead of a run gives when the run reads the texts in the script, and its count.
std::vector<TScriptStatement> SplitAhead(const QString &script, TSQLDialect d, const TScriptSplitOptions &options, qsizetype *total)
{
    // Follows the order a run uses: take statements until Next gives none, then ask for the total.
    // The texts are fetched from the script that the splitter holds.
    std::vector<TScriptStatement> out;
    TScriptSplitAhead ahead(script, d, options);
    TScriptStatement s;
    while (ahead.Next(s, false)) {
        // A null text, as opposed to an empty one, means that the text was left in the script and
        // has to be read through the statement's positions. toString gives the record a text of
        // its own, since the records are returned after ahead is gone.
        if (s.Text.isNull())
            s.Text = StatementText(s, ahead.Script()).toString();
        if (s.CopyStart >= 0)
            s.CopyData = script.mid(s.CopyStart, s.CopyEnd - s.CopyStart);
        // Text and rows have been read by now, so all four positions can be cleared; clearing them
        // earlier would lose the way to both.
        s.CopyStart = s.CopyEnd = s.TextStart = s.TextEnd = -1;
        out.push_back(s);
    }
    *total = ahead.Total(true);
    return out;
}

// Writes the statements as one text, so that two splits can be compared with a single test and
// printed when they differ. The positions in the script are left out; line, column, command,
// argument, COPY kind, text and rows all count.
QString Described(const std::vector<TScriptStatement> &statements)
{
    QString out;
    // Text and rows go into the last arg call together. QString fills both places in one pass
    // then, so a percent sign with a digit in a statement's text isn't taken for the place of the
    // rows.
    for (const TScriptStatement &s : statements)
        out += QStringLiteral("%1/%2:%3 c%4 %5 k%6 [%7] <<%8>>\n").arg(s.Line).arg(s.TextLine).arg(s.TextColumn).arg(int(s.Client))
                   .arg(s.Argument).arg(int(s.Copy)).arg(s.Text, s.CopyData);
    return out;
}

} // namespace

// Scripts drawn from a fixed seed out of the pieces the engines' clients read
// (bodies, COPY rows, client commands, literals, comments, every line end):
// the stream, and the split ahead of a run that leaves the texts in the
// script, give each statement as the whole split gives it, and the counts are
// theirs. A failure prints the smallest list of pieces that still shows it.
TEST(ScriptSplit, StreamGivesWhatTheWholeSplitGives)
{
    // Many pieces are broken on purpose: an END without a BEGIN, a COPY marker without a COPY, a
    // SELECT without its semicolon. Put together they lead the splitters into states that
    // well-formed scripts seldom reach. The pieces are picked by index, so adding or moving one
    // changes the scripts drawn from the seed.
    const QStringList pieces = {
        "SELECT 1;", "SELECT 'a;b'", ";", "\n", "\r\n", "\r", "  ", "-- c;\n", "# h;\n", "/* x; */", "/*!40101 SET x=1 */;",
        "CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END;", "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql;",
        "COPY t (a) FROM stdin;\n", "1\tx;y\n", "\\.\n", "\\restrict k\n", "\\connect other\n", "SET TERM ^ ;\n", "SET TERM ; ^\n",
        "^", "DELIMITER //\n", "DELIMITER ;\n", "//", "USE db;\n", "GO\n", "INSERT INTO t VALUES (1, 'x'), (2, \"y\");",
        "EXECUTE BLOCK AS DECLARE x int; BEGIN x = 1; END", "BEGIN;", "END;", "CASE WHEN 1 THEN 2 END", "`q;`", "[b;]", "caf\xC3\xA9",
        "SET SQL DIALECT 3;", "E'\\';'", "$t$ ; $t$",
    };
    // The standard fixes the numbers this generator gives for a seed. Taking remainders, instead
    // of a library distribution whose results may vary, keeps the scripts the same with each
    // standard library.
    std::mt19937 random(76);
    int checked = 0;
    for (int round = 0; round < 400; ++round) {
        // One to 24 pieces, so that a script is never empty.
        std::vector<int> picked(size_t(random() % 24 + 1));
        for (int &p : picked)
            p = int(random() % pieces.size());
        // The cast relies on the dialects being numbered from 0 without gaps up to
        // SQLDialectCount.
        const auto dialect = TSQLDialect(random() % SQLDialectCount);
        TScriptSplitOptions options;
        // Both options are drawn for each round and stay fixed while a failing script is cut down,
        // since the lambdas below share them.
        options.KeepComments = random() % 2;
        options.GoInEveryDialect = random() % 2;
        const auto scriptOf = [&](const std::vector<int> &list) {
            QString s;
            for (int p : list)
                s += pieces[p];
            return s;
        };
        // The whole split is the measure. A list differs if the stream's statements, those of the
        // split ahead, the plain count or the total of the split ahead depart from it.
        const auto differs = [&](const std::vector<int> &list) {
            const QString s = scriptOf(list);
            const std::vector<TScriptStatement> whole = SplitSqlScript(s, dialect, options);
            qsizetype total = -1;
            // This stands in a statement of its own because the call also fills total, which the
            // comparison below reads.
            const QString ahead = Described(SplitAhead(s, dialect, options, &total));
            return Described(whole) != Described(Streamed(s, dialect, options)) || Described(whole) != ahead
                   || qsizetype(whole.size()) != CountSqlScriptStatements(s, dialect, options) || qsizetype(whole.size()) != total;
        };
        if (!differs(picked)) {
            // Counts the rounds in which all the ways agreed; a round that differs never gets past
            // the return at its end.
            ++checked;
            continue;
        }
        // The smallest list of pieces that still differs: each piece left out while it still does.
        for (size_t i = 0; i < picked.size();) {
            // The piece is taken out of a copy, so picked remains a list that differs whatever the
            // trial shows. With A, B, C where only B matters: A goes and i stays 0, as B has moved
            // there; B is needed, so i becomes 1; then C goes and B is left.
            std::vector<int> fewer = picked;
            fewer.erase(fewer.begin() + qsizetype(i));
            // The empty list is not tried, so at least one piece remains to be reported.
            if (!fewer.empty() && differs(fewer))
                picked = std::move(fewer);
            else
                ++i;
        }
        // The results are worked out again for the shortened script, as those computed before
        // belong to longer ones.
        const QString s = scriptOf(picked);
        ADD_FAILURE() << "dialect " << int(dialect) << ", script: " << s.toStdString() << "\nwhole:\n"
                      << Described(SplitSqlScript(s, dialect, options)).toStdString() << "stream:\n"
                      << Described(Streamed(s, dialect, options)).toStdString() << "ahead:\n"
                      << [&] { qsizetype n; return Described(SplitAhead(s, dialect, options, &n)).toStdString(); }();
        // The first difference ends the test: later rounds would likely repeat it and bury the
        // short script in output.
        return;
    }
    // Reached only when no round differed; the number then confirms that all the rounds were
    // really compared.
    EXPECT_EQ(checked, 400);
}

// The end of a COPY's rows is found at every place of a search step, past
// lines that start with a backslash and are no end.
TEST(ScriptSplit, CopyRowsEndAtEveryPlace)
{
    // The run of x moves the following backslashes through 18 neighbouring places, so a search
    // that looks at several characters at once meets them at each position of a step. With pad 0
    // the first row is an empty line.
    for (int pad = 0; pad <= 17; ++pad) {
        SCOPED_TRACE(pad);
        // Two near misses follow the run: \. in the middle of a row, after a tab, and \. at the
        // start of a line but with a y behind it. Neither may end the rows.
        const QString rows = QString(pad, QLatin1Char('x')) + QStringLiteral("\n\\N\t\\.x\n\\.y\n");
        const QString script = QStringLiteral("COPY t FROM stdin;\n") + rows + QStringLiteral("\\.\nSELECT 1;");
        const std::vector<TScriptStatement> got = SplitSqlScript(script, sdPostgreSQL);
        // An ASSERT, because the lines below index both statements and must not run if one is
        // absent.
        ASSERT_EQ(got.size(), 2u);
        // The rows keep their last line end, but the marker line is no part of them.
        EXPECT_EQ(got[0].CopyData, rows);
        EXPECT_EQ(got[1].Text, QStringLiteral("SELECT 1"));
        EXPECT_EQ(got[1].TextLine, 6);
    }
}
