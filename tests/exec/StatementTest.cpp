// Statement analysis: kind, parameters, own limits, block statements and the script splitter.
#include "editor/exec/SQLExecScript.h"
#include "editor/exec/SQLExecStatement.h"
#include "editor/results/ResultCursor.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ExecStatement, ReturnsRowsLooksThroughCommentsAndParentheses)
{
    struct Case { const char *Sql; TSQLDialect D; bool Rows; };
    // For WITH the main statement after the common table expressions decides. In "WITH a AS
    // (SELECT 1 x) INSERT INTO t SELECT * FROM a" that is INSERT, so the answer is false although
    // a SELECT stands both before and after it. RETURNING turns the answer round again: the same
    // INSERT kind with RETURNING id gives rows.
    const Case cases[] = {
        {"SELECT 1", sdSQLite, true},
        {"-- note\nSELECT 1", sdSQLite, true},
        {"/* x */ (SELECT 1) UNION (SELECT 2)", sdPostgreSQL, true},
        {"VALUES (1), (2)", sdPostgreSQL, true},
        {"SHOW TABLES", sdMySQL, true},
        {"EXPLAIN SELECT 1", sdPostgreSQL, true},
        {"PRAGMA table_info(t)", sdSQLite, true},
        {"CALL p()", sdMySQL, true},
        {"WITH a AS (SELECT 1 x) SELECT * FROM a", sdPostgreSQL, true},
        {"WITH a AS (SELECT 1 x) INSERT INTO t SELECT * FROM a", sdPostgreSQL, false},
        {"INSERT INTO t VALUES (1) RETURNING id", sdPostgreSQL, true},
        {"SELECTED", sdSQLite, false},
        {"UPDATE t SET a = 1", sdSQLite, false},
        {"'SELECT'", sdSQLite, false},
    };
    for (const Case &c : cases) {
        // EXPECT_EQ goes on after a failure, so the trace is what tells which row of the table
        // broke.
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(ReturnsRows(QString::fromUtf8(c.Sql), c.D), c.Rows);
    }
}

// Two questions that both need the nesting depth of a word. A change counts at any depth, because
// a DELETE inside a WITH still deletes; a limit counts only at the statement's own level, because
// one in a subquery does not bound the outer result.
TEST(ExecStatement, DataChangingAndOwnLimit)
{
    // The word stands in a literal here and in a locking clause on the next line; neither changes
    // data, so a plain search for DELETE or UPDATE would give the wrong answer for both.
    EXPECT_FALSE(IsDataChanging(QStringLiteral("SELECT * FROM t WHERE a = 'DELETE'"), sdSQLite));
    EXPECT_FALSE(IsDataChanging(QStringLiteral("SELECT * FROM t FOR UPDATE"), sdPostgreSQL));
    // The outer statement is a SELECT and returns rows, yet running it removes rows from t. The
    // two properties are independent, so a caller cannot take one from the other.
    EXPECT_TRUE(IsDataChanging(QStringLiteral("WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d"), sdPostgreSQL));
    EXPECT_TRUE(IsDataChanging(QStringLiteral("INSERT INTO t VALUES (1) RETURNING id"), sdPostgreSQL));
    // The text of a CALL does not show what the procedure does, so it counts as changing data as
    // well as returning rows.
    EXPECT_TRUE(IsDataChanging(QStringLiteral("CALL p()"), sdMySQL));

    struct Case { const char *Sql; TSQLDialect D; bool Limited; };
    // ROWS is the ambiguous word: "ROWS 5" at the end limits a Firebird query, while "ROWS
    // BETWEEN" inside OVER (...) only describes a window frame. TOP is also found behind DISTINCT,
    // and the LIMIT 5 inside IN (...) or inside a literal leaves the statement unlimited.
    const Case cases[] = {
        {"SELECT * FROM t LIMIT 5", sdSQLite, true},
        {"SELECT * FROM t WHERE id IN (SELECT id FROM u LIMIT 5)", sdSQLite, false},
        {"SELECT TOP 10 * FROM t", sdSQLServer, true},
        {"SELECT DISTINCT TOP 10 a FROM t", sdSQLServer, true},
        {"SELECT FIRST 10 * FROM t", sdFirebird, true},
        {"SELECT * FROM t ROWS 5", sdFirebird, true},
        {"SELECT SUM(a) OVER (ORDER BY b ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t", sdFirebird, false},
        {"SELECT * FROM t OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY", sdOracle, true},
        {"SELECT 'LIMIT 5' FROM t", sdSQLite, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(HasOwnLimit(QString::fromUtf8(c.Sql), c.D), c.Limited);
    }
}

// The scan gives each name once, in the order of first use, and keeps its case: ":id ... :id"
// gives one entry, ":Id ... :ID" gives two. The marker depends on the dialect, so for SQL Server
// @p1 is a parameter and :p2 is not.
TEST(ExecStatement, ParametersSkipLiteralsCommentsCastsAndSystemVariables)
{
    struct Case { const char *Sql; TSQLDialect D; QStringList Names; };
    // A name in a literal, a quoted identifier, a comment or a dollar body is no parameter, nor is
    // the type after a :: cast. In the DECLARE row @x and @y are local variables and @@ROWCOUNT
    // belongs to the server, which leaves only p. In the last row the MySQL literal contains an
    // escaped quote, so it runs on to the quote after :no; ending it at the backslashed quote
    // would report no and lose yes.
    const Case cases[] = {
        {"SELECT * FROM t WHERE id = :id OR parent = :id", sdSQLite, {"id"}},
        {"SELECT '12:30', 'x:y', ' :abc' FROM t WHERE a = :Id AND b = :ID", sdSQLite, {"Id", "ID"}},
        {"SELECT a::int FROM t WHERE b = :b -- and :c\n/* :d */", sdPostgreSQL, {"b"}},
        {"SELECT $$ :x $$, :y", sdPostgreSQL, {"y"}},
        {"SELECT \":q\" FROM t WHERE x = :p1", sdFirebird, {"p1"}},
        {"SELECT @p1, :p2", sdSQLServer, {"p1"}},
        {"DECLARE @x INT, @y INT; SET @x = @@ROWCOUNT; SELECT @x + @y + @p", sdSQLServer, {"p"}},
        {"SELECT * FROM t WHERE a = 'it''s :no' AND b = :yes", sdMySQL, {"yes"}},
        {"SELECT * FROM t WHERE a = 'back\\' :no' AND b = :yes", sdMySQL, {"yes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(ScanParameters(QString::fromUtf8(c.Sql), c.D), c.Names);
    }
    // Unlike the scan above, this list has one entry for each question mark, repeats included.
    // Values are bound by position, so :a used twice must give a, a; the ':b' in the literal stays
    // text and gets no entry.
    QStringList order;
    EXPECT_EQ(PositionalStatement(QStringLiteral("SELECT :a, ':b', :a"), sdSQLite, &order), QStringLiteral("SELECT ?, ':b', ?"));
    EXPECT_EQ(order, QStringList({"a", "a"}));
}

// A fact that stands after, or inside, a long list is read as after a short one: a
// list long enough to be read ahead of the run is mostly tokens that change nothing.
TEST(ExecStatement, FactsAroundALongList)
{
    // Rows, Changing, Limit, Plain and Order hold the expected answers of the five yes-or-no
    // questions below, in the order in which they are asked; Params holds the names the scan must
    // find.
    struct Case { const char *Sql; TSQLDialect D; bool Rows, Changing, Limit, Plain, Order; QStringList Params; };
    // The deciding word is placed before, after or around the list on purpose. LIMIT 5 behind it
    // counts as the statement's own, LIMIT 3 in the subquery around it does not, and @a and @b on
    // both sides must both be found. FOR UPDATE, or a second statement behind a semicolon, makes a
    // query no longer plain though it still returns rows.
    const Case cases[] = {
        {"SELECT 1 WHERE 1 IN (%1) LIMIT 5", sdPostgreSQL, true, false, true, true, false, {}},
        {"SELECT a FROM t WHERE id IN (%1) AND b = :p ORDER BY a", sdPostgreSQL, true, false, false, true, true, {"p"}},
        {"SELECT a FROM t WHERE id IN (%1) FOR UPDATE", sdMySQL, true, false, false, false, false, {}},
        {"WITH d AS (SELECT %1) DELETE FROM t", sdPostgreSQL, false, true, false, false, false, {}},
        {"INSERT INTO t VALUES (%1) RETURNING id", sdPostgreSQL, true, true, false, false, false, {}},
        {"SELECT * FROM t WHERE a IN (%1) ROWS 5", sdFirebird, true, false, true, true, false, {}},
        {"SELECT a FROM t WHERE id IN (%1); SELECT 2", sdSQLite, true, false, false, false, false, {}},
        {"SELECT @a FROM t WHERE id IN (%1) AND x = @b", sdSQLServer, true, false, false, true, false, {"a", "b"}},
        {"SELECT DISTINCT TOP 10 a FROM t WHERE id IN (%1)", sdSQLServer, true, false, true, true, false, {}},
        {"SELECT a FROM t WHERE id IN (SELECT x FROM u WHERE y IN (%1) LIMIT 3)", sdMySQL, true, false, false, true, false, {}},
    };
    // The list alone grows to the LongStatementText threshold, so each statement built around it
    // is long whatever its own length. Its items are chosen to mislead a reader that skips too
    // freely: the colon in 'a:b' must not start a parameter, and -2.5 and x are neither plain
    // digits nor literals.
    QString list = QStringLiteral("1");
    while (list.size() < LongStatementText)
        list += QStringLiteral(",1,'a:b',-2.5,x");
    // Each row runs with a list of one item and with the long one against the same expected
    // values, so a difference between the two ways of reading shows up as a failure.
    for (const Case &c : cases)
        for (const QString &items : {QStringLiteral("1"), list}) {
            // A text of its own, as the editor reads it, so the long one is read once and kept.
            const QString sql = QString::fromUtf8(c.Sql).arg(items);
            SCOPED_TRACE(QStringLiteral("%1 (%2 characters)").arg(QString::fromUtf8(c.Sql)).arg(sql.size()).toStdString());
            ReadStatementFacts(sql, c.D);
            EXPECT_EQ(ReturnsRows(sql, c.D), c.Rows);
            EXPECT_EQ(IsDataChanging(sql, c.D), c.Changing);
            EXPECT_EQ(HasOwnLimit(sql, c.D), c.Limit);
            EXPECT_EQ(IsPlainQuery(sql, c.D), c.Plain);
            EXPECT_EQ(HasOwnOrderBy(sql, c.D), c.Order);
            EXPECT_EQ(ScanParameters(sql, c.D), c.Params);
        }
    // The result key's head keeps the select list and the table, never the list's body.
    const QString sql = QStringLiteral("SELECT a, b FROM s.t WHERE id IN (%1)").arg(list);
    QStringList head;
    // Upper holds the token in capitals, so the comparison does not depend on how the statement
    // was typed. The schema, the dot and the table come as three tokens.
    for (const TStatementToken &t : StatementHeadTokens(sql, sdPostgreSQL))
        head << t.Upper;
    EXPECT_EQ(head, QStringList({"SELECT", "A", ",", "B", "FROM", "S", ".", "T"}));
}

// The count of a sorted statement leaves out its own ORDER BY alone, whether the
// clause is read from the statement's one reading or, past a long tail, read again.
TEST(ExecStatement, CountDropsTheOwnOrderByAroundALongList)
{
    struct Case { const char *Sql; const char *Expected; };
    // Spaces are part of the expectation: a clause cut from the middle leaves one space in its
    // place, hence two before LIMIT 5 and before the semicolon, while one cut from the end leaves
    // nothing. An ORDER BY in a subquery stays. With several statements the first one's clause
    // goes, and of two ORDER BY clauses in a row only the last is cut.
    const Case cases[] = {
        {"SELECT a FROM t WHERE id IN (%1) ORDER BY a, b DESC LIMIT 5", "SELECT a FROM t WHERE id IN (%1)  LIMIT 5"},
        {"SELECT a FROM (SELECT a FROM t WHERE id IN (%1) ORDER BY a) s", "SELECT a FROM (SELECT a FROM t WHERE id IN (%1) ORDER BY a) s"},
        {"SELECT a FROM t ORDER BY a; SELECT b FROM u WHERE id IN (%1)", "SELECT a FROM t  ; SELECT b FROM u WHERE id IN (%1)"},
        {"SELECT a FROM t ORDER BY CASE WHEN a IN (%1) THEN 0 END, b", "SELECT a FROM t"},
        {"SELECT a FROM t ORDER BY b ORDER BY (%1)", "SELECT a FROM t ORDER BY b"},
    };
    QString list = QStringLiteral("1");
    while (list.size() < LongStatementText)
        list += QStringLiteral(",1,'x'");
    for (const Case &c : cases)
        for (const QString &items : {QStringLiteral("1"), list}) {
            const QString sql = QString::fromUtf8(c.Sql).arg(items);
            SCOPED_TRACE(QStringLiteral("%1 (%2 characters)").arg(QString::fromUtf8(c.Sql)).arg(sql.size()).toStdString());
            ReadStatementFacts(sql, sdPostgreSQL);
            // Two of the expected texts have no %1, since the list stood in the clause that was
            // cut; arg() returns those unchanged.
            EXPECT_EQ(WithoutOwnOrderBy(sql, sdPostgreSQL).Text, QString::fromUtf8(c.Expected).arg(items));
        }
}

// The texts sent for a statement (its first block, its blocks, its count without
// its own sort) carry its parameters to the places a fresh reading of them finds,
// and a long statement is read once for all of them.
TEST(ExecStatement, TextsSentForAStatementCarryItsParameters)
{
    struct Case { TSQLDialect D; const char *Sql; };
    // Parameters stand before the list, after it and inside the ORDER BY, because each rewrite
    // moves them differently. For Firebird the block at offset 2000 inserts " FIRST 1000 SKIP
    // 2000" after the main SELECT: :x in the WITH stays where it is and :y moves by 21 characters.
    // The count drops the sort, so :z, :c and the second :b must vanish from its list as well.
    const Case cases[] = {
        {sdPostgreSQL, "  SELECT a FROM t WHERE b = :x AND c IN (%1) AND d = :y ORDER BY a, :z ;\n"},
        {sdMySQL, "SELECT :a FROM t WHERE c IN (%1) ORDER BY CASE WHEN :b THEN 1 END, :c"},
        {sdFirebird, "WITH w AS (SELECT :x AS v FROM RDB$DATABASE) SELECT v FROM w WHERE v IN (%1) OR v = :y ORDER BY 1"},
        {sdSQLServer, "select @a, b from t where c in (%1) and d = @b"},
        {sdInterBase, "select :a from t where x in (%1) order by :b"},
    };
    // Turns each use into text with position, length and name, so that one comparison covers all
    // three and the order, and a failure prints them readably.
    auto text = [](const QVector<TParamUse> &uses) {
        QStringList l;
        for (const TParamUse &u : uses)
            l << QStringLiteral("%1+%2 %3").arg(u.Pos).arg(u.Length).arg(u.Name);
        return l;
    };
    QString list = QStringLiteral("1");
    while (list.size() < LongStatementText)
        list += QStringLiteral(",'x:y',2");
    for (const Case &c : cases)
        for (const QString &items : {QStringLiteral("1"), list}) {
            const QString sql = QString::fromUtf8(c.Sql).arg(items);
            SCOPED_TRACE(QStringLiteral("%1 (%2 characters)").arg(QString::fromUtf8(c.Sql)).arg(sql.size()).toStdString());
            // The counter is taken before any text is built, as only its growth over the four
            // calls matters.
            const qint64 reads = LongStatementReads();
            const TSentStatement sent[] = {FirstBlockStatement(sql, c.D), BlockStatement(sql, c.D, 0), BlockStatement(sql, c.D, 2000),
                                           CountStatement(WithoutOwnOrderBy(sql, c.D))};
            // A one-character list keeps the statement short and adds no long reading; the long
            // list must add exactly one for all four texts. This has to be checked before the loop
            // below, whose fresh copies may be read on their own account.
            EXPECT_EQ(LongStatementReads() - reads, items.size() > 1 ? 1 : 0);
            for (const TSentStatement &s : sent) {
                SCOPED_TRACE(s.Text.left(120).toStdString());
                // A copy of the text, so that it is read as a new one.
                const QString fresh = QString(s.Text.constData(), s.Text.size());
                EXPECT_EQ(text(s.Params), text(ScanParameterUses(fresh, c.D)));
            }
        }
}

// Cleaning removes outer white space and any run of closing semicolons, even with blanks between
// them. Times change from whole milliseconds to seconds with two decimals at exactly 1000, so 999
// and 1000 test both sides of the border.
TEST(ExecStatement, CleanAndElapsed)
{
    EXPECT_EQ(CleanStatement(QStringLiteral("  select 1 ;  ;\n")), QStringLiteral("select 1"));
    EXPECT_EQ(ElapsedText(999), QStringLiteral("999 ms"));
    EXPECT_EQ(ElapsedText(1000), QStringLiteral("1.00 s"));
    EXPECT_EQ(ElapsedText(1234), QStringLiteral("1.23 s"));
}

TEST(ExecStatement, BlockStatementsPerDialect)
{
    // Offset is the number of rows to skip, not a block number: 2000 asks for the third block of
    // 1000.
    struct Case { TSQLDialect D; const char *Sql; qint64 Offset; const char *Expected; };
    // InterBase counts rows from one and includes both ends, so offset 1000 becomes ROWS 1001 TO
    // 2000. SQL Server accepts OFFSET only after an ORDER BY, so a statement without one gets
    // ORDER BY (SELECT NULL); the order by inside the subquery does not count as its own, while a
    // real one is kept and not doubled. Firebird's words go behind the main select, not the one in
    // the WITH.
    const Case cases[] = {
        {sdFirebird, "select * from t", 0, "select FIRST 1000 * from t"},
        {sdFirebird, "select * from t", 2000, "select FIRST 1000 SKIP 2000 * from t"},
        {sdFirebird, "with a as (select 1 x from rdb$database) select * from a", 1000,
         "with a as (select 1 x from rdb$database) select FIRST 1000 SKIP 1000 * from a"},
        {sdInterBase, "select * from t", 1000, "select * from t\nROWS 1001 TO 2000"},
        {sdSQLite, "select * from t", 0, "select * from t"},
        {sdPostgreSQL, "select * from t", 1000, "select * from t\nLIMIT 1000 OFFSET 1000"},
        {sdSQLServer, "select * from t", 0, "select * from t\nORDER BY (SELECT NULL)\nOFFSET 0 ROWS FETCH NEXT 1000 ROWS ONLY"},
        {sdSQLServer, "select * from t where id in (select top 1 id from u order by id)", 1000,
         "select * from t where id in (select top 1 id from u order by id)\nORDER BY (SELECT NULL)\nOFFSET 1000 ROWS FETCH NEXT 1000 ROWS ONLY"},
        {sdSQLServer, "select * from t order by a", 1000, "select * from t order by a\nOFFSET 1000 ROWS FETCH NEXT 1000 ROWS ONLY"},
        {sdOracle, "select * from t", 0, "select * from t\nOFFSET 0 ROWS FETCH NEXT 1000 ROWS ONLY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(BlockStatement(QString::fromUtf8(c.Sql), c.D, c.Offset).Text, QString::fromUtf8(c.Expected));
    }
    EXPECT_EQ(FirstBlockStatement(QStringLiteral("select * from t"), sdFirebird).Text, QStringLiteral("select FIRST 1000 * from t"));
    // A statement with its own limit, or one that is not a query, passes through untouched. The
    // insert matters most: limiting its inner select would silently copy fewer rows.
    EXPECT_EQ(FirstBlockStatement(QStringLiteral("select first 5 * from t"), sdFirebird).Text, QStringLiteral("select first 5 * from t"));
    EXPECT_EQ(FirstBlockStatement(QStringLiteral("insert into t select * from u"), sdFirebird).Text, QStringLiteral("insert into t select * from u"));
    // PostgreSQL, MariaDB and SQLite get a server limit of one block and one row.
    struct FirstCase { const char *Sql; TSQLDialect D; const char *Expected; };
    // The limit goes on a line of its own, since after "-- note" on the same line it would be part
    // of the comment. MySQL wants LIMIT before FOR UPDATE, so there the statement is left alone,
    // while PostgreSQL also takes it afterwards. SHOW, EXPLAIN and VALUES return rows but get no
    // limit either.
    const FirstCase first[] = {
        {"select * from t;", sdPostgreSQL, "select * from t\nLIMIT 1001"},
        {"select * from t -- note", sdMySQL, "select * from t -- note\nLIMIT 1001"},
        {"with x as (select 1) select * from x", sdPostgreSQL, "with x as (select 1) select * from x\nLIMIT 1001"},
        {"select * from t limit 5", sdPostgreSQL, "select * from t limit 5"},
        {"show tables", sdMySQL, "show tables"},
        {"select * from t for update", sdMySQL, "select * from t for update"},
        {"select * from t for update", sdPostgreSQL, "select * from t for update\nLIMIT 1001"},
        {"explain select * from t", sdPostgreSQL, "explain select * from t"},
        {"values (1), (2)", sdMySQL, "values (1), (2)"},
        {"select * from t order by name", sdSQLite, "select * from t order by name\nLIMIT 1001"},
        {"select * from t", sdSQLServer, "select * from t"},
    };
    for (const FirstCase &c : first) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(FirstBlockStatement(QString::fromUtf8(c.Sql), c.D).Text, QString::fromUtf8(c.Expected));
    }
    // Dialect and driver decide together: the PG driver pages for PostgreSQL but not for the
    // standard dialect. The odd case of "oDbC" makes sure that the spelling of the driver name
    // does not change the answer.
    EXPECT_FALSE(UsesServerPaging(sdSQLServer, QStringLiteral("oDbC")));
    EXPECT_FALSE(UsesServerPaging(sdStandard, QStringLiteral("PG")));
    EXPECT_TRUE(UsesServerPaging(sdPostgreSQL, QStringLiteral("PG")));
}

// A semicolon ends a statement only outside literals, comments and bodies. The separator itself is
// dropped and empty pieces give no entry, so a script of nothing but separators yields an empty
// list.
TEST(ExecScript, SplitsOnLinesKeepingBodiesLiteralsAndComments)
{
    struct Case { const char *Script; TSQLDialect D; QStringList Expected; };
    // GO separates only when it has its line to itself, in any case, with blanks around it or a
    // count behind it; "Go 5" adds no repeats, and "GO;" stays in the text. BEGIN opens a body
    // inside CREATE but is a statement of its own in "BEGIN;". In the MySQL procedure END closes
    // CASE, END IF closes IF and only the last END closes the body, so miscounting one would cut
    // it early. A comment goes with the statement after it and is dropped when none follows.
    const Case cases[] = {
        {"SELECT 1;\nSELECT 2;", sdSQLite, {"SELECT 1", "SELECT 2"}},
        // Sent as one text, SQLite and MariaDB would refuse the pair.
        {"INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);", sdSQLite, {"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2)"}},
        {"SELECT 1 ;  ;", sdSQLite, {"SELECT 1"}},
        {"CREATE TABLE a (x INT)\n  go  \nCREATE TABLE b (x INT)\nGo 5\n", sdSQLServer, {"CREATE TABLE a (x INT)", "CREATE TABLE b (x INT)"}},
        {"SELECT 1\nGO;", sdSQLServer, {"SELECT 1\nGO"}},
        {";\n;\nGO\n  \n", sdSQLServer, {}},
        {"-- first;\nSELECT 1;", sdSQLite, {"-- first;\nSELECT 1"}},
        {"INSERT INTO t VALUES ('a;\nb');\nSELECT 2;", sdSQLite, {"INSERT INTO t VALUES ('a;\nb')", "SELECT 2"}},
        {"/* a;\n b; */ SELECT 1;", sdSQLite, {"/* a;\n b; */ SELECT 1"}},
        {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  UPDATE u SET n = n + 1;\n  DELETE FROM v;\nEND;\nSELECT 1;", sdSQLite,
         {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  UPDATE u SET n = n + 1;\n  DELETE FROM v;\nEND", "SELECT 1"}},
        {"CREATE FUNCTION f() RETURNS int AS $$\nBEGIN\n RETURN 1;\nEND;\n$$ LANGUAGE plpgsql;\nSELECT f();", sdPostgreSQL,
         {"CREATE FUNCTION f() RETURNS int AS $$\nBEGIN\n RETURN 1;\nEND;\n$$ LANGUAGE plpgsql", "SELECT f()"}},
        {"BEGIN;\nINSERT INTO t VALUES (1);\nCOMMIT;", sdPostgreSQL, {"BEGIN", "INSERT INTO t VALUES (1)", "COMMIT"}},
        {"CREATE PROCEDURE p() BEGIN\n IF 1 THEN\n  SELECT CASE WHEN 1 THEN 2 END;\n END IF;\nEND;\nSELECT 3;", sdMySQL,
         {"CREATE PROCEDURE p() BEGIN\n IF 1 THEN\n  SELECT CASE WHEN 1 THEN 2 END;\n END IF;\nEND", "SELECT 3"}},
        {"SELECT 1\nfrom x", sdSQLite, {"SELECT 1\nfrom x"}},
        {"SELECT 1;\n-- trailing note", sdSQLite, {"SELECT 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(SplitScript(QString::fromUtf8(c.Script), c.D), c.Expected);
    }
}

// The editor's script uses the explorer's splitter, so its client commands and
// bodies work here too, with the editor's line rules on top.
TEST(ExecScript, SplitsClientCommandsAndDeclarationsLikeTheExplorer)
{
    struct Case { const char *Script; TSQLDialect D; QStringList Expected; };
    // SET TERM and DELIMITER steer the splitter and never appear in the result. Without SET TERM
    // the semicolon after DECLARE VARIABLE comes before BEGIN and still must not end the
    // procedure. A note behind a semicolon on the same line goes to the next statement. A lone
    // carriage return separates lines but stays inside a literal, and GO on its own line splits
    // for PostgreSQL too.
    const Case cases[] = {
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS\nDECLARE VARIABLE Y INT;\nBEGIN\n Y = 1;\nEND^\nSET TERM ; ^\nSELECT 1 FROM RDB$DATABASE;", sdFirebird,
         {"CREATE PROCEDURE P AS\nDECLARE VARIABLE Y INT;\nBEGIN\n Y = 1;\nEND", "SELECT 1 FROM RDB$DATABASE"}},
        {"CREATE PROCEDURE P AS\nDECLARE VARIABLE Y INT;\nBEGIN\n Y = 1;\nEND;\nCOMMIT;", sdFirebird,
         {"CREATE PROCEDURE P AS\nDECLARE VARIABLE Y INT;\nBEGIN\n Y = 1;\nEND", "COMMIT"}},
        {"DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END //\nDELIMITER ;\nSELECT 2;", sdMySQL,
         {"CREATE PROCEDURE p() BEGIN SELECT 1; END", "SELECT 2"}},
        {"SELECT 1; -- note\nSELECT 2;", sdSQLite, {"SELECT 1", "-- note\nSELECT 2"}},
        {"SELECT 1;\rSELECT 2;\nSELECT 'a\rb';", sdSQLite, {"SELECT 1", "SELECT 2", "SELECT 'a\rb'"}},
        {"SELECT 1\nGO\nSELECT 2", sdPostgreSQL, {"SELECT 1", "SELECT 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(SplitScript(QString::fromUtf8(c.Script), c.D), c.Expected);
    }
}

// A statement is sent with the script's own line ends, as the engines'
// clients send it: inside literals, quoted names and dollar bodies and between
// tokens every byte stays, whatever ends the script's lines.
TEST(ExecScript, LiteralsKeepTheirLineEnds)
{
    struct Case { const char *Script; TSQLDialect D; QStringList Expected; };
    // Only white space at the edges of a statement goes, such as the carriage return before the
    // semicolon in the second row. In the third the escaped quote keeps the literal open across
    // the line break, and the comment stays because it follows text of the same statement; the
    // semicolon on the next line is outside it and ends the statement.
    const Case cases[] = {
        {"INSERT INTO t VALUES ('a\nb\r\nc\rd');\r\nSELECT 1;\r\n", sdSQLite, {"INSERT INTO t VALUES ('a\nb\r\nc\rd')", "SELECT 1"}},
        {"SELECT \"x\r\ny\"\r\nFROM t\nWHERE z = 'p\nq'\r;", sdPostgreSQL, {"SELECT \"x\r\ny\"\r\nFROM t\nWHERE z = 'p\nq'"}},
        {"SELECT $b$\r\n$b$,\n`a\nb`, 'it\\'s\n'\r\n-- c\n;", sdMySQL, {"SELECT $b$\r\n$b$,\n`a\nb`, 'it\\'s\n'\r\n-- c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        // The comparison is exact, so a splitter that turned \r\n or a lone \r into \n would fail
        // here even though the statements looked the same on screen.
        EXPECT_EQ(SplitScript(QString::fromUtf8(c.Script), c.D), c.Expected);
    }
}
