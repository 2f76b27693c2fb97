// Explain plans as text and data: the statements per dialect, the reading of
// each engine's answer into plan rows, the plan text, the full-scan count and
// the verdict of a comparison.
#include "TestSupport.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/explain/ExplainPlan.h"

#include <QFile>
#include <gtest/gtest.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// These overloads stand in the global namespace, where Qt declares its string types, because gtest
// finds PrintTo by argument-dependent lookup. The list {a, b} prints as [a], [b], while an empty
// list and a list holding one empty string both print as [].
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']'; }

using namespace qv;

namespace {

// Flattens the steps of a statement into one text for a golden file, so a change in their order,
// read mode, Always flag or SQL shows as a difference. Binds is not part of the text, which is why
// the parameter case below checks it by hand.
QString StepsText(TSQLDialect d, const QString &sql)
{
    QString out;
    for (const TExplainStep &s : ExplainSteps(d, sql)) {
        // Indexed directly by s.Read, so the order of the names must follow the values of that
        // enumeration. A new value needs an entry here, or the lookup runs past the end of the
        // array.
        static const char *const reads[] = {"none", "rows", "plan-text"};
        out += QStringLiteral("-- read: %1%2\n").arg(QLatin1String(reads[s.Read]), s.Always ? QStringLiteral(", always") : QString());
        out += s.SQL + QStringLiteral("\n");
    }
    return out;
}

TEST(ExplainStatements, EveryDialectAsksForARealPlan)
{
    const QString sql = QStringLiteral("SELECT * FROM T WHERE A = 'x'");
    const struct {
        TSQLDialect Dialect;
        const char *File;
    } cases[] = {{sdInterBase, "steps_interbase.sql"}, {sdMySQL, "steps_mysql.sql"},   {sdSQLServer, "steps_sqlserver.sql"},
                 {sdPostgreSQL, "steps_postgresql.sql"}, {sdOracle, "steps_oracle.sql"}, {sdSQLite, "steps_sqlite.sql"},
                 {sdStandard, "steps_standard.sql"}};
    // The trace puts the golden file's name into a failure message, as the expectation is the same
    // line for seven dialects.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        qvtest::ExpectGolden(QStringLiteral("explain"), QString::fromLatin1(c.File), StepsText(c.Dialect, sql));
    }
    // Firebird gets no statement to run, so an empty list is a regular answer that callers have to
    // handle. FirebirdPlanOf, tested further down, picks a plan from listed statements instead.
    EXPECT_TRUE(ExplainSteps(sdFirebird, sql).empty());
    // Parameters: bound as NULL where the server takes them, a generic plan on PostgreSQL.
    const QString withParams = QStringLiteral("SELECT * FROM T WHERE A = :a AND B > :b AND C = ':x'");
    qvtest::ExpectGolden(QStringLiteral("explain"), QStringLiteral("steps_postgresql_params.sql"), StepsText(sdPostgreSQL, withParams));
    const auto lite = ExplainSteps(sdSQLite, withParams);
    // Fatal on purpose: the next two lines read lite[0], which does not exist in an empty vector.
    ASSERT_EQ(lite.size(), 1u);
    EXPECT_EQ(lite[0].SQL, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM T WHERE A = ? AND B > ? AND C = ':x'"));
    // Two and not three: :a and :b became question marks, but the :x inside the quoted literal is
    // text and stays as written. Counting it would ask for a value that no placeholder takes.
    EXPECT_EQ(lite[0].Binds, 2);
}

// An engine's answer held in memory. Each record lists its values in the order of Columns, and an
// invalid QVariant plays the part of an SQL NULL.
struct TAnswer {
    QStringList Columns;
    QList<QVariantList> Records;
};

// Feeds the records in order through a single reader. Both points matter, because a record may
// depend on earlier ones: a detail line joins the step above it, and a child step takes its level
// from a parent id that was read before.
std::vector<TQBPlanRow> ReadAll(const TAnswer &a)
{
    TPlanRowReader reader(a.Columns);
    std::vector<TQBPlanRow> rows;
    for (const QVariantList &r : a.Records)
        reader.Read(r, rows);
    return rows;
}

QString RowsText(const std::vector<TQBPlanRow> &rows)
{
    QString s;
    for (const TQBPlanRow &r : rows)
        s += QStringLiteral("%1|%2|%3").arg(r.Level).arg(r.Text).arg(r.Cost) +
             (r.Details.isEmpty() ? QString() : QLatin1Char('|') + r.Details.join(QLatin1Char('/'))) + QLatin1Char('\n');
    return s;
}

TEST(ExplainRows, EachAnswerLayoutIsReadByItsRule)
{
    const QVariant null;
    // In the first case the cost is the upper end of 0.00..1.00, hence 1, and trailing blanks are
    // gone from the step's text. The access case turns four records into three rows, since the one
    // with a null table yields nothing. In the step tree the ids 2, 5, 9 and 12 have the parents
    // 0, 0, 5 and 9, which gives the levels 0, 0, 1 and 2.
    const struct {
        const char *Name;
        TAnswer Answer;
        const char *Expected;
    } cases[] = {
        {"text plan: the lines under a step are its details, its cost the total of its estimate",
         {{"QUERY PLAN"}, {{"Seq Scan on t  (cost=0.00..1.00 rows=1 width=4)  "}, {"    Filter: (a = 1)"}, {"   x"}, {"\ty"}}},
         "0|Seq Scan on t  (cost=0.00..1.00 rows=1 width=4)|1|Filter: (a = 1)/x/y\n"},
        {"QUERY PLAN wins over id", {{"id", "QUERY PLAN"}, {{1, "Result"}}}, "0|Result|-1\n"},
        {"plan table with depth, object and cost",
         {{"OPERATION", "OBJECT_NAME", "COST", "DEPTH"},
          {{"SELECT STATEMENT", null, 3, 0}, {"TABLE ACCESS FULL", "T", 2.5, 1}, {"INDEX", null, null, null}}},
         "0|SELECT STATEMENT|3\n1|TABLE ACCESS FULL (T)|2.5\n0|INDEX|-1\n"},
        {"plan table without depth", {{"OPERATION"}, {{"A"}, {"B"}}}, "0|A|-1\n0|B|-1\n"},
        {"access rows: table [type] Extra with the rows estimate",
         {{"id", "select_type", "table", "type", "rows", "Extra"},
          {{1, "SIMPLE", "t", "ALL", 1000, "Using where"}, {1, "SIMPLE", "u", "ref", 1, null}, {1, "SIMPLE", "v", null, null, null},
           {1, "SIMPLE", null, null, null, null}}},
         "0|t [ALL] Using where|1000\n0|u [ref]|1\n0|v|-1\n"},
        {"step tree: level follows the parent ids",
         {{"id", "parent", "notused", "detail"},
          {{2, 0, 0, "SCAN a"}, {5, 0, 0, "CORRELATED SCALAR SUBQUERY 1"}, {9, 5, 0, "SEARCH b USING INDEX ib (x=?)"}, {12, 9, 0, "USE TEMP B-TREE"}}},
         "0|SCAN a|-1\n0|CORRELATED SCALAR SUBQUERY 1|-1\n1|SEARCH b USING INDEX ib (x=?)|-1\n2|USE TEMP B-TREE|-1\n"},
        {"any other answer: the columns joined by two blanks",
         {{"StmtText", "Other"}, {{"  |--Table Scan(OBJECT:([t]))", null}, {null, null}}},
         "0|  |--Table Scan(OBJECT:([t]))  |-1\n0|  |-1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RowsText(ReadAll(c.Answer)), QString::fromUtf8(c.Expected));
    }
}

// A server's plan of a join with grouping and order: nine steps, each with its own cost;
// keys, conditions and filters are details of the step above them, an InitPlan's label
// one of the step it belongs to.
TEST(ExplainRows, TextPlanStepsAreThePlansNodes)
{
    const char *lines[] = {
        "Sort  (cost=1034.46..1034.96 rows=200 width=44)",
        "  Sort Key: (sum(o.amount)) DESC",
        "  InitPlan 1 (returns $0)",
        "    ->  Result  (cost=0.00..0.01 rows=1 width=4)",
        "  ->  HashAggregate  (cost=1020.32..1026.82 rows=200 width=44)",
        "        Group Key: c.name",
        "        Filter: (count(*) > $0)",
        "        ->  Hash Join  (cost=58.50..870.32 rows=20000 width=40)",
        "              Hash Cond: (o.customer_id = c.id)",
        "              ->  Seq Scan on orders o  (cost=0.00..310.00 rows=20000 width=12)",
        "              ->  Hash  (cost=33.50..33.50 rows=2000 width=36)",
        "                    ->  Hash Join  (cost=1.09..33.50 rows=2000 width=36)",
        "                          Hash Cond: (c.region_id = r.id)",
        "                          ->  Seq Scan on customers c  (cost=0.00..26.00 rows=2000 width=40)",
        "                          ->  Hash  (cost=1.04..1.04 rows=4 width=4)",
    };
    // Starts with the one column QUERY PLAN and no records; the loop then adds a record per line,
    // so the reader meets the plan a line at a time.
    TAnswer a{{"QUERY PLAN"}, {}};
    for (const char *l : lines)
        a.Records.push_back({QString::fromLatin1(l)});
    const std::vector<TQBPlanRow> rows = ReadAll(a);
    // Fifteen lines become nine rows and six details. Levels count the steps above a row and not
    // its blanks: Result is indented deeper than HashAggregate because of the InitPlan label, yet
    // both are at level 1, as that label is a detail of Sort and no step.
    EXPECT_EQ(RowsText(rows), QStringLiteral(
        "0|Sort  (cost=1034.46..1034.96 rows=200 width=44)|1034.96|Sort Key: (sum(o.amount)) DESC/InitPlan 1 (returns $0)\n"
        "1|Result  (cost=0.00..0.01 rows=1 width=4)|0.01\n"
        "1|HashAggregate  (cost=1020.32..1026.82 rows=200 width=44)|1026.82|Group Key: c.name/Filter: (count(*) > $0)\n"
        "2|Hash Join  (cost=58.50..870.32 rows=20000 width=40)|870.32|Hash Cond: (o.customer_id = c.id)\n"
        "3|Seq Scan on orders o  (cost=0.00..310.00 rows=20000 width=12)|310\n"
        "3|Hash  (cost=33.50..33.50 rows=2000 width=36)|33.5\n"
        "4|Hash Join  (cost=1.09..33.50 rows=2000 width=36)|33.5|Hash Cond: (c.region_id = r.id)\n"
        "5|Seq Scan on customers c  (cost=0.00..26.00 rows=2000 width=40)|26\n"
        "5|Hash  (cost=1.04..1.04 rows=4 width=4)|1.04\n"));
    // The plan's text keeps every line, details one level under their step.
    EXPECT_TRUE(PlanTextOf(rows).startsWith(QStringLiteral("Sort  (cost=1034.46..1034.96 rows=200 width=44)\r\n"
                                                          "  Sort Key: (sum(o.amount)) DESC\r\n")));
}

TEST(ExplainRows, PlanTextIsCutIntoIndentedLines)
{
    // The 4 is the number of blanks per level, and the division drops the remainder: 4 blanks give
    // level 1, 8 give level 2, and the 3 before "three" give level 0, as does a tab. CRLF, LF and
    // a lone CR each end a line, and blank lines leave no row.
    EXPECT_EQ(RowsText(PlanTextRows(QStringLiteral("Select Expression\r\n    -> Filter\n\n        -> Table \"T\" Full Scan\r"
                                                   "   three\n\tTabbed\n  \n"),
                                    4)),
              QStringLiteral("0|Select Expression|-1\n1|-> Filter|-1\n2|-> Table \"T\" Full Scan|-1\n0|three|-1\n0|Tabbed|-1\n"));
    // Text made up of blanks and line breaks gives an empty vector, not one row with empty text.
    EXPECT_TRUE(PlanTextRows(QStringLiteral(" \n\r\n  "), 4).empty());
    // The note of a server without the plan column: its second line's blank is trimmed away.
    EXPECT_EQ(RowsText(PlanTextRows(QStringLiteral("(a.\n b.)"), 4)), QStringLiteral("0|(a.|-1\n0|b.)|-1\n"));
}

TEST(ExplainRows, FailureAndEmptyAnswerBecomeRows)
{
    std::vector<TQBPlanRow> rows = {{0, "a", 1}, {1, "b", -1}, {0, "c", -1}};
    // The error is added after the rows already read, at level 0 and without a cost, so a plan
    // that failed half-way still shows the part that arrived.
    FinishPlanRows(rows, QStringLiteral("relation \"x\" does not exist"));
    EXPECT_EQ(RowsText(rows), QStringLiteral("0|a|1\n1|b|-1\n0|c|-1\n0|EXPLAIN error: relation \"x\" does not exist|-1\n"));
    std::vector<TQBPlanRow> none;
    // No rows and no error text: a placeholder row is put in, so that an empty answer can be told
    // from an overlay that was not filled.
    FinishPlanRows(none, QString());
    EXPECT_EQ(RowsText(none), QStringLiteral("0|(no results from execution plan)|-1\n"));
    // The way back to text uses two blanks per level, not the four given to PlanTextRows above:
    // level 2 is indented by four blanks. Costs are not written, and each line ends in CRLF.
    EXPECT_EQ(PlanTextOf({{0, "Hash Join", 5}, {2, "Seq Scan on t", -1}}), QStringLiteral("Hash Join\r\n    Seq Scan on t\r\n"));
}

TEST(ExplainRows, FirebirdPlanIsTheOneOfTheSameStatement)
{
    // Pairs of statement and plan. The second statement ends in a blank that the searched text
    // lacks, so the match has to ignore blanks at the ends; the first stands for the monitoring
    // query, which lists itself and must not be taken.
    const QList<QPair<QString, QString>> listed = {
        {"SELECT MON$SQL_TEXT FROM MON$STATEMENTS", "monitor plan"}, {"SELECT * FROM T ", "plan of T"}, {"SELECT * FROM U", "plan of U"}};
    EXPECT_EQ(FirebirdPlanOf(QStringLiteral("SELECT * FROM T"), listed), QStringLiteral("plan of T"));
    // An unlisted statement yields an empty string and not the plan of some other statement.
    EXPECT_EQ(FirebirdPlanOf(QStringLiteral("SELECT * FROM V"), listed), QString());
}

TEST(PlanComparison, FullScanMarkersCountAsWholeWords)
{
    // Case is ignored and a run of blanks counts as one, so "FULL   SCAN" is a marker, but
    // "fullscan" is not. SCAN alone counts in SQLite's lines even when indented, whereas the Scan
    // in "Index Scan using" must not, or an indexed plan would be rated as a full scan.
    const struct {
        const char *Plan;
        int Count;
    } cases[] = {
        {"Seq Scan on orders  (cost=0.00..35.50 rows=2550 width=4)", 1},
        {"Parallel Seq Scan on t", 1},      // not the ALL inside PARALLEL
        {"c SMALLINT, CALL x, UNION ALL", 0},
        {"t [ALL] Using where\r\nu [ref]", 1},
        {"PLAN (T NATURAL)", 1},
        {"-> Table \"T\" Full Scan", 1},
        {"full scan, FULL   SCAN, fullscan", 2},
        {"SCAN t\r\nSEARCH u USING INDEX iu (x=?)\r\n  SCAN v", 2},
        {"|--Table Scan(OBJECT:([t])) TABLE SCAN", 2},
        {"Sequential read, SEQUENTIAL", 2},
        {"Index Scan using pk on t", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Plan);
        EXPECT_EQ(CountFullScanMarkers(QString::fromUtf8(c.Plan)), c.Count);
    }
}

TEST(PlanComparison, VerdictNamesTheDifferenceOrTheMissingPlan)
{
    // By the marker rules seq holds one full scan and idx none, so the differences below can be
    // worked out from how often each text is used.
    const QString seq = QStringLiteral("Seq Scan on t\r\n"), idx = QStringLiteral("Index Scan using i on t\r\n");
    // The arguments are the before side and then the after side, each as a success flag with its
    // plan text. Here the count goes from 1 to 0, which is one fewer.
    TPlanVerdict v = PlanVerdict(true, seq, true, idx);
    EXPECT_EQ(v.Text, QStringLiteral("\u2713 After has 1 fewer full scan(s) \u2014 likely faster"));
    EXPECT_EQ(v.Color, 0x2EA043u);
    v = PlanVerdict(true, idx, true, seq + seq);
    EXPECT_EQ(v.Text, QStringLiteral("\u26A0 After has 2 more full scan(s) \u2014 possibly slower"));
    EXPECT_EQ(v.Color, 0xD29922u);
    v = PlanVerdict(true, seq, true, seq);
    EXPECT_EQ(v.Text, QStringLiteral("Plans appear similar in scan count \u2014 check cost numbers above"));
    EXPECT_EQ(v.Color, 0x8090A0u);
    // A failed side must be caught before any counting: both error texts hold zero markers, so by
    // count alone they would pass for similar plans.
    for (const auto &sides : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        v = PlanVerdict(sides.first, QStringLiteral("Error: x"), sides.second, QStringLiteral("Error: y"));
        EXPECT_EQ(v.Text, Tr(QStringLiteral("editor.explain_no_plan")));
    }
}

} // namespace
