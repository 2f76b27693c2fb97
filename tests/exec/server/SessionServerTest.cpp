// An editor tab's own session on PostgreSQL, MariaDB and Firebird: state that
// lasts from run to run, cancel, a lost session, and what a MariaDB server may
// not ask of the client.
#include "TestSupport.h"

#include "../SessionCases.h"

#include <QFile>
#include <QThread>

using namespace qv;
using qvtest::TSessionEngine;

namespace {

const TSessionEngine Engines[] = {
    {"PostgreSQL", sdPostgreSQL, "BEGIN", "ROLLBACK", "CREATE TEMP TABLE qv_tmp_%1 (a INTEGER)",
     "SET search_path TO qv_path_%1, public", "SELECT current_setting('search_path')", "qv_path_%1, public",
     "SELECT pg_sleep(120)", "SELECT pg_backend_pid()", "SELECT pg_terminate_backend(%1)", nullptr,
     "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1"},
    {"MariaDB", sdMySQL, "START TRANSACTION", "ROLLBACK", "CREATE TEMPORARY TABLE qv_tmp_%1 (a INTEGER)",
     "SET @qv_kept = 'kept%1'", "SELECT @qv_kept", "kept%1",
     // SLEEP and BENCHMARK end without an error when killed; a long join fails.
     "SELECT COUNT(*) FROM information_schema.columns a, information_schema.columns b, information_schema.columns c", "SELECT CONNECTION_ID()", "KILL %1", nullptr,
     "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1"},
    // Firebird takes no BEGIN statement through the driver: the editor's buttons start and end it.
    {"Firebird", sdFirebird, nullptr, nullptr,
     "CREATE GLOBAL TEMPORARY TABLE qv_tmp_%1 (a INTEGER) ON COMMIT PRESERVE ROWS",
     "SELECT RDB$SET_CONTEXT('USER_SESSION', 'QV_KEPT', 'kept%1') FROM RDB$DATABASE",
     "SELECT RDB$GET_CONTEXT('USER_SESSION', 'QV_KEPT') FROM RDB$DATABASE", "kept%1",
     "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d",
     "SELECT CURRENT_CONNECTION FROM RDB$DATABASE", "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1",
     "DROP TABLE qv_tmp_%1"},
};

const char *const DriverIds[] = {"PG", "MySQL", "FB"};

std::optional<qvtest::TServerSettings> SettingsFor(int i)
{
    if (i == 0) return qvtest::PostgresSettings();
    if (i == 1) return qvtest::MariaDbSettings();
    return qvtest::FirebirdSettings();
}

QStringList ParamsFor(int i, const qvtest::TServerSettings &s)
{
    QStringList p = {QStringLiteral("DriverID=") + QLatin1String(DriverIds[i]), QStringLiteral("Database=") + s.Database,
                     QStringLiteral("User_Name=") + s.User, QStringLiteral("Password=") + s.Password};
    if (!s.Host.isEmpty())
        p << QStringLiteral("Server=") + s.Host;
    if (s.Port > 0)
        p << QStringLiteral("Port=") + QString::number(s.Port);
    return p;
}

class SessionServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        auto s = SettingsFor(GetParam());
        QV_REQUIRE_SERVER(s, Engines[GetParam()].Name);
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::No, QString()}; });
        QString err;
        // The embedded Firebird engine refuses a file another test process holds: wait for it.
        bool open = false;
        for (int attempt = 0; attempt < 100 && !(open = F.Start(Engines[GetParam()], ParamsFor(GetParam(), *s), &err)); ++attempt)
            QThread::msleep(200);
        ASSERT_TRUE(open) << err.toStdString();
    }
    void TearDown() override
    {
        F.Stop();
        SetDialogHook(nullptr);
    }
    qvtest::TSessionFixture F;
};

} // namespace

TEST_P(SessionServer, TransactionSpansRuns) { qvtest::CheckTransactionSpansRuns(F); }

TEST_P(SessionServer, TemporaryTableAndSettingsLast)
{
    qvtest::CheckSessionStateLasts(F);
    // Another connection sees neither the temporary rows nor the setting.
    QSqlQuery q(F.Conn.Database());
    if (q.exec(F.S("SELECT COUNT(*) FROM qv_tmp_%1")) && q.next()) {
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
}

TEST_P(SessionServer, CancelStopsLongStatement) { qvtest::CheckCancelStopsLongStatement(F); }

TEST_P(SessionServer, LostSessionReconnects) { qvtest::CheckLostSessionReconnects(F); }

TEST_P(SessionServer, ACommitAfterTheSessionWasLostFails) { qvtest::CheckCommitAfterALostSessionFails(F); }

TEST_P(SessionServer, GridEditsSavedAfterTheSessionWasLostSaveNothing) { qvtest::CheckGridSaveAfterALostSessionSavesNothing(F); }

INSTANTIATE_TEST_SUITE_P(Engines, SessionServer, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });

// A server that answers a query with a request for a client file gets none.
TEST(SessionMariaDb, LoadDataLocalInfileIsRefused)
{
    auto s = qvtest::MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    const QString file = qvtest::ScratchDir() + QStringLiteral("/infile.csv");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\n2\n");
    f.close();
    TDBConnection conn;
    conn.Params = ParamsFor(1, *s);
    QString err;
    ASSERT_TRUE(conn.Open(&err)) << err.toStdString();
    QSqlQuery q(conn.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE qv_infile (a INTEGER)")) || q.exec(QStringLiteral("DELETE FROM qv_infile")));
    EXPECT_FALSE(q.exec(QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE qv_infile").arg(file)));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM qv_infile")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    q.exec(QStringLiteral("DROP TABLE qv_infile"));
}
