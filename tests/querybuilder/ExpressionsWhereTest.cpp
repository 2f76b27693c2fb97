/*
 * Pins the SQL text that TQBSqlGenerator writes for single expressions and for the WHERE tree,
 * dialect by dialect, by comparing whole strings. Column and function cases hand a loose table and
 * field to the generator, while WHERE cases grow a small model through AddNode and AddWhere and
 * ask for one condition, the joined clause or the full statement. A value that does not fit its
 * column still yields a text at the level of the condition; it is the full statement that gives
 * way to an error comment.
 */
#include "QBTestModel.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/sql/QueryValidation.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qbtest;

namespace {

// The table goes straight to ColumnExpression and is not in the model, which stays empty. An empty
// alias makes the table name the qualifier.
QString Expr(TSQLDialect d, const TQBField &f, const QString &alias = "o")
{
    TQBModel m;
    TQBTable t;
    t.Name = "orders";
    t.Alias = alias;
    return TQBSqlGenerator(m, d, false).ColumnExpression(t, f);
}

TQBField Field(const char *name = "c")
{
    return TQBField(name, "INTEGER", false, false);
}

} // namespace

// A field may carry several settings at once, and one wins: a wrapper with text comes before a
// window function, that before an aggregate, and an aggregate before a scalar function. The losers
// are dropped, not nested, so UPPER under MAX gives plain MAX.
TEST(SelectListExpressions, CasesInPrecedenceOrder)
{
    TQBField sum = Field("Amount");
    sum.Aggregate = agSum;
    EXPECT_EQ(Expr(sdSQLServer, sum), "SUM([o].[Amount])");
    sum.Aggregate = agCountDistinct;
    EXPECT_EQ(Expr(sdMySQL, sum), "COUNT(DISTINCT `o`.`Amount`)");
    EXPECT_EQ(Expr(sdPostgreSQL, Field("Amount"), ""), "\"orders\".\"Amount\"");

    TQBField w = Field();
    w.Wrapper = ewNullIf;
    w.WrapperText = "a, 0";
    w.Aggregate = agSum;
    w.WindowFunction = wfRank;
    EXPECT_EQ(Expr(sdFirebird, w), "NULLIF(a, 0)");
    // A wrapper kind without text counts as no wrapper, so the next in rank, the window function,
    // takes over.
    w.WrapperText.clear();
    EXPECT_EQ(Expr(sdFirebird, w), "RANK() OVER ()");

    TQBField lead = Field("d");
    lead.WindowFunction = wfLead;
    lead.WindowOrder = "d DESC";
    // The blank and line break at the end of the frame are trimmed. The 1 in the expected call is
    // the field's default LeadLagOffset.
    lead.WindowFrame = "ROWS UNBOUNDED PRECEDING \n";
    EXPECT_EQ(Expr(sdPostgreSQL, lead), "LEAD(\"o\".\"d\", 1) OVER (ORDER BY d DESC ROWS UNBOUNDED PRECEDING)");
    // A number without a window form leaves the bare column; the order and frame still set on the
    // field are not written.
    lead.WindowFunction = 14;
    EXPECT_EQ(Expr(sdPostgreSQL, lead), "\"o\".\"d\"");

    TQBField cs = Field();
    cs.CaseEnabled = true;
    cs.CaseBase = "status";
    cs.CaseBranches.push_back({"1", "'Active'"});
    EXPECT_EQ(Expr(sdSQLite, cs), "CASE status\n    WHEN 1 THEN 'Active'\n  END");

    TQBField sf = Field();
    sf.ScalarFunction = 4;
    EXPECT_EQ(Expr(sdSQLite, sf), "UPPER(\"o\".\"c\")");
    sf.Aggregate = agMax;
    EXPECT_EQ(Expr(sdSQLite, sf), "MAX(\"o\".\"c\")");

    TQBField agg = Field();
    agg.Aggregate = agStringAgg;
    EXPECT_EQ(Expr(sdOracle, agg), "LISTAGG(\"o\".\"c\", ', ') WITHIN GROUP (ORDER BY \"o\".\"c\")");
    EXPECT_EQ(Expr(sdFirebird, agg), "LIST(\"o\".\"c\", ', ')");
}

// Calls ScalarFunctionSQL directly, past the precedence of ColumnExpression. Number 0 gives an
// empty text, while 35 and -1 give the bare column.
TEST(ScalarFunctions, FormsPerDialect)
{
    // For function 6, " 3 , 10 " becomes start 3 and length 10, "a,b,c" is cut at the first comma
    // only, so the length is b,c, and "5" without a comma falls back on 1 and 50.
    struct Case {
        int Id;
        TSQLDialect D;
        // Empty asks for the function's default: width 10 for 12, length 50 for 15, month for 21,
        // one day for 22. Units are read without regard to case, outer blanks or a plural s, so "
        // Weeks" reaches Oracle as 'IW'.
        const char *Arg;
        // Some forms carry a guard. SQLite's SUBSTR gets -(3), with brackets so that the minus
        // covers a whole argument. InterBase adds 6 hours as 6 / 24 of a day and casts the 6
        // first, to keep the division from being one of integers. Firebird's year shift moves the
        // date back when its day comes out later than the source day: 31 for a source day of 28
        // adds 28 - 31 = -3 days.
        const char *Expected;
    } cases[] = {
        {0, sdFirebird, "x", ""},
        {35, sdMySQL, "", "`o`.`c`"},
        {-1, sdOracle, "", "\"o\".\"c\""},
        {6, sdFirebird, "5", "SUBSTRING(\"o\".\"c\" FROM 1 FOR 50)"},
        {6, sdMySQL, " 3 , 10 ", "SUBSTRING(`o`.`c`, 3, 10)"},
        {6, sdStandard, "a,b,c", "SUBSTRING(\"o\".\"c\" FROM a FOR b,c)"},
        {6, sdOracle, "2,3", "SUBSTR(\"o\".\"c\", 2, 3)"},
        {7, sdSQLServer, "", "LEN([o].[c])"},
        {7, sdSQLite, "", "LENGTH(\"o\".\"c\")"},
        {2, sdFirebird, "", "TRIM(LEADING FROM \"o\".\"c\")"},
        {9, sdSQLite, "", "(\"o\".\"c\" || '')"},
        {10, sdMySQL, "   ", "LEFT(`o`.`c`,    )"},
        {11, sdSQLite, "3", "SUBSTR(\"o\".\"c\", -(3))"},
        {12, sdSQLServer, "", "RIGHT(REPLICATE(' ', 10) + CAST([o].[c] AS NVARCHAR(4000)), 10)"},
        {12, sdFirebird, "", "LPAD(\"o\".\"c\", 10, ' ')"},
        {14, sdMySQL, "", "CAST(`o`.`c` AS SIGNED)"},
        {15, sdPostgreSQL, "", "CAST(\"o\".\"c\" AS VARCHAR(50))"},
        {15, sdSQLServer, "", "CONVERT(VARCHAR(50), [o].[c])"},
        {20, sdSQLServer, "", "([o].[c] % 10)"},
        {21, sdPostgreSQL, "it's", "DATE_TRUNC('it''s', \"o\".\"c\")"},
        {21, sdOracle, "", "TRUNC(\"o\".\"c\", 'month')"},
        {21, sdOracle, "day", "TRUNC(\"o\".\"c\")"},
        {21, sdOracle, " Weeks", "TRUNC(\"o\".\"c\", 'IW')"},
        {21, sdFirebird, "", "CAST(CAST(\"o\".\"c\" AS DATE) - EXTRACT(DAY FROM \"o\".\"c\") + 1 AS TIMESTAMP)"},
        {21, sdInterBase, "YEAR", "CAST(CAST(\"o\".\"c\" AS DATE) - EXTRACT(YEARDAY FROM \"o\".\"c\") AS TIMESTAMP)"},
        {21, sdMySQL, "day", "DATE_FORMAT(`o`.`c`, '%Y-%m-%d')"},
        {21, sdSQLite, "hour", "STRFTIME('%Y-%m-%d %H:00:00', \"o\".\"c\")"},
        {21, sdSQLServer, "week", "DATETRUNC(week, [o].[c])"},
        {22, sdFirebird, "", "DATEADD(1 DAY TO \"o\".\"c\")"},
        {22, sdSQLServer, "2 MONTH", "DATEADD(MONTH, 2, [o].[c])"},
        {22, sdOracle, "", "(\"o\".\"c\" + INTERVAL '1' DAY)"},
        {22, sdSQLite, "-3 day", "DATETIME(\"o\".\"c\", '-3 day')"},
        {22, sdSQLite, "2 weeks", "DATETIME(\"o\".\"c\", ((2) * 7) || ' days')"},
        {22, sdInterBase, "", "(\"o\".\"c\" + 1)"},
        {22, sdInterBase, "6 hours", "(\"o\".\"c\" + CAST(6 AS DOUBLE PRECISION) / 24)"},
        {22, sdMySQL, "2 months", "DATE_ADD(`o`.`c`, INTERVAL 2 MONTH)"},
        {22, sdFirebird, "-1 Years",
         "CASE WHEN EXTRACT(DAY FROM DATEADD(-1 YEAR TO \"o\".\"c\")) > EXTRACT(DAY FROM \"o\".\"c\") "
         "THEN DATEADD(EXTRACT(DAY FROM \"o\".\"c\") - EXTRACT(DAY FROM DATEADD(-1 YEAR TO \"o\".\"c\")) DAY TO DATEADD(-1 YEAR TO \"o\".\"c\")) ELSE DATEADD(-1 YEAR TO \"o\".\"c\") END"},
        {22, sdOracle, "1 week", "(\"o\".\"c\" + 7 * (1))"},
        {23, sdSQLServer, "", "DATEDIFF(DAY, [o].[c], CAST(GETDATE() AS DATE))"},
        {24, sdInterBase, "", "EXTRACT(YEAR FROM \"o\".\"c\")"},
        {25, sdInterBase, "", "EXTRACT(MONTH FROM \"o\".\"c\")"},
        {26, sdPostgreSQL, "", "EXTRACT(DAY FROM \"o\".\"c\")"},
        {26, sdMySQL, "", "DAY(`o`.`c`)"},
        {27, sdInterBase, "", "CURRENT_TIMESTAMP"},
        {28, sdSQLServer, "", "CAST(GETDATE() AS DATE)"},
        {30, sdPostgreSQL, "", "JSON_BUILD_OBJECT('name', \"o\".\"c\")"},
        {30, sdMySQL, "'k', 1", "JSON_OBJECT('k', 1)"},
        {30, sdSQLServer, "", "JSON_OBJECT('name': [o].[c])"},
        {31, sdSQLServer, "", "(SELECT [o].[c] FOR JSON PATH)"},
        {34, sdSQLServer, "", "JSON_ARRAYAGG([o].[c])"},
        {32, sdPostgreSQL, "", "\"o\".\"c\" #>> '{key}'"},
        {32, sdPostgreSQL, " name ", "\"o\".\"c\" ->> 'name'"},
        {33, sdMySQL, "", "JSON_EXTRACT(`o`.`c`, '$.items')"},
        {32, sdSQLServer, "$.a'b", "JSON_VALUE([o].[c], '$.a''b')"},
        {38, sdMySQL, "'|'", "GROUP_CONCAT(`o`.`c` SEPARATOR '|')"},
        {38, sdPostgreSQL, "", "STRING_AGG(CAST(\"o\".\"c\" AS TEXT), ', ')"},
        {38, sdSQLite, "", "GROUP_CONCAT(\"o\".\"c\", ', ')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Id << " / " << int(c.D));
        TQBModel m;
        TQBTable t;
        t.Name = "orders";
        t.Alias = "o";
        TQBField f = Field();
        f.ScalarFunction = c.Id;
        f.ScalarArg = c.Arg;
        EXPECT_EQ(TQBSqlGenerator(m, c.D, false).ScalarFunctionSQL(t, f), c.Expected);
    }
}

// The clause comes back without the WHERE keyword. Top-level nodes are joined with AND on lines of
// their own, a group puts its children in brackets under its own Logic, and disabled nodes leave
// no trace.
TEST(WhereClause, GroupsAndWorkedExample)
{
    TQBModel m;
    TQBTable &c = AddNode(m, "customers", "c", {"name", "city", "age"});
    // Parent -1 means the top level. The apostrophe is doubled, so O'Brien% does not end the
    // string early.
    AddWhere(m, -1, false, c.Id, "name", woLike, wvLiteral, "O'Brien%");
    TWhereNode &g = AddWhere(m, -1, true);
    g.Logic = wlOr;
    AddWhere(m, g.Id, false, c.Id, "city", woEqual, wvParameter, "city");
    AddWhere(m, g.Id, false, c.Id, "age", woBetween, wvLiteral, "18", "30");
    TWhereNode &off = AddWhere(m, g.Id, false, c.Id, "age", woEqual, wvLiteral, "1");
    off.Enabled = false;
    TWhereNode &empty = AddWhere(m, -1, true);
    // A group whose only child is disabled vanishes with its brackets; an empty pair after AND
    // would not parse.
    AddWhere(m, empty.Id, false, c.Id, "x", woEqual, wvLiteral, "2").Enabled = false;
    EXPECT_EQ(TQBSqlGenerator(m, sdSQLServer, false).BuildWhereClause(),
              "[c].[name] LIKE 'O''Brien%'\n  AND ([c].[city] = @city OR [c].[age] BETWEEN 18 AND 30)");
}

// Each row is one condition on column f of table t. A blank literal turns = and <> into IS NULL
// and IS NOT NULL, while < keeps its operator and gets NULL.
TEST(WhereClause, ConditionForms)
{
    struct Case {
        TSQLDialect D;
        // Operator 17 comes out as an equals sign. IN lists are cut at commas outside quotes and
        // each item is quoted anew: a,'b,c',it's becomes three items, the second keeping its comma
        // and the third getting a doubled apostrophe.
        int Op, Vt;
        const char *V1;
        // For Firebird a regular expression is turned into SIMILAR TO: an open end gets a %, a dot
        // becomes _, \d a character class, and a literal % is escaped. A|C needs brackets, or each
        // outer % would belong to one alternative. The other way round, SIMILAR TO on a REGEXP
        // engine is wrapped in ^( )$, with % as .* and a literal dot escaped; MySQL needs that
        // backslash doubled, because its string literal takes one away.
        const char *Expected;
    } cases[] = {
        {sdFirebird, woEqual, wvLiteral, "  ", "\"t\".\"f\" IS NULL"},
        {sdFirebird, woNotEqual, wvLiteral, "", "\"t\".\"f\" IS NOT NULL"},
        {sdFirebird, woLess, wvLiteral, "", "\"t\".\"f\" < NULL"},
        {sdFirebird, woEqual, wvLiteral, "null", "\"t\".\"f\" = null"},
        {sdFirebird, woEqual, wvLiteral, "Rome", "\"t\".\"f\" = 'Rome'"},
        {sdFirebird, woEqual, wvLiteral, "-12.5", "\"t\".\"f\" = -12.5"},
        {sdFirebird, woEqual, wvLiteral, "12abc", "\"t\".\"f\" = '12abc'"},
        {sdFirebird, woIn, wvLiteral, "1, 2,3", "\"t\".\"f\" IN (1, 2, 3)"},
        {sdFirebird, woNotIn, wvLiteral, "a,'b,c',it's", "\"t\".\"f\" NOT IN ('a', 'b,c', 'it''s')"},
        {sdFirebird, woIn, wvSubquery, "SELECT 1", "\"t\".\"f\" IN (SELECT 1)"},
        {sdFirebird, woEqual, wvParameter, ":p", "\"t\".\"f\" = :p"},
        {sdSQLServer, woEqual, wvParameter, "@p", "[t].[f] = @p"},
        {sdFirebird, woExists, wvLiteral, "SELECT 1", "EXISTS (SELECT 1)"},
        {sdPostgreSQL, woRegexp, wvLiteral, "^A", "\"t\".\"f\" ~ '^A'"},
        {sdSQLServer, woRegexp, wvLiteral, "^A", "[t].[f] LIKE '^A'  /* no native REGEXP in SQL Server */"},
        {sdMySQL, woSimilarTo, wvLiteral, "^A", "`t`.`f` REGEXP '^(^A)$'"},
        {sdOracle, woRegexp, wvLiteral, "^A", "REGEXP_LIKE(\"t\".\"f\", '^A')"},
        {sdFirebird, woRegexp, wvLiteral, "A%", "\"t\".\"f\" SIMILAR TO '%A\\%%' ESCAPE '\\'"},
        {sdFirebird, 17, wvLiteral, "5", "\"t\".\"f\" = 5"},
        // a regular expression matches anywhere; SIMILAR TO must match the whole value
        {sdFirebird, woRegexp, wvLiteral, "^A", "\"t\".\"f\" SIMILAR TO 'A%'"},
        {sdFirebird, woRegexp, wvLiteral, "o", "\"t\".\"f\" SIMILAR TO '%o%'"},
        {sdFirebird, woRegexp, wvLiteral, "A|C", "\"t\".\"f\" SIMILAR TO '%(A|C)%'"},
        {sdFirebird, woRegexp, wvLiteral, "^\\d+$", "\"t\".\"f\" SIMILAR TO '[[:DIGIT:]]+'"},
        {sdFirebird, woRegexp, wvLiteral, "'a.c$'", "\"t\".\"f\" SIMILAR TO '%a_c'"},
        {sdFirebird, woRegexp, wvParameter, "p", "\"t\".\"f\" SIMILAR TO :p"},
        // a parameter name is made plain: the driver binds ":first" of ":first name" otherwise
        {sdPostgreSQL, woEqual, wvParameter, "first name", "\"t\".\"f\" = :first_name"},
        {sdSQLServer, woEqual, wvParameter, ":a-b", "[t].[f] = @a_b"},
        {sdFirebird, woEqual, wvParameter, "1st", "\"t\".\"f\" = :p_1st"},
        {sdMySQL, woSimilarTo, wvLiteral, "(A|B)%", "`t`.`f` REGEXP '^((A|B).*)$'"},
        {sdMySQL, woSimilarTo, wvLiteral, "a.b", "`t`.`f` REGEXP '^(a\\\\.b)$'"},
        {sdSQLite, woSimilarTo, wvLiteral, "B_b", "\"t\".\"f\" REGEXP '^(B.b)$'"},
        {sdOracle, woSimilarTo, wvLiteral, "a.b%", "REGEXP_LIKE(\"t\".\"f\", '^(a\\.b.*)$')"},
        {sdPostgreSQL, woSimilarTo, wvLiteral, "(A|B)%", "\"t\".\"f\" SIMILAR TO '(A|B)%'"},
        {sdPostgreSQL, woLike, wvLiteral, "5%", "\"t\".\"f\" LIKE '5%'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.V1);
        TQBModel m;
        // AddNode types f as INTEGER, yet 'Rome' is still written, in quotes: BuildWhereCondition
        // does not refuse a misfit value.
        TQBTable &t = AddNode(m, "t", "", {"f"});
        TWhereNode &w = AddWhere(m, -1, false, t.Id, "f", c.Op, c.Vt, c.V1);
        EXPECT_EQ(TQBSqlGenerator(m, c.D, false).BuildWhereCondition(&w), c.Expected);
    }
    TQBModel m;
    // No node has Id 99, so the qualifier becomes a question mark and the condition is still
    // written.
    TWhereNode &w = AddWhere(m, -1, false, 99, "ID", woEqual, wvLiteral, "5");
    EXPECT_EQ(TQBSqlGenerator(m, sdSQLServer, false).BuildWhereCondition(&w), "?.[ID] = 5");
}

TEST(WhereClause, ParametersOfTheTreeGetNamesOfTheirOwn)
{
    // "a-b" and "a_b" both read as a_b: the second is numbered on; a name given twice is one parameter.
    TQBModel m;
    TQBTable &t = AddNode(m, "t", "", {"f", "g"});
    AddWhere(m, -1, false, t.Id, "f", woEqual, wvParameter, "a-b");
    // The leading colon is not part of the name. The plain form a_b is already taken by another
    // typed name, and sharing it would bind one value to both conditions.
    AddWhere(m, -1, false, t.Id, "g", woEqual, wvParameter, ":a_b");
    AddWhere(m, -1, false, t.Id, "g", woNotEqual, wvParameter, "a-b");
    EXPECT_EQ(TQBSqlGenerator(m, sdPostgreSQL, false).BuildWhereClause(),
              "\"t\".\"f\" = :a_b\n  AND \"t\".\"g\" = :a_b_2\n  AND \"t\".\"g\" <> :a_b");
}

// A group that is its own parent hangs from nothing at the top level, so it is left out of the
// clause and the call still ends; the group beside it is written as usual.
TEST(WhereClause, SelfContainingGroupDoesNotRecurseForever)
{
    TQBModel m;
    TWhereNode &g = AddWhere(m, -1, true);
    TWhereNode &loop = AddWhere(m, -1, true);
    loop.ParentId = loop.Id;
    AddWhere(m, g.Id, false, -1, "a", woIsNull);
    EXPECT_EQ(TQBSqlGenerator(m, sdFirebird, false).BuildWhereClause(), "(?.\"a\" IS NULL)");
}

// The column type decides the form: 00123 keeps its quotes for VARCHAR and stands bare for
// INTEGER. A value that does not fit is quoted as typed and counted as a problem, as with 1,5 for
// NUMERIC or 30 February for DATE.
TEST(WhereClause, LiteralsTakeTheFormOfTheirColumnsType)
{
    struct Case {
        TSQLDialect D;
        const char *Type;
        int Op;
        const char *V1;
        // Times are filled up to seconds: 2024-03-01T08:30 becomes 2024-03-01 08:30:00. A time on
        // PostgreSQL's DATE column is not cut off but reported. current_date goes out bare, since
        // quotes would make it a text.
        const char *Expected;
        // Whether WhereValueProblems stays empty. List items are judged one by one, so "1, 2x"
        // fails for its second item, while LIKE takes a pattern and lets 1% pass on an INT.
        bool Valid;
    } cases[] = {
        {sdSQLite, "VARCHAR(10)", woEqual, "00123", "\"t\".\"f\" = '00123'", true},
        {sdSQLite, "INTEGER", woEqual, "00123", "\"t\".\"f\" = 00123", true},
        {sdPostgreSQL, "DOUBLE PRECISION", woGreater, "-2.5e3", "\"t\".\"f\" > -2.5e3", true},
        {sdPostgreSQL, "NUMERIC(10,2)", woEqual, "1,5", "\"t\".\"f\" = '1,5'", false},
        {sdPostgreSQL, "text", woEqual, "true", "\"t\".\"f\" = 'true'", true},
        {sdPostgreSQL, "BOOLEAN", woEqual, "true", "\"t\".\"f\" = TRUE", true},
        // 1 and 0 are true and false; engines with a boolean type compare with their words only
        {sdPostgreSQL, "BOOLEAN", woEqual, "1", "\"t\".\"f\" = TRUE", true},
        {sdFirebird, "BOOLEAN", woIn, "0, 1", "\"t\".\"f\" IN (FALSE, TRUE)", true},
        {sdSQLite, "BOOLEAN", woEqual, "false", "\"t\".\"f\" = 0", true},
        {sdMySQL, "TINYINT(1) BOOLEAN", woNotEqual, "TRUE", "`t`.`f` <> 1", true},
        {sdPostgreSQL, "BOOLEAN", woEqual, "yes", "\"t\".\"f\" = 'yes'", false},
        {sdFirebird, "DATE", woGreater, "1980-05-17", "\"t\".\"f\" > '1980-05-17'", true},
        {sdFirebird, "DATE", woGreater, "17/05/1980", "\"t\".\"f\" > '17/05/1980'", false},
        {sdFirebird, "DATE", woEqual, "1980-02-30", "\"t\".\"f\" = '1980-02-30'", false},
        {sdFirebird, "TIMESTAMP", woLess, "2024-02-14 10:35", "\"t\".\"f\" < '2024-02-14 10:35:00'", true},
        // SQLite compares the text: dates and time stamps take the one form they are stored in
        {sdSQLite, "TIMESTAMP", woEqual, "2024-01-01", "\"t\".\"f\" = '2024-01-01 00:00:00'", true},
        {sdSQLite, "DATETIME", woGreater, "2024-03-01T08:30", "\"t\".\"f\" > '2024-03-01 08:30:00'", true},
        {sdSQLite, "DATE", woIn, "2024-1-5, '2024-01-6'", "\"t\".\"f\" IN ('2024-01-05', '2024-01-06')", true},
        {sdSQLite, "TIMESTAMP", woLess, "2024-02-14 7:05:09.25", "\"t\".\"f\" < '2024-02-14 07:05:09.25'", true},
        {sdSQLite, "TIME", woEqual, "8:30", "\"t\".\"f\" = '08:30:00'", true},
        {sdFirebird, "TIMESTAMP", woEqual, "2024-03-01T08:30", "\"t\".\"f\" = '2024-03-01 08:30:00'", true},
        {sdPostgreSQL, "DATE", woEqual, "2024-03-01 08:30", "\"t\".\"f\" = '2024-03-01 08:30'", false},
        {sdFirebird, "TIME", woLess, "25:00", "\"t\".\"f\" < '25:00'", false},
        {sdFirebird, "DATE", woEqual, "current_date", "\"t\".\"f\" = current_date", true},
        // Oracle reads a bare string as a date only in the session's own format
        {sdOracle, "DATE", woGreater, "1980-05-17", "\"t\".\"f\" > DATE '1980-05-17'", true},
        {sdOracle, "TIMESTAMP(6)", woLess, "2024-02-14T10:35", "\"t\".\"f\" < TIMESTAMP '2024-02-14 10:35:00'", true},
        {sdMySQL, "VARCHAR(40)", woEqual, "C:\\temp", "`t`.`f` = 'C:\\\\temp'", true},
        {sdMySQL, "VARCHAR(40)", woIn, "00123, 'x,y'", "`t`.`f` IN ('00123', 'x,y')", true},
        {sdMySQL, "INT", woIn, "1, 2x", "`t`.`f` IN (1, '2x')", false},
        {sdMySQL, "INT", woBetween, "1", "`t`.`f` BETWEEN 1 AND 'z'", false},
        {sdMySQL, "INT", woLike, "1%", "`t`.`f` LIKE '1%'", true},
        {sdMySQL, "", woEqual, "00123", "`t`.`f` = 00123", true},  // type unknown: as it looks
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Type << " " << c.V1);
        TQBModel m;
        TQBTable &t = AddNode(m, "t", "", {"f"});
        t.Fields[0].Type = c.Type;
        // The second value z is there for the BETWEEN row, which it makes invalid; the other rows
        // do not show it.
        TWhereNode &w = AddWhere(m, -1, false, t.Id, "f", c.Op, wvLiteral, c.V1, "z");
        const TQBSqlGenerator g(m, c.D, false);
        EXPECT_EQ(g.BuildWhereCondition(&w), c.Expected);
        EXPECT_EQ(g.WhereValueProblems().isEmpty(), c.Valid);
    }
}

// GenerateSQL returns nothing but the error as an SQL comment, and ValidateModel gives the same
// words without the dashes. The message names the table, not its alias c, and shows the value
// trimmed.
TEST(WhereClause, InvalidValueIsReportedAndNotSent)
{
    TQBModel m;
    TQBTable &t = AddNode(m, "qb_customers", "c", {"id", "score"});
    t.Fields[1].Type = "NUMERIC(10,2)";
    TWhereNode &g = AddWhere(m, -1, true);
    AddWhere(m, g.Id, false, t.Id, "score", woGreater, wvLiteral, " 12abc ");
    const QString message =
        "ERROR: value '12abc' for qb_customers.score (NUMERIC(10,2)) is not a number -- the statement is not written";
    EXPECT_EQ(TQBSqlGenerator(m, sdPostgreSQL, false).GenerateSQL(), "-- " + message);
    const TQBValidationResult r = ValidateModel(m, sdPostgreSQL);
    // ASSERT stops the test on a wrong count, since the next lines index the first message.
    ASSERT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(r.Messages[0].Level, 1);
    EXPECT_EQ(r.Messages[0].Text, message);
    // a disabled condition is not sent, so it holds nothing up
    g.Enabled = false;
    // Only the group is switched off; the condition in it is still enabled and is passed over with
    // its parent.
    EXPECT_TRUE(TQBSqlGenerator(m, sdPostgreSQL, false).GenerateSQL().startsWith("SELECT"));
}

// Splitting has to respect brackets: the comma in CONCAT('a', 'b') is not a separator, so the text
// has three arguments, which fill WHEN, THEN and ELSE in that order.
TEST(SelectListExpressions, IifWhereTheEngineHasItElseCase)
{
    TQBField f = Field();
    f.Wrapper = ewIIf;
    f.WrapperText = "o.qty > 0, CONCAT('a', 'b'), 'none'";
    const char *cased = "CASE WHEN o.qty > 0 THEN CONCAT('a', 'b') ELSE 'none' END";
    EXPECT_EQ(Expr(sdPostgreSQL, f), cased);
    EXPECT_EQ(Expr(sdMySQL, f), cased);
    EXPECT_EQ(Expr(sdOracle, f), cased);
    EXPECT_EQ(Expr(sdSQLServer, f), "IIF(o.qty > 0, CONCAT('a', 'b'), 'none')");
    EXPECT_EQ(Expr(sdFirebird, f), "IIF(o.qty > 0, CONCAT('a', 'b'), 'none')");
    EXPECT_EQ(Expr(sdSQLite, f), "IIF(o.qty > 0, CONCAT('a', 'b'), 'none')");
    f.WrapperText = "a, b";  // not the three arguments of IIF: left for the engine to report
    EXPECT_EQ(Expr(sdPostgreSQL, f), "IIF(a, b)");
}

// Whether a unit can be written depends on the engine: InterBase cannot cut to the hour, Firebird
// can. For PostgreSQL, decade and fortnight raise no problem.
TEST(ScalarFunctions, UnitsWithoutAFormAreReported)
{
    struct Case {
        int Id;
        TSQLDialect D;
        const char *Arg;
        bool Reported;
    } cases[] = {
        {21, sdFirebird, "decade", true}, {21, sdPostgreSQL, "decade", false}, {21, sdInterBase, "hour", true},
        {21, sdFirebird, "hour", false},  {22, sdInterBase, "1 MONTH", true},  {22, sdInterBase, "2 days", false},
        {22, sdMySQL, "1 fortnight", true}, {22, sdMySQL, "3 weeks", false},   {22, sdPostgreSQL, "1 fortnight", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Id << " " << c.Arg << " " << int(c.D));
        TQBModel m;
        TQBTable &t = AddNode(m, "t", "", {"d"});
        t.Fields[0].ScalarFunction = c.Id;
        t.Fields[0].ScalarArg = c.Arg;
        // The functions are read from the model's fields, so here the field has to sit in a node
        // of the model.
        const QStringList p = TQBSqlGenerator(m, c.D, false).ScalarArgumentProblems();
        EXPECT_EQ(p.size(), c.Reported ? 1 : 0);
    }
    TQBModel m;
    TQBTable &t = AddNode(m, "t", "", {"d"});
    t.Fields[0].ScalarFunction = 21;
    t.Fields[0].ScalarArg = "decade";
    // One function that cannot be written replaces the whole statement, not just its column.
    EXPECT_EQ(TQBSqlGenerator(m, sdSQLite, false).GenerateSQL(),
              "-- ERROR: DATE_TRUNC by 'decade' on t.d cannot be written for SQLite -- the statement is not written");
}
