// Explain plans and the advisor against PostgreSQL, MariaDB and Firebird: the
// plan rows and graph of a query without an index, the advisor's finding from
// the live catalogue, and the plan after its CREATE INDEX has run; a request
// stopped by the time-out.
#include "TestSupport.h"

#include "../../querybuilder/QBTestModel.h"

#include "editor/exec/SQLExecutionSession.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/explain/ExplainPlan.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/explain/PerfAdvisor.h"
#include "querybuilder/explain/PlanGraph.h"
#include "querybuilder/explain/PlanGraphWindow.h"
#include "i18n/LanguageManager.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']'; }

using namespace qv;
using namespace qbtest;

namespace {

// What differs between the servers under test. A null Analyze or Sleep means the engine has no
// such statement here: the refresh is then left out and the time-out test is skipped.
struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    bool UpperNames;      // the catalogue holds unquoted names in upper case
    const char *Analyze;  // refreshes the optimizer's statistics, %1 the table
    const char *Sleep;    // a statement that takes 20 seconds
};

// Tests receive an index into this array, so the range at INSTANTIATE_TEST_SUITE_P has to grow
// with it.
const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, false, "ANALYZE %1", "SELECT pg_sleep(20)"},
    {"MariaDB", "MySQL", sdMySQL, false, "ANALYZE TABLE %1", "SELECT SLEEP(20)"},
    {"Firebird", "FB", sdFirebird, true, nullptr, nullptr},
};

// Gives each test a connection, its own table of 3000 rows indexed on the key alone, and a builder
// model that selects from it where city is 'c7'. With no index on city the first plan has to be a
// full scan.
class ExplainServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        E = &Engines[GetParam()];
        auto s = qvtest::ServerSettingsFor(E->Dialect);
        QV_REQUIRE_SERVER(s, E->Name);
        QString err;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QLatin1String(E->DriverId), *s, &err)) << err.toStdString();
        // The number comes from a hash of the running test's name, so tests get separate tables
        // and the name stays short, at most 11 characters. The table need not exist yet, which is
        // why the drop after it may fail.
        Table = Name(QStringLiteral("qv_ex_%1").arg(qHash(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) % 100000));
        Exec("DROP TABLE " + Table, true);
        Exec("CREATE TABLE " + Table + " (id INTEGER NOT NULL PRIMARY KEY, city VARCHAR(20), amount INTEGER)");
        // One prepared insert runs 3000 times inside a single transaction, which spares a commit
        // for each row.
        QSqlDatabase db = Conn.Database();
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO " + Table + " (id, city, amount) VALUES (?, ?, ?)");
        for (int i = 1; i <= 3000; ++i) {
            q.addBindValue(i);
            // 500 cities with 6 rows each: 'c7' matches ids 7, 507, 1007, 1507, 2007 and 2507. So
            // few matches make an index worth using once there is one.
            q.addBindValue(QStringLiteral("c%1").arg(i % 500));
            q.addBindValue(i % 97);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.commit();
        // Statistics are refreshed after the load, so the optimizer plans for 3000 rows and not
        // for an empty table.
        Analyze();
        B.SetDialect(E->Dialect);
        B.SetGenWhere(true);
        T = &AddNode(B.Model, Table, "", {"id", "city", "amount"});
        // The model has to spell the columns as the catalogue does, or the advisor could not match
        // them with the indexes it reads; on Firebird "city" becomes "CITY".
        for (TQBField &f : T->Fields)
            f.Name = Name(f.Name);
        T->Fields[1].Type = QStringLiteral("VARCHAR(20)");
        AddWhere(B.Model, -1, false, T->Id, Name("city"), woEqual, wvLiteral, "c7");
        SavedConfirm = PlanRunConfirm();
        PlanRunConfirm() = [this](QWidget *) {
            ++Confirmations;
            return false;
        };
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp stopped early; the saved hook is then still
        // empty and must not be written back.
        if (SavedConfirm)
            PlanRunConfirm() = SavedConfirm;
        // The drop needs the open connection, so it comes before Close.
        if (Conn.Connected())
            Exec("DROP TABLE " + Table, true);
        Conn.Close();
    }
    QString Name(const QString &n) const { return E->UpperNames ? n.toUpper() : n; }
    void Analyze()
    {
        if (E->Analyze)
            Exec(QString::fromLatin1(E->Analyze).arg(Table));
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller
    // carries on with its next line.
    void Exec(const QString &sql, bool mayFail = false)
    {
        QSqlQuery q(Conn.Database());
        const bool ok = q.exec(sql);
        if (!mayFail) {
            ASSERT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    // The text holds the detail lines of the steps as well as the steps themselves.
    QString Plan() const { return PlanTextOf(B.PlanRows); }

    const TEngine *E = nullptr;
    TDBConnection Conn;
    QString Table;
    TOstrivel B;
    // Points at the node inside B.Model, which owns it.
    TQBTable *T = nullptr;
    int Confirmations = 0;
    // Stays empty until SetUp has stored the hook, and TearDown relies on that.
    TPlanRunConfirm SavedConfirm;
};

// Walks the whole path a user would take: plan with a full scan, the advisor's finding, its CREATE
// INDEX run on the server, then a new plan and a new round of advice, with the same model
// throughout.
TEST_P(ExplainServer, AdvisedIndexTurnsTheFullScanIntoAnIndexRead)
{
    ShowExplainPlan(B, &Conn);
    ASSERT_TRUE(B.IsExplainPlanVisible());
    ASSERT_FALSE(B.PlanRows.empty());
    // Failures arrive as a plan row with the message in it, so a non-empty plan alone proves
    // nothing.
    EXPECT_FALSE(Plan().contains(QLatin1String("error"), Qt::CaseInsensitive)) << Plan().toStdString();
    EXPECT_GE(CountFullScanMarkers(Plan()), 1) << Plan().toStdString();
    EXPECT_EQ(Confirmations, 0);  // the prepared statement's plan is enough, nothing was run
    const TPlanGraphModel graph = BuildPlanGraph(B.PlanRows);
    switch (E->Dialect) {
    case sdPostgreSQL:
        EXPECT_TRUE(B.PlanRows[0].Text.startsWith(QLatin1String("Seq Scan on ") + Table));
        ASSERT_EQ(B.PlanRows.size(), 1u);  // the filter is a detail of the scan, not a step
        ASSERT_EQ(B.PlanRows[0].Details.size(), 1);
        EXPECT_TRUE(B.PlanRows[0].Details[0].startsWith(QLatin1String("Filter: ")));
        EXPECT_GT(B.PlanRows[0].Cost, 0);
        // With a single step the graph's total has to be that step's own cost.
        EXPECT_EQ(graph.TotalCost, B.PlanRows[0].Cost);
        EXPECT_TRUE(graph.Nodes[0].RowsInfo.startsWith(QLatin1String("rows=")));
        EXPECT_TRUE(graph.Nodes[0].FilterInfo.startsWith(QLatin1String("Filter: ")));
        break;
    case sdMySQL:
        ASSERT_EQ(B.PlanRows.size(), 1u);
        EXPECT_EQ(B.PlanRows[0].Text, Table + QStringLiteral(" [ALL] Using where"));
        EXPECT_GT(B.PlanRows[0].Cost, 1000);
        EXPECT_EQ(graph.MaxCost, B.PlanRows[0].Cost);
        break;
    default:
        // Firebird's plan is a chain of three rows, each one level below the last, so the table
        // scan sits at level 2 and its box at 20 + 2 * 128 = 276.
        ASSERT_EQ(B.PlanRows.size(), 3u) << Plan().toStdString();
        EXPECT_EQ(B.PlanRows[0].Text, QStringLiteral("Select Expression"));
        EXPECT_EQ(B.PlanRows[2].Text, QStringLiteral("-> Table \"%1\" Full Scan").arg(Table));
        EXPECT_EQ(graph.Nodes[1].ParentId, 0);
        EXPECT_EQ(graph.Nodes[2].ParentId, 1);
        EXPECT_EQ(graph.Nodes[2].Y, 20 + 2 * 128);
        EXPECT_EQ(graph.Scans, 1);
        break;
    }

    TIndexCatalog catalog = ReadIndexCatalog(&Conn, E->Dialect, &B);
    // Only entries read from the server count here; in any other mode the findings below would say
    // nothing about the real indexes.
    ASSERT_EQ(catalog.Mode, TIndexCatalog::Live) << catalog.Error.toStdString();
    std::vector<TQBPerfFinding> findings = AnalyzePerformance(B.Model, E->Dialect, catalog.Entries);
    // The filter on city is the model's only condition, so exactly one finding is due.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Severity, QStringLiteral("??  MISSING INDEX"));
    EXPECT_EQ(findings[0].ColumnName, Name("city"));
    // A condition on the key column is covered by the primary key's index in the catalogue.
    AddWhere(B.Model, -1, false, T->Id, Name("id"), woEqual, wvLiteral, "5");
    EXPECT_EQ(AnalyzePerformance(B.Model, E->Dialect, catalog.Entries).size(), 1u);
    // Takes the extra condition on id off again. With it left in, the server could find the row
    // through the primary key and the next plan would not show whether the new index is used.
    B.Model.WhereNodes.pop_back();

    // The suggested statement itself is run, so wrong quoting or a wrong name in it fails here.
    Exec(TrimSQLStatement(findings[0].SuggestedFix));
    Analyze();
    ShowExplainPlan(B, &Conn);
    EXPECT_EQ(CountFullScanMarkers(Plan()), 0) << Plan().toStdString();
    const QString index = SuggestedIndexName(E->Dialect, Table, Name("city"));
    // MariaDB's row shows the access type, not the index: "[ref]" is a lookup through a non-unique
    // index, where the first plan had "[ALL]". The other two engines name the index in the plan.
    EXPECT_TRUE(Plan().contains(E->Dialect == sdMySQL ? QStringLiteral("[ref]") : index)) << Plan().toStdString();
    // The catalogue is a snapshot, so it has to be read again before the advisor can know of the
    // new index.
    catalog = ReadIndexCatalog(&Conn, E->Dialect, &B);
    EXPECT_TRUE(AnalyzePerformance(B.Model, E->Dialect, catalog.Entries).empty());

    bool ok = false;
    // The same plan by the text route: the statement is passed in as SQL, success comes back
    // through ok, and the last line too ends in CR LF.
    const QString text = ExplainPlanText(B, &Conn, TrimSQLStatement(B.GenerateSQL()), &ok);
    EXPECT_TRUE(ok) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    EXPECT_EQ(CountFullScanMarkers(text), 0);
}

TEST_P(ExplainServer, QueryWithParametersIsExplainedWithoutValues)
{
    // The last condition is the one on city from SetUp; it now stands for a parameter, and no
    // value is supplied for it anywhere.
    B.Model.WhereNodes.back()->ValueType = wvParameter;
    ShowExplainPlan(B, &Conn);
    EXPECT_FALSE(Plan().contains(QLatin1String("error"), Qt::CaseInsensitive)) << Plan().toStdString();
    EXPECT_GE(CountFullScanMarkers(Plan()), 1) << Plan().toStdString();
}

TEST_P(ExplainServer, RejectedStatementBecomesOneErrorRow)
{
    // Only the model is renamed. The real table keeps its name in Table, which is what TearDown
    // drops.
    T->Name = Name(QStringLiteral("qv_no_such_table"));
    ShowExplainPlan(B, &Conn);
    ASSERT_EQ(B.PlanRows.size(), 1u) << Plan().toStdString();
    EXPECT_TRUE(B.PlanRows[0].Text.startsWith(QLatin1String("EXPLAIN error: "))) << Plan().toStdString();
    // -1 marks a row without a cost, so the error row adds nothing to cost figures.
    EXPECT_EQ(B.PlanRows[0].Cost, -1.0);
    EXPECT_TRUE(B.IsExplainPlanVisible());
}

// Run on the user's word to list its plan, a Firebird statement without outputs is read no row of.
TEST_P(ExplainServer, StatementWithoutOutputsRunsForItsPlan)
{
    if (E->Dialect != sdFirebird)
        GTEST_SKIP() << "the plan comes without running the statement";
    // Replaces the refusing hook for this test only; TearDown puts the original back.
    PlanRunConfirm() = [this](QWidget *) {
        ++Confirmations;
        return true;
    };
    const TExplainOutcome out = RunExplain(&Conn, E->Dialect, QStringLiteral("EXECUTE BLOCK AS BEGIN END"), nullptr);
    EXPECT_TRUE(out.Failure.isEmpty()) << out.Failure.toStdString();
}

TEST_P(ExplainServer, TimeOutStopsTheStatementOnTheServer)
{
    if (!E->Sleep)
        GTEST_SKIP() << "no sleep statement";
    // The limit is a shared setting handed out by reference. It is put back right after the job
    // and before the checks, so their outcome cannot leave 500 ms in force for later tests.
    const int saved = ExplainTimeoutMs();
    ExplainTimeoutMs() = 500;
    QElapsedTimer clock;
    clock.start();
    const QString sleep = QString::fromLatin1(E->Sleep);
    // The job works on the database handle it is given in run.Db and not on Conn's own.
    const TPlanJobEnd end = RunPlanJob(&Conn, [&](TSQLSessionRun &run) {
        QSqlQuery q(run.Db);
        q.exec(sleep);
    }, &B);
    ExplainTimeoutMs() = saved;
    EXPECT_EQ(end, TPlanJobEnd::TimedOut);
    // The statement would take 20 seconds and the limit is half a second; ending below 10 seconds
    // shows that nobody waited for it to finish, with room for a slow server.
    EXPECT_LT(clock.elapsed(), 10000);
}

// The engine's name replaces the bare index in the test names. GoogleTest accepts only letters,
// digits and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Engines, ExplainServer, ::testing::Range(0, 3), [](const auto &info) {
    return std::string(Engines[info.param].Name);
});

// Runs a statement of the fixture on the connection; a failure fails the test.
std::function<void(const QString &)> Executor(TDBConnection &conn)
{
    // Holds the connection by reference, so the returned function must not outlive it. EXPECT lets
    // the caller go on after a failed statement.
    return [&conn](const QString &sql) {
        QSqlQuery q(conn.Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    };
}

// PostgreSQL makes no index for a foreign key: the advisor must not take the diagram's
// mark for one, nor count an index of a same-named table in another schema, a later
// column of a composite index, or a view.
TEST(AdvisorOnPostgreSQL, UnindexedForeignKeyGetsItsIndex)
{
    auto s = qvtest::ServerSettingsFor(sdPostgreSQL);
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TDBConnection conn;
    QString err;
    ASSERT_TRUE(qvtest::OpenServerConnection(conn, QStringLiteral("PG"), *s, &err)) << err.toStdString();
    const auto exec = Executor(conn);
    // Runs before the test to clear what an interrupted run left, and again at the end; results
    // are ignored. The view goes first because PostgreSQL refuses to drop a table a view depends
    // on, and naming both tables in one DROP settles the foreign key between them.
    auto cleanUp = [&] {
        QSqlQuery q(conn.Database());
        q.exec("DROP VIEW IF EXISTS qv_adv_view");
        q.exec("DROP TABLE IF EXISTS qv_adv_orders, qv_adv_cust");
        q.exec("DROP SCHEMA IF EXISTS qv_adv_other CASCADE");
    };
    cleanUp();
    exec("CREATE TABLE qv_adv_cust (id INTEGER PRIMARY KEY)");
    exec("CREATE TABLE qv_adv_orders (id INTEGER PRIMARY KEY, x INTEGER, cust_id INTEGER REFERENCES qv_adv_cust (id))");
    // A decoy: cust_id is only the second column, so this index is no direct way to a single
    // customer.
    exec("CREATE INDEX qv_adv_x_cust ON qv_adv_orders (x, cust_id)");
    exec("CREATE SCHEMA qv_adv_other");
    exec("CREATE TABLE qv_adv_other.qv_adv_orders (cust_id INTEGER)");
    exec("CREATE INDEX qv_adv_other_cust ON qv_adv_other.qv_adv_orders (cust_id)");
    exec("CREATE VIEW qv_adv_view AS SELECT id, cust_id FROM qv_adv_orders");
    exec("INSERT INTO qv_adv_cust SELECT g FROM generate_series(1, 2000) g");
    // Customers are filled first for the foreign key's sake. g % 2000 + 1 stays within 1 to 2000
    // and gives each customer 20 orders, so cust_id = 5 picks 20 rows of 40000.
    exec("INSERT INTO qv_adv_orders SELECT g, g % 50, g % 2000 + 1 FROM generate_series(1, 40000) g");
    exec("ANALYZE qv_adv_cust");
    exec("ANALYZE qv_adv_orders");

    const TPlanRunConfirm saved = PlanRunConfirm();
    PlanRunConfirm() = [](QWidget *) { return false; };
    TOstrivel b;
    b.SetDialect(sdPostgreSQL);
    b.SetGenWhere(true);
    TQBTable &orders = AddNode(b.Model, "qv_adv_orders", "", {"id", "x", "cust_id"});
    orders.Fields[0].PrimaryKey = true;
    // The diagram's mark only; the server has no index behind it.
    orders.Fields[2].ForeignKey = true;
    AddWhere(b.Model, -1, false, orders.Id, "cust_id", woEqual, wvLiteral, "5");
    // A second model holding just the view, checked against the same catalogue entries: a plain
    // view cannot carry an index, so no advice may come.
    TOstrivel v;
    v.SetDialect(sdPostgreSQL);
    TQBTable &view = AddNode(v.Model, "qv_adv_view", "", {"id", "cust_id"});
    AddWhere(v.Model, -1, false, view.Id, "cust_id", woEqual, wvLiteral, "5");

    TIndexCatalog catalog = ReadIndexCatalog(&conn, sdPostgreSQL, &b);
    ASSERT_EQ(catalog.Mode, TIndexCatalog::Live) << catalog.Error.toStdString();
    EXPECT_TRUE(AnalyzePerformance(v.Model, sdPostgreSQL, catalog.Entries).empty());
    const std::vector<TQBPerfFinding> findings = AnalyzePerformance(b.Model, sdPostgreSQL, catalog.Entries);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].SuggestedFix,
              "CREATE INDEX \"idx_qv_adv_orders_cust_id\" ON \"qv_adv_orders\" (\"cust_id\");");

    // The planner's estimate of the whole statement: the upper bound of the first cost.
    auto totalCost = [&] {
        static const QRegularExpression cost(QStringLiteral("cost=[0-9.]+\\.\\.([0-9.]+)"));
        return cost.match(PlanTextOf(b.PlanRows)).captured(1).toDouble();
    };
    // Without the index the engine scans the table or the whole index whose second column it is.
    ShowExplainPlan(b, &conn);
    // Has to be kept before the index is made, as the next ShowExplainPlan replaces the rows it is
    // read from.
    const double before = totalCost();
    EXPECT_FALSE(PlanTextOf(b.PlanRows).contains("idx_qv_adv_orders_cust_id")) << PlanTextOf(b.PlanRows).toStdString();
    exec(TrimSQLStatement(findings[0].SuggestedFix));
    exec("ANALYZE qv_adv_orders");
    ShowExplainPlan(b, &conn);
    EXPECT_TRUE(PlanTextOf(b.PlanRows).contains("idx_qv_adv_orders_cust_id")) << PlanTextOf(b.PlanRows).toStdString();
    EXPECT_EQ(CountFullScanMarkers(PlanTextOf(b.PlanRows)), 0);
    // Being named in the plan is not enough: the index must also bring the estimate below a
    // quarter of what it was.
    EXPECT_LT(totalCost(), before / 4) << PlanTextOf(b.PlanRows).toStdString();
    catalog = ReadIndexCatalog(&conn, sdPostgreSQL, &b);
    EXPECT_TRUE(AnalyzePerformance(b.Model, sdPostgreSQL, catalog.Entries).empty());
    PlanRunConfirm() = saved;
    cleanUp();
    conn.Close();
}

} // namespace

// A statement typed in the editor, explained with the canvas empty: the plan's steps are the
// server's own plan nodes (its JSON plan says which), each with its own cost, and the graph
// window's figures and texts are the plan's, in the interface's language.
TEST(ExplainOnPostgreSQL, EditorStatementGivesThePlansNodes)
{
    auto s = qvtest::ServerSettingsFor(sdPostgreSQL);
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TDBConnection conn;
    QString err;
    ASSERT_TRUE(qvtest::OpenServerConnection(conn, QStringLiteral("PG"), *s, &err)) << err.toStdString();
    const auto exec = Executor(conn);
    exec("DROP SCHEMA IF EXISTS qv_plan_s CASCADE");
    exec("CREATE SCHEMA qv_plan_s");
    exec("CREATE TABLE qv_plan_s.region (id INTEGER PRIMARY KEY, name TEXT)");
    exec("CREATE TABLE qv_plan_s.customer (id INTEGER PRIMARY KEY, region_id INTEGER, name TEXT)");
    exec("CREATE TABLE qv_plan_s.orders (id INTEGER PRIMARY KEY, customer_id INTEGER, amount NUMERIC(10,2))");
    exec("CREATE TABLE qv_plan_s.item (id INTEGER PRIMARY KEY, order_id INTEGER, qty INTEGER)");
    // Sizes grow from 4 regions to 40000 items, and the modulo spreads rows evenly: 500 customers
    // a region, 10 orders a customer, 2 items an order.
    exec("INSERT INTO qv_plan_s.region SELECT g, 'r' || g FROM generate_series(1, 4) g");
    exec("INSERT INTO qv_plan_s.customer SELECT g, g % 4 + 1, 'c' || g FROM generate_series(1, 2000) g");
    exec("INSERT INTO qv_plan_s.orders SELECT g, g % 2000 + 1, g % 300 FROM generate_series(1, 20000) g");
    exec("INSERT INTO qv_plan_s.item SELECT g, g % 20000 + 1, g % 7 FROM generate_series(1, 40000) g");
    exec("ANALYZE");
    const QString sql = QStringLiteral(
        "SELECT r.name, c.name, SUM(o.amount) AS total, COUNT(*) AS n\n"
        "FROM qv_plan_s.region r JOIN qv_plan_s.customer c ON c.region_id = r.id\n"
        "JOIN qv_plan_s.orders o ON o.customer_id = c.id JOIN qv_plan_s.item i ON i.order_id = o.id\n"
        "WHERE o.amount > 10 GROUP BY r.name, c.name HAVING COUNT(*) > 2 ORDER BY total DESC;");

    // The server's own reading of the same plan: its nodes in order, their depth and total cost.
    struct TNode {
        int Level;
        QString Type;
        double Cost;
    };
    std::vector<TNode> expected;
    {
        QSqlQuery q(conn.Database());
        // chopped(1) takes off the closing semicolon. The FORMAT JSON plan is made from the same
        // statement and statistics as the one tested below, so both describe the same nodes.
        ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql.chopped(1)) && q.next()) << q.lastError().text().toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(q.value(0).toString().toUtf8());
        // Lists a node before its children, the order in which the text plan prints them, so both
        // lists can be compared by index. It is a std::function because the lambda calls itself.
        std::function<void(const QJsonObject &, int)> walk = [&](const QJsonObject &n, int level) {
            expected.push_back({level, n.value(QStringLiteral("Node Type")).toString(), n.value(QStringLiteral("Total Cost")).toDouble()});
            for (const QJsonValue &child : n.value(QStringLiteral("Plans")).toArray())
                walk(child.toObject(), level + 1);
        };
        // The JSON document is an array with one object, and the root node is under its "Plan"
        // key.
        walk(doc.array().at(0).toObject().value(QStringLiteral("Plan")).toObject(), 0);
    }
    // Four tables need at least four scans and three joins; fewer nodes would mean the JSON was
    // not read properly.
    ASSERT_GE(expected.size(), 7u);

    const TPlanRunConfirm saved = PlanRunConfirm();
    PlanRunConfirm() = [](QWidget *) { return false; };
    TOstrivel b;
    b.SetDialect(sdSQLite); // the canvas's dialect does not decide: the connection's does
    ShowExplainPlan(b, &conn, sql);
    PlanRunConfirm() = saved;
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(b.PlanRows.size(), expected.size()) << PlanTextOf(b.PlanRows).toStdString();
    int joins = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(b.PlanRows[i].Text.toStdString());
        EXPECT_EQ(b.PlanRows[i].Level, expected[i].Level);
        EXPECT_DOUBLE_EQ(b.PlanRows[i].Cost, expected[i].Cost);
        // PostgreSQL names some nodes apart in its text ("HashAggregate" for an Aggregate node).
        EXPECT_TRUE(b.PlanRows[i].Text.contains(expected[i].Type.section(QLatin1Char(' '), 0, 0)) ||
                    expected[i].Type == QLatin1String("Aggregate"));
        // Adds 1 for a join and 0 for the rest; a nested loop is a join without the word in its
        // type, and a plain "Hash" node is not counted.
        joins += expected[i].Type.contains(QLatin1String("Join")) || expected[i].Type == QLatin1String("Nested Loop");
    }
    const QString details = PlanTextOf(b.PlanRows);
    // Each comes from a part of the query: ORDER BY gives the sort key, GROUP BY the group key,
    // and WHERE or HAVING a filter.
    for (const char *detail : {"Sort Key:", "Group Key:", "Filter:"})
        EXPECT_TRUE(details.contains(QLatin1String(detail))) << detail << "\n" << details.toStdString();

    const TPlanGraphModel graph = BuildPlanGraph(b.PlanRows);
    EXPECT_DOUBLE_EQ(graph.TotalCost, expected[0].Cost);
    EXPECT_EQ(graph.Joins, joins);
    EXPECT_EQ(joins, 3);

    // Puts the interface language back when the test leaves the function by any return, so later
    // tests do not inherit English.
    struct TLanguageGuard {
        QString Before = TLanguageManager::Instance()->CurrentLanguage;
        ~TLanguageGuard() { TLanguageManager::Instance()->SetLanguage(Before); }
    } language;
    // Set before the window is built, because its title and statistics are read straight after
    // construction.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TPlanGraphWindow window(b.PlanRows, PlanGraphDialectName(sdPostgreSQL));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Explain Plan  \u2014  %1 nodes  |  PostgreSQL  |  total cost: %2")
                                        .arg(expected.size())
                                        .arg(QString::asprintf("%.1f", expected[0].Cost)));
    EXPECT_TRUE(window.Statistics()->text().contains(QStringLiteral("Joins: 3"))) << window.Statistics()->text().toStdString();
    // A point 5 pixels inside the top step's box, taken from a graph built from the same rows, so
    // it lands on the same node in the window.
    window.SelectAt(graph.Nodes[0].X + 5, graph.Nodes[0].Y + 5);
    const QString detail = window.findChild<QPlainTextEdit *>(QStringLiteral("detailMemo"))->toPlainText();
    EXPECT_TRUE(detail.contains(QStringLiteral("Root node"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("Sort Key:"))) << detail.toStdString();
    // "Costo" is the Italian label of the cost line; finding it would mean the details were left
    // untranslated.
    EXPECT_FALSE(detail.contains(QStringLiteral("Costo"))) << detail.toStdString();
    exec("DROP SCHEMA qv_plan_s CASCADE");
    conn.Close();
}
