#include "QBTestModel.h"
#include "i18n/Langmanager.h"
#include "querybuilder/OstrivelSql.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qbtest;

namespace {

QString Gen(const TQBModel &m, TSQLDialect d, bool orderBy = false)
{
    return TQBSqlGenerator(m, d, orderBy).GenerateSQL();
}

} // namespace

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

TEST(SelectGeneration, CompositeKeyJoinsWithAndInOneOnClause)
{
    TQBModel m;
    TQBTable &a = AddNode(m, "lines", "l", {"order_id", "line_no", "qty"});
    TQBTable &b = AddNode(m, "ship", "s", {"order_id", "line_no"});
    Unselect(b);
    AddJoin(m, a, 0, b, 0);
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
    EXPECT_EQ(Gen(m, sdSQLite), "SELECT\n  \"A\".\"id\"\nFROM \"A\"\nLEFT JOIN \"B\"\n  ON \"A\".\"id\" = \"B\".\"id\"\n"
                                "JOIN LATERAL \"C\" ON TRUE;");
}

TEST(SelectGeneration, UnreachableNodeLeavesSelectListAndTerminatorStaysOutOfComment)
{
    TQBModel m;
    AddNode(m, "A", "", {"x"});
    AddNode(m, "B", "b", {"y"});
    EXPECT_EQ(Gen(m, sdFirebird), "SELECT\n  \"A\".\"x\"\nFROM \"A\";\n"
                                  "-- WARNING: table \"B\" (b) has no JOIN path -- excluded from query");
    m.Options.lockHint = lhNoLockComment;
    EXPECT_EQ(Gen(m, sdFirebird), "SELECT\n  \"A\".\"x\"\nFROM \"A\";\n"
                                  "-- WARNING: table \"B\" (b) has no JOIN path -- excluded from query\n"
                                  "-- NOTE: use WITH (NOLOCK) in FROM clause for SQL Server");
}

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
    for (const Case &c : cases)
        EXPECT_TRUE(Gen(m, c.D).startsWith(QLatin1String(c.Head))) << c.D << Gen(m, c.D).toStdString();
}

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
        TQBModel m;
        AddNode(m, "T", "", {"a"});
        m.Options.useTop = c.Top;
        m.Options.topCount = 5;
        m.Options.useOffset = c.Offset;
        m.Options.offsetRows = 10;
        EXPECT_EQ(Gen(m, c.D), c.Expected) << int(c.D);
    }
}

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
    m.Options.distinct = true;
    EXPECT_EQ(Gen(m, sdPostgreSQL, true),
              "SELECT\n  \"T\".\"g\",\n  \"T\".\"h\",\n  COUNT(\"T\".\"v\") AS \"cnt\"\nFROM \"T\"\n"
              "GROUP BY GROUPING SETS (\n  (\"T\".\"g\",\n  \"T\".\"h\"), ()\n)\nHAVING COUNT(*) > 1\n"
              "ORDER BY\n  \"T\".\"g\" ASC,\n  \"cnt\" DESC;");
}

TEST(SelectGeneration, IdentifierQuoting)
{
    struct Case {
        TSQLDialect D;
        const char *In, *Out;
    } cases[] = {
        {sdSQLServer, "", "[]"},        {sdSQLServer, "a]b", "[a]]b]"}, {sdMySQL, "a.b", "`a.b`"},
        {sdMySQL, "x`y", "`x``y`"},     {sdOracle, "\"q\"", "\"\"\"q\"\"\""}, {sdFirebird, "my col", "\"my col\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuoteIdentifier(c.D, c.In), c.Out) << c.In;
}
