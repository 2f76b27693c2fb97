/*
 * Builds small query models in memory and compares the SELECT that comes out with the expected
 * text, dialect by dialect. Nodes, relations, options and CTEs go into a TQBModel, Gen wraps it in
 * a TQBSqlGenerator, and the string is checked whole or by its head, tail or parts. What an engine
 * cannot do shows in one of three ways: it is rewritten into another form, left out, or the whole
 * statement gives way to an error comment. Tests that expect an ORDER BY from sort settings pass
 * orderBy as true.
 */
#include "QBTestModel.h"
#include "i18n/LanguageManager.h"
#include "platform/SQLDialectInfo.h"
#include "querybuilder/sql/QuerySql.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qbtest;

namespace {

QString Gen(const TQBModel &m, TSQLDialect d, bool orderBy = false)
{
    return TQBSqlGenerator(m, d, orderBy).GenerateSQL();
}

} // namespace

// customer_id and id are not selected but still carry the join. Without an alias the ORDER BY
// repeats the whole SUM expression; a SortDirection of 2 is descending and 1 ascending.
TEST(SelectGeneration, WorkedExampleSqlServer)
{
    TQBModel m;
    TQBTable &o = AddNode(m, "orders", "o", {"customer_id", "total"});
    TQBTable &c = AddNode(m, "customers", "c", {"id", "name"});
    Unselect(o);
    Unselect(c);
    o.Fields[1].Selected = true;
    o.Fields[1].Aggregate = agSum;
    o.Fields[1].SortDirection = 2;
    o.Fields[1].SortOrder = 1;
    c.Fields[1].Selected = true;
    c.Fields[1].GroupBy = true;
    AddJoin(m, o, 0, c, 0, jtLeft);
    m.Options.useTop = true;
    m.Options.topCount = 10;
    EXPECT_EQ(Gen(m, sdSQLServer, true), "SELECT TOP 10\n"
                                         "  SUM([o].[total]),\n"
                                         "  [c].[name]\n"
                                         "FROM [orders] [o]\n"
                                         "LEFT JOIN [customers] [c]\n"
                                         "  ON [o].[customer_id] = [c].[id]\n"
                                         "GROUP BY\n"
                                         "  [c].[name]\n"
                                         "ORDER BY\n"
                                         "  SUM([o].[total]) DESC;");
}

// Three stages short of a query: no node at all, a note alone, and a table without a selected
// field. In the last the head is already written, so the message follows SELECT DISTINCT TOP 10.
// Comparing with Tr keeps the test free of any one language.
TEST(SelectGeneration, MessagesWhenNothingToGenerate)
{
    TQBModel m;
    EXPECT_EQ(Gen(m, sdFirebird), Tr("sql.no_tables"));
    TQBTable &note = AddNode(m, "Nota", "", {});
    note.Kind = nkNote;
    EXPECT_EQ(Gen(m, sdFirebird), Tr("sql.no_sql_tables"));
    TQBTable &t = AddNode(m, "T", "", {"a"});
    Unselect(t);
    m.Options.distinct = true;
    m.Options.useTop = true;
    m.Options.topCount = 10;
    EXPECT_EQ(Gen(m, sdSQLServer), "SELECT DISTINCT TOP 10\n" + Tr("sql.err.no_field_selected"));
}

// Both relations link the same two tables, so they share one ON clause; a JOIN for each would name
// ship twice.
TEST(SelectGeneration, CompositeKeyJoinsWithAndInOneOnClause)
{
    TQBModel m;
    TQBTable &a = AddNode(m, "lines", "l", {"order_id", "line_no", "qty"});
    TQBTable &b = AddNode(m, "ship", "s", {"order_id", "line_no"});
    Unselect(b);
    AddJoin(m, a, 0, b, 0);
    // This one runs from ship to lines, yet its condition is written with the table already in
    // FROM on the left.
    AddJoin(m, b, 1, a, 1);  // stored the other way round
    EXPECT_EQ(Gen(m, sdPostgreSQL), "SELECT\n"
                                    "  \"l\".\"order_id\",\n"
                                    "  \"l\".\"line_no\",\n"
                                    "  \"l\".\"qty\"\n"
                                    "FROM \"lines\" \"l\"\n"
                                    "INNER JOIN \"ship\" \"s\"\n"
                                    "  ON \"l\".\"order_id\" = \"s\".\"order_id\"\n"
                                    "  AND \"l\".\"line_no\" = \"s\".\"line_no\";");
}

// A, the first node, opens the FROM. The first relation links B and C, neither of them placed yet,
// so it has to wait; the second brings in B, and C can follow after that.
TEST(SelectGeneration, JoinPassesPlaceNodesInRelationOrder)
{
    TQBModel m;
    TQBTable &a = AddNode(m, "A", "", {"id"});
    TQBTable &b = AddNode(m, "B", "", {"id"});
    TQBTable &c = AddNode(m, "C", "", {"id"});
    Unselect(b);
    Unselect(c);
    AddJoin(m, b, 0, c, 0, jtLateral);
    AddJoin(m, b, 0, a, 0, jtLeft);
    // LATERAL before a plain table is a syntax error; on a table it is the cross join it stands for
    EXPECT_EQ(Gen(m, sdSQLite), "SELECT\n  \"A\".\"id\"\nFROM \"A\"\nLEFT JOIN \"B\"\n  ON \"A\".\"id\" = \"B\".\"id\"\n"
                                "CROSS JOIN \"C\";");
}

// The warning is a line comment, so the semicolon has to go on the next line or it would become
// part of the comment. B's field y is left out of the select list along with its table.
TEST(SelectGeneration, UnreachableNodeWarningStandsBeforeTheTerminator)
{
    TQBModel m;
    AddNode(m, "A", "", {"x"});
    AddNode(m, "B", "b", {"y"});
    EXPECT_EQ(Gen(m, sdFirebird), "SELECT\n  \"A\".\"x\"\nFROM \"A\"\n"
                                  "-- WARNING: table \"B\" (b) has no JOIN path -- excluded from query\n;");
    m.Options.lockHint = lhNoLockComment;  // a SQL Server hint: nothing on Firebird, the validator says why
    EXPECT_EQ(Gen(m, sdFirebird), "SELECT\n  \"A\".\"x\"\nFROM \"A\"\n"
                                  "-- WARNING: table \"B\" (b) has no JOIN path -- excluded from query\n;");
}

// The field indexes are -1, as a set operation pairs no columns. B appears in its own block and
// not as a join in the first. A subquery node with no fields selects *, and the blanks and line
// break after its body are trimmed.
TEST(SelectGeneration, SetOperationTargetFormsItsOwnBlockOnly)
{
    TQBModel m;
    TQBTable &a = AddNode(m, "A", "", {"x"});
    TQBTable &b = AddNode(m, "B", "", {"y"});
    TQBTable &s = AddNode(m, "s", "s", {});
    s.Kind = nkSubquery;
    s.SubquerySQL = "SELECT 3  \n";
    AddJoin(m, a, -1, b, -1, 0, soUnionAll);
    AddJoin(m, a, -1, s, -1, 0, soExcept);
    EXPECT_EQ(Gen(m, sdMySQL), "SELECT\n  `A`.`x`\nFROM `A`\nUNION ALL\nSELECT\n  `B`.`y`\nFROM `B`\n"
                               "EXCEPT\nSELECT * FROM (\n    SELECT 3\n  ) `s`;");
}

// RECURSIVE belongs to WITH and covers the whole list, so a later recursive CTE puts it at the
// front, ahead of base. For SQL Server and Oracle the word is not written. MATERIALIZED is written
// for PostgreSQL and dropped for the other three.
TEST(SelectGeneration, CtePrefixPerDialect)
{
    TQBModel m;
    AddNode(m, "t", "", {"n"});
    auto c1 = std::make_unique<TQBCte>();
    c1->Name = "base";
    c1->Body = "SELECT 1 AS n";
    c1->Materialized = true;
    auto c2 = std::make_unique<TQBCte>();
    c2->Name = "t";
    c2->Body = "SELECT n FROM base";
    c2->Recursive = true;  // only a later CTE is recursive
    m.Ctes.push_back(std::move(c1));
    m.Ctes.push_back(std::move(c2));
    struct Case {
        TSQLDialect D;
        const char *Head;
    } cases[] = {
        {sdPostgreSQL, "WITH RECURSIVE \"base\" AS MATERIALIZED (\n  SELECT 1 AS n\n),\n\"t\" AS (\n"},
        {sdSQLite, "WITH RECURSIVE \"base\" AS (\n  SELECT 1 AS n\n),\n\"t\" AS (\n"},
        {sdSQLServer, "WITH [base] AS (\n  SELECT 1 AS n\n),\n[t] AS (\n"},
        {sdOracle, "WITH \"base\" AS (\n  SELECT 1 AS n\n),\n\"t\" AS (\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Head);
        EXPECT_TRUE(Gen(m, c.D).startsWith(QLatin1String(c.Head))) << c.D << Gen(m, c.D).toStdString();
    }
}

// The limit is 5, the offset 10 and, with the limit off, the page size is 25, the options'
// default. InterBase counts rows from 1, so offset 10 gives ROWS 11 TO 35, from 10 + 1 and 10 +
// 25, or TO 15 under the limit. SQL Server cannot page without an ORDER BY, so an unsorted query
// gets ORDER BY (SELECT NULL).
TEST(SelectGeneration, RowLimitAndPagingPerDialect)
{
    struct Case {
        TSQLDialect D;
        bool Top, Offset;
        const char *Expected;
    } cases[] = {
        {sdFirebird, true, false, "SELECT FIRST 5\n  \"T\".\"a\"\nFROM \"T\";"},
        {sdSQLServer, true, false, "SELECT TOP 5\n  [T].[a]\nFROM [T];"},
        {sdMySQL, true, false, "SELECT\n  `T`.`a`\nFROM `T`\nLIMIT 5;"},
        {sdOracle, true, false, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nFETCH FIRST 5 ROWS ONLY;"},
        {sdStandard, true, false, "SELECT\n  \"T\".\"a\"\nFROM \"T\";"},
        {sdPostgreSQL, false, true, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nLIMIT 25 OFFSET 10;"},
        {sdSQLServer, false, true, "SELECT\n  [T].[a]\nFROM [T]\nORDER BY (SELECT NULL)\nOFFSET 10 ROWS FETCH NEXT 25 ROWS ONLY;"},
        // both on: the page size is the row limit, written once
        {sdSQLite, true, true, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nLIMIT 5 OFFSET 10;"},
        {sdFirebird, true, true, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nOFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY;"},
        {sdSQLServer, true, true, "SELECT\n  [T].[a]\nFROM [T]\nORDER BY (SELECT NULL)\nOFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY;"},
        {sdOracle, true, true, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nOFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY;"},
        // InterBase has neither FIRST nor OFFSET: its ROWS clause carries both
        {sdInterBase, true, false, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nROWS 5;"},
        {sdInterBase, false, true, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nROWS 11 TO 35;"},
        {sdInterBase, true, true, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nROWS 11 TO 15;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Expected);
        TQBModel m;
        AddNode(m, "T", "", {"a"});
        m.Options.useTop = c.Top;
        // Set for every row, so the rows with Top off also show that the count is ignored while
        // useTop is off.
        m.Options.topCount = 5;
        m.Options.useOffset = c.Offset;
        m.Options.offsetRows = 10;
        EXPECT_EQ(Gen(m, c.D), c.Expected) << int(c.D);
    }
}

// The CTE body has an ORDER BY of its own. A search of the whole text would find it and leave out
// the one that OFFSET needs, so the main select alone must decide.
TEST(SelectGeneration, SqlServerPagingLooksAtItsOwnOrderBy)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "", {"a"});
    auto cte = std::make_unique<TQBCte>();
    cte->Name = "c";
    cte->Body = "SELECT TOP 1 a FROM T ORDER BY a";
    m.Ctes.push_back(std::move(cte));
    m.Options.useOffset = true;
    m.Options.offsetRows = 3;
    EXPECT_TRUE(Gen(m, sdSQLServer).contains("\nFROM [T]\nORDER BY (SELECT NULL)\nOFFSET 3 ROWS"));
    t.Fields[0].SortDirection = 1;
    t.Fields[0].SortOrder = 1;
    EXPECT_TRUE(Gen(m, sdSQLServer, true).endsWith("ORDER BY\n  [T].[a] ASC\nOFFSET 3 ROWS FETCH NEXT 25 ROWS ONLY;"));
}

// The grouping sets are the full list of grouped columns and the empty set, which adds the grand
// total. ORDER BY goes by SortOrder, not by field order, and uses the alias cnt where there is
// one.
TEST(SelectGeneration, GroupingModesHavingAndOrder)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "", {"g", "h", "v"});
    t.Fields[0].GroupBy = true;
    t.Fields[1].GroupBy = true;
    t.Fields[2].Aggregate = agCount;
    t.Fields[2].Alias = "cnt";
    t.Fields[2].SortDirection = 2;
    t.Fields[2].SortOrder = 2;
    t.Fields[0].SortDirection = 1;
    t.Fields[0].SortOrder = 1;
    m.Options.gbMode = gbGroupingSets;
    m.Options.having = "COUNT(*) > 1";
    // The expected head is a plain SELECT: DISTINCT is not written with this grouping.
    m.Options.distinct = true;
    EXPECT_EQ(Gen(m, sdPostgreSQL, true),
              "SELECT\n  \"T\".\"g\",\n  \"T\".\"h\",\n  COUNT(\"T\".\"v\") AS \"cnt\"\nFROM \"T\"\n"
              "GROUP BY GROUPING SETS (\n  (\"T\".\"g\",\n  \"T\".\"h\"), ()\n)\nHAVING COUNT(*) > 1\n"
              "ORDER BY\n  \"T\".\"g\" ASC,\n  \"cnt\" DESC;");
}

// A table drawn from one engine keeps its schema only where the chosen engine has it.
TEST(SelectGeneration, SchemaPrefixOnlyWhereTheEngineHasTheSchema)
{
    // For SQLite the schemas main and temp are kept, the latter in capitals as typed, and public
    // is dropped. Firebird drops public too, while MySQL and PostgreSQL keep what they are given.
    struct Case {
        TSQLDialect D;
        const char *Schema, *From;
    } cases[] = {
        {sdSQLite, "public", "FROM \"t\""},        {sdSQLite, "main", "FROM \"main\".\"t\""},
        {sdSQLite, "TEMP", "FROM \"TEMP\".\"t\""}, {sdPostgreSQL, "public", "FROM \"public\".\"t\""},
        {sdFirebird, "public", "FROM \"t\""},      {sdMySQL, "shop", "FROM `shop`.`t`"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.D) << " " << c.Schema);
        TQBModel m;
        AddNode(m, "t", "", {"x"}).Schema = c.Schema;
        EXPECT_TRUE(Gen(m, c.D).contains(QString::fromLatin1(c.From) + ";")) << Gen(m, c.D).toStdString();
    }
}

// Where the engine's form of a function cannot give its answer, the SQL says so.
TEST(SelectGeneration, FunctionCaveatStandsInTheSqlsComment)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "t", "", {"x", "y"});
    // Functions 4 and 5 bring the same caveat, and it is written once.
    t.Fields[0].ScalarFunction = 4;
    t.Fields[1].ScalarFunction = 5;
    EXPECT_EQ(Gen(m, sdSQLite), "SELECT\n  UPPER(\"t\".\"x\"),\n  LOWER(\"t\".\"y\")\nFROM \"t\"\n"
                                "-- WARNING: SQLite changes the letter case of ASCII letters only\n;");
    EXPECT_EQ(Gen(m, sdPostgreSQL), "SELECT\n  UPPER(\"t\".\"x\"),\n  LOWER(\"t\".\"y\")\nFROM \"t\";");
}

// The closing quote character is doubled inside the name, so a]b becomes [a]]b]. The function
// takes raw names: one that already has quotes gets them quoted again, and a dot is part of the
// name, not a separator.
TEST(SelectGeneration, IdentifierQuoting)
{
    struct Case {
        TSQLDialect D;
        const char *In, *Out;
    } cases[] = {
        {sdSQLServer, "", "[]"},        {sdSQLServer, "a]b", "[a]]b]"}, {sdMySQL, "a.b", "`a.b`"},
        {sdMySQL, "x`y", "`x``y`"},     {sdOracle, "\"q\"", "\"\"\"q\"\"\""}, {sdFirebird, "my col", "\"my col\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(QuoteSqlIdent(c.In, c.D), c.Out);
    }
}

TEST(SelectGeneration, TerminatorAfterUserTextEndingInComment)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "", {"a"});
    t.Fields[0].Aggregate = agCount;
    // The free text ends in a line comment that would swallow a semicolon on the same line.
    m.Options.having = "COUNT(*) > 1 -- keep busy ones";
    EXPECT_EQ(Gen(m, sdSQLite), "SELECT\n  COUNT(\"T\".\"a\")\nFROM \"T\"\nHAVING COUNT(*) > 1 -- keep busy ones\n;");
}

// Placing the semicolon takes the dialect's own reading of strings and comments: dashes inside a
// string open no comment, # opens one in MySQL, and MySQL takes \' as part of the string. Reading
// that quote as the end of 'it\'s -- x' would make the rest look like a comment.
TEST(SelectGeneration, TerminatorFollowsCommentsAndLiteralsAsTheyStand)
{
    struct Case {
        TSQLDialect D;
        const char *Having;
        const char *Tail;  // the end of the statement
    } cases[] = {
        {sdSQLite, "COUNT(*) > 0 OR 'a--b' <> ''", "HAVING COUNT(*) > 0 OR 'a--b' <> '';"},
        {sdSQLite, "'x;' <> 'y -- z'", "HAVING 'x;' <> 'y -- z';"},
        {sdPostgreSQL, "COUNT(*) > 1 /* busy */", "HAVING COUNT(*) > 1 /* busy */;"},
        {sdPostgreSQL, "COUNT(*) > 1 -- busy", "HAVING COUNT(*) > 1 -- busy\n;"},
        {sdMySQL, "COUNT(*) > 1 # busy", "HAVING COUNT(*) > 1 # busy\n;"},
        {sdPostgreSQL, "COUNT(*) > 1 # busy", "HAVING COUNT(*) > 1 # busy;"},  // "#" is an operator there
        {sdMySQL, "'it\\'s -- x' <> ''", "HAVING 'it\\'s -- x' <> '';"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tail);
        TQBModel m;
        TQBTable &t = AddNode(m, "T", "", {"a"});
        t.Fields[0].Aggregate = agCount;
        m.Options.having = c.Having;
        const QString sql = Gen(m, c.D);
        EXPECT_TRUE(sql.endsWith(QLatin1String(c.Tail))) << sql.toStdString();
        // Guards against a second terminator. For the row with 'x;' the count is 2, one inside the
        // string and one at the end.
        EXPECT_EQ(sql.count(';'), QString(c.Tail).count(';')) << sql.toStdString();
    }
}

// FIRST stands before DISTINCT, TOP after it, and InterBase's ROWS closes the statement.
TEST(SelectGeneration, HeadLimitAndDistinctInEachEnginesOrder)
{
    TQBModel m;
    AddNode(m, "T", "", {"a"});
    m.Options.distinct = true;
    m.Options.useTop = true;
    m.Options.topCount = 5;
    EXPECT_EQ(Gen(m, sdFirebird), "SELECT FIRST 5 DISTINCT\n  \"T\".\"a\"\nFROM \"T\";");
    EXPECT_EQ(Gen(m, sdSQLServer), "SELECT DISTINCT TOP 5\n  [T].[a]\nFROM [T];");
    EXPECT_EQ(Gen(m, sdInterBase), "SELECT DISTINCT\n  \"T\".\"a\"\nFROM \"T\"\nROWS 5;");
}

// A LIMIT at the end of a union would count the rows of the whole result, so the main block has to
// be closed off. MySQL and PostgreSQL take it in brackets; Firebird, InterBase, SQL Server, Oracle
// and SQLite get a derived table named qv_main. Firebird and SQL Server do without it when
// unsorted, because FIRST and TOP stand in the block's own head. The standard dialect writes no
// limit and is not wrapped.
TEST(SelectGeneration, RowLimitStaysWithTheMainBlockOfAUnion)
{
    // The limit counts the main block's rows; the order after the last block sorts the whole
    // result, and the main block takes it too so that its limit keeps the first rows.
    struct Case {
        TSQLDialect D;
        bool Sorted;
        const char *Main;  // up to the UNION keyword
        // The outer sort goes by position, 1 DESC, since the qualified name A.x does not reach
        // beyond its own block.
        const char *Tail;  // after the last block
    } cases[] = {
        {sdFirebird, true,
         "SELECT * FROM (\nSELECT FIRST 3 DISTINCT\n  \"A\".\"x\"\nFROM \"A\"\nORDER BY\n  \"A\".\"x\" DESC\n) qv_main",
         "\nORDER BY\n  1 DESC;"},
        {sdFirebird, false, "SELECT FIRST 3 DISTINCT\n  \"A\".\"x\"\nFROM \"A\"", ";"},
        {sdInterBase, true,
         "SELECT * FROM (\nSELECT DISTINCT\n  \"A\".\"x\"\nFROM \"A\"\nORDER BY\n  \"A\".\"x\" DESC\nROWS 3\n) qv_main",
         "\nORDER BY\n  1 DESC;"},
        {sdMySQL, true, "(SELECT DISTINCT\n  `A`.`x`\nFROM `A`\nORDER BY\n  `A`.`x` DESC\nLIMIT 3)", "\nORDER BY\n  1 DESC;"},
        {sdSQLServer, true,
         "SELECT * FROM (\nSELECT DISTINCT TOP 3\n  [A].[x]\nFROM [A]\nORDER BY\n  [A].[x] DESC\n) qv_main",
         "\nORDER BY\n  1 DESC;"},
        {sdSQLServer, false, "SELECT DISTINCT TOP 3\n  [A].[x]\nFROM [A]", ";"},
        {sdPostgreSQL, true, "(SELECT DISTINCT\n  \"A\".\"x\"\nFROM \"A\"\nORDER BY\n  \"A\".\"x\" DESC\nLIMIT 3)",
         "\nORDER BY\n  1 DESC;"},
        {sdOracle, true,
         "SELECT * FROM (\nSELECT DISTINCT\n  \"A\".\"x\"\nFROM \"A\"\nORDER BY\n  \"A\".\"x\" DESC\nFETCH FIRST 3 ROWS "
         "ONLY\n) qv_main",
         "\nORDER BY\n  1 DESC;"},
        {sdSQLite, false, "SELECT * FROM (\nSELECT DISTINCT\n  \"A\".\"x\"\nFROM \"A\"\nLIMIT 3\n) qv_main", ";"},
        {sdStandard, true, "SELECT DISTINCT\n  \"A\".\"x\"\nFROM \"A\"", "\nORDER BY\n  1 DESC;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(DialectInfo(c.D).EngineName) + (c.Sorted ? " sorted" : ""));
        TQBModel m;
        TQBTable &a = AddNode(m, "A", "", {"x"});
        TQBTable &b = AddNode(m, "B", "", {"y"});
        if (c.Sorted) {
            a.Fields[0].SortDirection = 2;
            a.Fields[0].SortOrder = 1;
        }
        AddJoin(m, a, -1, b, -1, 0, soUnion);
        m.Options.useTop = true;
        m.Options.topCount = 3;
        m.Options.distinct = true;
        const QString qb = QuoteSqlIdent("B", c.D), y = QuoteSqlIdent("y", c.D);
        EXPECT_EQ(Gen(m, c.D, true).toStdString(),
                  (QString(c.Main) + "\nUNION\nSELECT\n  " + qb + "." + y + "\nFROM " + qb + c.Tail).toStdString());
    }
    // An emulated grouping is the main block: its whole run of blocks takes the limit.
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "", {"g", "v"});
    t.Fields[0].GroupBy = true;
    t.Fields[1].Aggregate = agCount;
    TQBTable &u = AddNode(m, "U", "", {"g", "v"});
    AddJoin(m, t, -1, u, -1, 0, soUnionAll);
    // SQLite has no ROLLUP, so the main block is itself two blocks, one per g and one for the
    // total. LIMIT 2 stands after both and inside the wrapper: it counts their rows together and
    // none of U's.
    m.Options.gbMode = gbRollup;
    m.Options.useTop = true;
    m.Options.topCount = 2;
    EXPECT_EQ(Gen(m, sdSQLite).toStdString(),
              "SELECT * FROM (\nSELECT\n  \"T\".\"g\",\n  COUNT(\"T\".\"v\")\nFROM \"T\"\nGROUP BY\n  \"T\".\"g\"\nUNION ALL\n"
              "SELECT\n  NULL,\n  COUNT(\"T\".\"v\")\nFROM \"T\"\nLIMIT 2\n) qv_main\nUNION ALL\nSELECT\n  \"U\".\"g\",\n  "
              "\"U\".\"v\"\nFROM \"U\";");
}

// Read left to right, with A = {1}, B = {2} and C = {2}, the answer is {2}. An engine that runs
// INTERSECT first would give {1, 2}, hence the brackets for PostgreSQL. SQLite gives the operators
// equal rank and needs none.
TEST(SelectGeneration, SetOperationsRunLeftToRightInEveryEngine)
{
    TQBModel m;
    AddNode(m, "A", "", {"x"});
    TQBTable &a = *m.Nodes.front();
    TQBTable &b = AddNode(m, "B", "", {"y"});
    TQBTable &c = AddNode(m, "C", "", {"z"});
    AddJoin(m, a, -1, b, -1, 0, soUnion);
    AddJoin(m, a, -1, c, -1, 0, soIntersect);
    // INTERSECT binds tighter there: the union before it becomes one operand
    EXPECT_EQ(Gen(m, sdPostgreSQL), "(SELECT\n  \"A\".\"x\"\nFROM \"A\"\nUNION\nSELECT\n  \"B\".\"y\"\nFROM \"B\")\n"
                                    "INTERSECT\nSELECT\n  \"C\".\"z\"\nFROM \"C\";");
    EXPECT_EQ(Gen(m, sdSQLite), "SELECT\n  \"A\".\"x\"\nFROM \"A\"\nUNION\nSELECT\n  \"B\".\"y\"\nFROM \"B\"\n"
                                "INTERSECT\nSELECT\n  \"C\".\"z\"\nFROM \"C\";");
    EXPECT_EQ(Gen(m, sdFirebird), "-- ERROR: Firebird has no INTERSECT -- the statement is not written");
    m.Relations.back()->SetOperation = soExcept;
    EXPECT_TRUE(Gen(m, sdOracle).endsWith("FROM \"B\"\nMINUS\nSELECT\n  \"C\".\"z\"\nFROM \"C\";"));
    EXPECT_EQ(Gen(m, sdInterBase), "-- ERROR: InterBase has no EXCEPT -- the statement is not written");
}

// A rollup over the one column g has two sets, (g) and (). Written as blocks, the second has no
// GROUP BY and puts NULL where g stood, so both keep two columns. HAVING is repeated in each, as
// it filters that block's groups.
TEST(SelectGeneration, GroupingModesWhereTheEngineHasThem)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "", {"g", "v"});
    t.Fields[0].GroupBy = true;
    t.Fields[1].Aggregate = agCount;
    m.Options.gbMode = gbRollup;
    m.Options.having = "COUNT(*) > 0";
    // on no rows at all WITH ROLLUP gives no total row, and the SQL says so
    EXPECT_EQ(Gen(m, sdMySQL), "SELECT\n  `T`.`g`,\n  COUNT(`T`.`v`)\nFROM `T`\n"
                               "-- WARNING: WITH ROLLUP gives no total row where no row is grouped\nGROUP BY\n  `T`.`g` WITH ROLLUP\n"
                               "HAVING COUNT(*) > 0;");
    EXPECT_EQ(Gen(m, sdPostgreSQL), "SELECT\n  \"T\".\"g\",\n  COUNT(\"T\".\"v\")\nFROM \"T\"\nGROUP BY ROLLUP(\n  \"T\".\"g\"\n)\n"
                                    "HAVING COUNT(*) > 0;");
    // no ROLLUP in the engine: one block per grouping set, the rolled-up column NULL
    const QString emulated = "SELECT\n  \"T\".\"g\",\n  COUNT(\"T\".\"v\")\nFROM \"T\"\nGROUP BY\n  \"T\".\"g\"\n"
                             "HAVING COUNT(*) > 0\nUNION ALL\nSELECT\n  NULL,\n  COUNT(\"T\".\"v\")\nFROM \"T\"\n"
                             "HAVING COUNT(*) > 0";
    EXPECT_EQ(Gen(m, sdSQLite), emulated + ";");
    // Over a single column GROUPING SETS means the same two sets as ROLLUP, so the same text is
    // expected.
    m.Options.gbMode = gbGroupingSets;
    EXPECT_EQ(Gen(m, sdFirebird), emulated + ";");
    // WITH ROLLUP takes no ORDER BY in MariaDB, so the sorted rollup is written as blocks too
    m.Options.gbMode = gbRollup;
    // The sort comes after the last block and goes by position, 2 for the count, with LIMIT behind
    // it; both then act on the blocks together.
    t.Fields[1].SortDirection = 2;
    t.Fields[1].SortOrder = 1;
    m.Options.useTop = true;
    m.Options.topCount = 2;
    EXPECT_EQ(Gen(m, sdMySQL, true), "SELECT\n  `T`.`g`,\n  COUNT(`T`.`v`)\nFROM `T`\nGROUP BY\n  `T`.`g`\n"
                                     "HAVING COUNT(*) > 0\nUNION ALL\nSELECT\n  NULL,\n  COUNT(`T`.`v`)\nFROM `T`\n"
                                     "HAVING COUNT(*) > 0\nORDER BY\n  2 DESC\nLIMIT 2;");
}

// Two grouped columns give 2 x 2 = 4 sets: a with b, a, b and none. Four blocks are joined by
// three UNION ALLs, and each set is looked for by its GROUP BY or by the NULLs in its select list.
TEST(SelectGeneration, CubeAsBlocksListsEverySubsetOnce)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "", {"a", "b", "v"});
    t.Fields[0].GroupBy = t.Fields[1].GroupBy = true;
    t.Fields[2].Aggregate = agSum;
    m.Options.gbMode = gbCube;
    const QString sql = Gen(m, sdSQLite);
    EXPECT_EQ(sql.count("UNION ALL"), 3);
    EXPECT_EQ(sql.count("GROUP BY\n  \"T\".\"a\",\n  \"T\".\"b\"\n"), 1);
    EXPECT_EQ(sql.count("SELECT\n  \"T\".\"a\",\n  NULL,"), 1);
    EXPECT_EQ(sql.count("SELECT\n  NULL,\n  \"T\".\"b\","), 1);
    EXPECT_EQ(sql.count("SELECT\n  NULL,\n  NULL,"), 1);
}

// SQL Server puts the hint on the table, the others at the end of the statement in their own
// words: WITH LOCK for Firebird, LOCK IN SHARE MODE for a shared lock in MySQL.
TEST(SelectGeneration, LockHintsPerDialect)
{
    struct Case {
        TSQLDialect D;
        int Hint;
        const char *Expected;
        bool Noted;  // the hint is left out and the validator says why
    } cases[] = {
        {sdMySQL, lhForUpdate, "SELECT\n  `T`.`a`\nFROM `T`\nFOR UPDATE;", false},
        {sdMySQL, lhForShare, "SELECT\n  `T`.`a`\nFROM `T`\nLOCK IN SHARE MODE;", false},
        {sdMySQL, lhForUpdateSkipLocked, "SELECT\n  `T`.`a`\nFROM `T`\nFOR UPDATE SKIP LOCKED;", false},
        {sdFirebird, lhForUpdate, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nWITH LOCK;", false},
        {sdFirebird, lhForShare, "SELECT\n  \"T\".\"a\"\nFROM \"T\";", true},
        {sdSQLite, lhForUpdate, "SELECT\n  \"T\".\"a\"\nFROM \"T\";", true},
        {sdPostgreSQL, lhForShare, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nFOR SHARE;", false},
        {sdPostgreSQL, lhNoLockComment, "SELECT\n  \"T\".\"a\"\nFROM \"T\";", true},
        {sdOracle, lhForUpdateSkipLocked, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nFOR UPDATE SKIP LOCKED;", false},
        {sdOracle, lhForShare, "SELECT\n  \"T\".\"a\"\nFROM \"T\";", true},
        {sdSQLServer, lhNoLockComment, "SELECT\n  [T].[a]\nFROM [T] WITH (NOLOCK);", false},
        {sdSQLServer, lhForUpdate, "SELECT\n  [T].[a]\nFROM [T] WITH (UPDLOCK, ROWLOCK);", false},
        {sdInterBase, lhForUpdate, "SELECT\n  \"T\".\"a\"\nFROM \"T\"\nFOR UPDATE;", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Expected);
        TQBModel m;
        AddNode(m, "T", "", {"a"});
        m.Options.lockHint = c.Hint;
        EXPECT_EQ(Gen(m, c.D), c.Expected) << int(c.D) << " " << c.Hint;
        // A hint the engine cannot take is missing from the SQL without a comment there; the
        // report's Notes carry the reason.
        const QStringList notes = TQBSqlGenerator(m, c.D, false).Report().Notes;
        EXPECT_EQ(notes.size(), c.Noted ? 1 : 0) << int(c.D) << " " << c.Hint;
    }
}

// One hint, three answers: Firebird objects to the join as such, PostgreSQL to the nullable side
// of the LEFT JOIN, and MySQL takes it, after the LIMIT.
TEST(SelectGeneration, LockHintLeftOutWhereTheEngineRefusesTheShape)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "T", "t", {"a", "b"});
    TQBTable &u = AddNode(m, "U", "u", {"a"});
    Unselect(u);
    AddJoin(m, t, 0, u, 0, jtLeft);
    m.Options.lockHint = lhForUpdate;
    m.Options.useTop = true;
    m.Options.topCount = 2;
    EXPECT_EQ(TQBSqlGenerator(m, sdFirebird, false).Report().Notes,
              QStringList{"WARNING: lock hint FOR UPDATE left out -- Firebird cannot lock rows of a join (only of a "
                          "single table)"});
    EXPECT_EQ(TQBSqlGenerator(m, sdPostgreSQL, false).Report().Notes,
              QStringList{"WARNING: lock hint FOR UPDATE left out -- PostgreSQL cannot lock rows on the nullable side "
                          "of an outer join"});
    EXPECT_TRUE(Gen(m, sdMySQL).endsWith("\nLIMIT 2\nFOR UPDATE;"));
    m.Relations.clear();
    // Destroys U, so u must not be used from here on; t stays good because its node is held by
    // pointer. The relation is cleared first, as it still names U's Id.
    m.Nodes.pop_back();
    t.Fields[1].Aggregate = agMax;
    t.Fields[0].GroupBy = true;
    EXPECT_EQ(TQBSqlGenerator(m, sdPostgreSQL, false).Report().Notes,
              QStringList{"WARNING: lock hint FOR UPDATE left out -- PostgreSQL cannot lock rows of a grouped or "
                          "aggregated query"});
    // The grouped query gives up the hint alone; the row limit stays.
    EXPECT_TRUE(Gen(m, sdFirebird).startsWith("SELECT FIRST 2\n"));
    EXPECT_FALSE(Gen(m, sdFirebird).contains("WITH LOCK"));
    // PLAN belongs before ORDER BY, on the engines that have it
    t.Fields[1].Aggregate = agNone;
    t.Fields[0].SortDirection = 1;
    t.Fields[0].SortOrder = 1;
    m.Options.lockHint = lhPlan;
    m.Options.lockExtra = "(t NATURAL)";
    // GroupBy is still set on a, but with no aggregate left no GROUP BY is written.
    EXPECT_EQ(Gen(m, sdFirebird, true), "SELECT FIRST 2\n  \"t\".\"a\",\n  \"t\".\"b\"\nFROM \"T\" \"t\"\nPLAN (t NATURAL)\n"
                                        "ORDER BY\n  \"t\".\"a\" ASC;");
    EXPECT_FALSE(Gen(m, sdPostgreSQL, true).contains("PLAN"));
}

// LATERAL and APPLY matter for a subquery. On a plain table PostgreSQL and Firebird get a cross
// join, and InterBase's outer apply becomes a left join that holds for every row. Oracle and
// InterBase write ON 1 = 1 where PostgreSQL and MySQL have ON TRUE, and InterBase turns even a
// cross join into an INNER JOIN on that.
TEST(SelectGeneration, JoinKindsInEachEnginesForm)
{
    struct Case {
        TSQLDialect D;
        int Join;
        bool Subquery;
        const char *Line;  // the join line, up to the terminator
    } cases[] = {
        {sdPostgreSQL, jtCrossApply, true, "CROSS JOIN LATERAL (\n    SELECT 1\n  ) \"B\""},
        {sdPostgreSQL, jtOuterApply, true, "LEFT JOIN LATERAL (\n    SELECT 1\n  ) \"B\" ON TRUE"},
        {sdPostgreSQL, jtLateral, true, "JOIN LATERAL (\n    SELECT 1\n  ) \"B\" ON TRUE"},
        {sdPostgreSQL, jtLateral, false, "CROSS JOIN \"B\""},
        {sdSQLServer, jtCrossApply, false, "CROSS APPLY [B]"},
        {sdSQLServer, jtLateral, true, "CROSS APPLY (\n    SELECT 1\n  ) [B]"},
        {sdOracle, jtOuterApply, true, "OUTER APPLY (\n    SELECT 1\n  ) \"B\""},
        {sdOracle, jtLateral, true, "JOIN LATERAL (\n    SELECT 1\n  ) \"B\" ON 1 = 1"},
        {sdMySQL, jtOuterApply, true, "LEFT JOIN (\n    SELECT 1\n  ) `B` ON TRUE"},
        {sdFirebird, jtCrossApply, false, "CROSS JOIN \"B\""},
        {sdInterBase, jtOuterApply, false, "LEFT JOIN \"B\" ON 1 = 1"},
        {sdInterBase, jtCross, false, "INNER JOIN \"B\" ON 1 = 1"},
        {sdSQLite, jtFull, false, "FULL JOIN \"B\"\n  ON \"A\".\"x\" = \"B\".\"x\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line);
        TQBModel m;
        TQBTable &a = AddNode(m, "A", "", {"x"});
        TQBTable &b = AddNode(m, "B", "", {"x"});
        Unselect(b);
        if (c.Subquery) {
            b.Kind = nkSubquery;
            b.SubquerySQL = "SELECT 1";
        }
        // Fields 0 and 0 are given for each kind, but of these rows only the FULL JOIN writes them
        // into its ON.
        AddJoin(m, a, 0, b, 0, c.Join);
        const QString sql = Gen(m, c.D);
        EXPECT_TRUE(sql.endsWith("\n" + QString(c.Line) + ";")) << sql.toStdString();
    }
    TQBModel m;
    TQBTable &a = AddNode(m, "A", "", {"x"});
    TQBTable &b = AddNode(m, "B", "", {"x"});
    // Another kind of join would lose unmatched rows of one side, so the statement is refused and
    // not rewritten.
    AddJoin(m, a, 0, b, 0, jtFull);
    EXPECT_EQ(Gen(m, sdMySQL), "-- ERROR: MySQL and MariaDB have no FULL JOIN (table B) -- the statement is not written");
}
