// Explain plans and the advisor against PostgreSQL, MariaDB and Firebird: the
// plan rows and graph of a query without an index, the advisor's finding from
// the live catalogue, and the plan after its CREATE INDEX has run; a request
// stopped by the time-out.
#include "TestSupport.h"

#include "../../querybuilder/QBTestModel.h"

#include "editor/SQLExecutionSession.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/Ostrivel.h"
#include "querybuilder/OstrivelHelpers.h"
#include "querybuilder/explain/ExplainPlan.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/explain/PerfAdvisor.h"
#include "querybuilder/explain/PlanGraph.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']'; }

using namespace qv;
using namespace qbtest;

namespace {

struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    bool UpperNames;      // the catalogue holds unquoted names in upper case
    const char *Analyze;  // refreshes the optimizer's statistics, %1 the table
    const char *Sleep;    // a statement that takes 20 seconds
};

const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, false, "ANALYZE %1", "SELECT pg_sleep(20)"},
    {"MariaDB", "MySQL", sdMySQL, false, "ANALYZE TABLE %1", "SELECT SLEEP(20)"},
    {"Firebird", "FB", sdFirebird, true, nullptr, nullptr},
};

class ExplainServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        E = &Engines[GetParam()];
        auto s = qvtest::ServerSettingsFor(E->Dialect);
        QV_REQUIRE_SERVER(s, E->Name);
        QString err;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QLatin1String(E->DriverId), *s, &err)) << err.toStdString();
        Table = Name(QStringLiteral("qv_ex_%1").arg(qHash(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) % 100000));
        Exec("DROP TABLE " + Table, true);
        Exec("CREATE TABLE " + Table + " (id INTEGER NOT NULL PRIMARY KEY, city VARCHAR(20), amount INTEGER)");
        QSqlDatabase db = Conn.Database();
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO " + Table + " (id, city, amount) VALUES (?, ?, ?)");
        for (int i = 1; i <= 3000; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("c%1").arg(i % 500));
            q.addBindValue(i % 97);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.commit();
        Analyze();
        B.SetDialect(E->Dialect);
        B.SetGenWhere(true);
        T = &AddNode(B.Model, Table, "", {"id", "city", "amount"});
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
        if (SavedConfirm)
            PlanRunConfirm() = SavedConfirm;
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
    void Exec(const QString &sql, bool mayFail = false)
    {
        QSqlQuery q(Conn.Database());
        const bool ok = q.exec(sql);
        if (!mayFail) {
            ASSERT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    QString Plan() const { return PlanTextOf(B.PlanRows); }

    const TEngine *E = nullptr;
    TDBConnection Conn;
    QString Table;
    TOstrivel B;
    TQBTable *T = nullptr;
    int Confirmations = 0;
    TPlanRunConfirm SavedConfirm;
};

TEST_P(ExplainServer, AdvisedIndexTurnsTheFullScanIntoAnIndexRead)
{
    ShowExplainPlan(B, &Conn);
    ASSERT_TRUE(B.IsExplainPlanVisible());
    ASSERT_FALSE(B.PlanRows.empty());
    EXPECT_FALSE(Plan().contains(QLatin1String("error"), Qt::CaseInsensitive)) << Plan().toStdString();
    EXPECT_GE(CountFullScanMarkers(Plan()), 1) << Plan().toStdString();
    EXPECT_EQ(Confirmations, 0);  // the prepared statement's plan is enough, nothing was run
    const TPlanGraphModel graph = BuildPlanGraph(B.PlanRows);
    switch (E->Dialect) {
    case sdPostgreSQL:
        EXPECT_TRUE(B.PlanRows[0].Text.startsWith(QLatin1String("Seq Scan on ") + Table));
        ASSERT_GE(B.PlanRows.size(), 2u);
        EXPECT_EQ(B.PlanRows[1].Level, 1);  // two blanks before the top step's filter
        EXPECT_TRUE(B.PlanRows[1].Text.startsWith(QLatin1String("Filter: ")));
        EXPECT_TRUE(graph.Nodes[0].RowsInfo.startsWith(QLatin1String("rows=")));
        break;
    case sdMySQL:
        ASSERT_EQ(B.PlanRows.size(), 1u);
        EXPECT_EQ(B.PlanRows[0].Text, Table + QStringLiteral(" [ALL] Using where"));
        EXPECT_GT(B.PlanRows[0].Cost, 1000);
        EXPECT_EQ(graph.MaxCost, B.PlanRows[0].Cost);
        break;
    default:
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
    ASSERT_EQ(catalog.Mode, TIndexCatalog::Live) << catalog.Error.toStdString();
    std::vector<TQBPerfFinding> findings = AnalyzePerformance(B.Model, E->Dialect, catalog.Entries);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Severity, QStringLiteral("??  MISSING INDEX"));
    EXPECT_EQ(findings[0].ColumnName, Name("city"));
    // A condition on the key column is covered by the primary key's index in the catalogue.
    AddWhere(B.Model, -1, false, T->Id, Name("id"), woEqual, wvLiteral, "5");
    EXPECT_EQ(AnalyzePerformance(B.Model, E->Dialect, catalog.Entries).size(), 1u);
    B.Model.WhereNodes.pop_back();

    Exec(TrimSQLStatement(findings[0].SuggestedFix));
    Analyze();
    ShowExplainPlan(B, &Conn);
    EXPECT_EQ(CountFullScanMarkers(Plan()), 0) << Plan().toStdString();
    const QString index = SuggestedIndexName(E->Dialect, Table, Name("city"));
    EXPECT_TRUE(Plan().contains(E->Dialect == sdMySQL ? QStringLiteral("[ref]") : index)) << Plan().toStdString();
    catalog = ReadIndexCatalog(&Conn, E->Dialect, &B);
    EXPECT_TRUE(AnalyzePerformance(B.Model, E->Dialect, catalog.Entries).empty());

    bool ok = false;
    const QString text = ExplainPlanText(B, &Conn, TrimSQLStatement(B.GenerateSQL()), &ok);
    EXPECT_TRUE(ok) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    EXPECT_EQ(CountFullScanMarkers(text), 0);
}

TEST_P(ExplainServer, QueryWithParametersIsExplainedWithoutValues)
{
    B.Model.WhereNodes.back()->ValueType = wvParameter;
    ShowExplainPlan(B, &Conn);
    EXPECT_FALSE(Plan().contains(QLatin1String("error"), Qt::CaseInsensitive)) << Plan().toStdString();
    EXPECT_GE(CountFullScanMarkers(Plan()), 1) << Plan().toStdString();
}

TEST_P(ExplainServer, RejectedStatementBecomesOneErrorRow)
{
    T->Name = Name(QStringLiteral("qv_no_such_table"));
    ShowExplainPlan(B, &Conn);
    ASSERT_EQ(B.PlanRows.size(), 1u) << Plan().toStdString();
    EXPECT_TRUE(B.PlanRows[0].Text.startsWith(QLatin1String("EXPLAIN error: "))) << Plan().toStdString();
    EXPECT_EQ(B.PlanRows[0].Cost, -1.0);
    EXPECT_TRUE(B.IsExplainPlanVisible());
}

TEST_P(ExplainServer, TimeOutStopsTheStatementOnTheServer)
{
    if (!E->Sleep)
        GTEST_SKIP() << "no sleep statement";
    const int saved = ExplainTimeoutMs();
    ExplainTimeoutMs() = 500;
    QElapsedTimer clock;
    clock.start();
    const QString sleep = QString::fromLatin1(E->Sleep);
    const TPlanJobEnd end = RunPlanJob(&Conn, [&](TSQLSessionRun &run) {
        QSqlQuery q(run.Db);
        q.exec(sleep);
    }, &B);
    ExplainTimeoutMs() = saved;
    EXPECT_EQ(end, TPlanJobEnd::TimedOut);
    EXPECT_LT(clock.elapsed(), 10000);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExplainServer, ::testing::Range(0, 3), [](const auto &info) {
    return std::string(Engines[info.param].Name);
});

} // namespace
