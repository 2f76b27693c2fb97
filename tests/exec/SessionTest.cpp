// An editor tab's own session on SQLite, and what the editor asks before a
// tab with an open transaction closes.
#include "TestSupport.h"

#include "SessionCases.h"
#include "platform/SafeFormat.h"

#include <QUuid>

using namespace qv;
using qvtest::TSessionEngine;

namespace {

const TSessionEngine Sqlite = {"SQLite", sdSQLite, "BEGIN", "ROLLBACK", "CREATE TEMP TABLE qv_tmp_%1 (a INTEGER)",
                               "PRAGMA foreign_keys = ON", "PRAGMA foreign_keys", "1",
                               "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 4000000000) "
                               "SELECT COUNT(*) FROM r",
                               nullptr, nullptr, nullptr};

class SessionSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r.Text;
            return TDialogAnswer{Answers.isEmpty() ? QMessageBox::No : Answers.takeFirst(), QString()};
        });
        const QString file = qvtest::ScratchDir() + QStringLiteral("/sess_%1.db").arg(QUuid::createUuid().toString(QUuid::Id128));
        QString err;
        ASSERT_TRUE(F.Start(Sqlite, {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file}, &err))
            << err.toStdString();
    }
    void TearDown() override
    {
        F.Stop();
        SetDialogHook(nullptr);
    }
    qvtest::TSessionFixture F;
    QStringList Asked;
    QList<QMessageBox::StandardButton> Answers;
};

} // namespace

TEST_F(SessionSqlite, TransactionSpansRuns) { qvtest::CheckTransactionSpansRuns(F); }
TEST_F(SessionSqlite, TemporaryTableAndSettingsLast) { qvtest::CheckSessionStateLasts(F); }
TEST_F(SessionSqlite, CancelStopsLongStatement) { qvtest::CheckCancelStopsLongStatement(F); }

// The editor's own BEGIN button and a typed COMMIT meet in the one session.
TEST_F(SessionSqlite, ButtonsAndTypedStatementsShareTheTransaction)
{
    F.Editor->BeginTransaction();
    F.Settle();
    ASSERT_TRUE(F.Editor->TransactionActive()) << F.Log().toStdString();
    EXPECT_TRUE(F.Log().contains(QLatin1String("[MSG] Transaction started.")));
    ASSERT_TRUE(F.Run("INSERT INTO qv_sess_%1 (id, name) VALUES (1, 'a')"));
    ASSERT_TRUE(F.Run("COMMIT"));
    EXPECT_FALSE(F.Editor->TransactionActive());
    EXPECT_EQ(F.Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_sess_%1")).toInt(), 1);
    // COMMIT with nothing open is not offered.
    EXPECT_FALSE(F.Editor->btnCommitTx->isEnabled());
    EXPECT_TRUE(F.Editor->btnBeginTx->isEnabled());
}

// Closing a tab with an open transaction asks: Cancel keeps the tab and the
// transaction, Yes commits, No rolls back; a tab without one closes unasked.
TEST_F(SessionSqlite, ClosingTabWithTransactionAsks)
{
    const int first = F.Tab();
    const int second = F.Editor->AddTab(QStringLiteral("Second"), QString(), -1);
    F.Editor->SetTabConnection(second, &F.Conn);
    struct Case {
        QMessageBox::StandardButton Answer;
        bool Closed;
        int RowsAfter;
    };
    const Case cases[] = {{QMessageBox::Cancel, false, 0}, {QMessageBox::No, true, 0}, {QMessageBox::Yes, true, 1}};
    int tab = second;
    int id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "answer " << int(c.Answer));
        if (c.Answer != QMessageBox::Cancel) {
            // A fresh tab for every closing answer.
            tab = F.Editor->AddTab(QString(), QString(), -1);
            F.Editor->SetTabConnection(tab, &F.Conn);
        }
        F.Editor->ActivateTab(tab);
        ASSERT_TRUE(F.Run("BEGIN"));
        ASSERT_TRUE(F.Run(QStringLiteral("INSERT INTO qv_sess_%1 (id, name) VALUES (%2, 'x')").arg(F.Suffix).arg(id++)));
        Asked.clear();
        Answers = {c.Answer};
        const QString name = F.Editor->FindTab(tab)->Name;
        F.Editor->CloseTab(tab);
        ASSERT_EQ(Asked.size(), 1);
        EXPECT_EQ(Asked[0], Fmt(Tr(QStringLiteral("editor.session_tx_commit")), name));
        EXPECT_EQ(F.Editor->FindTab(tab) == nullptr, c.Closed);
        F.Settle();
        if (!c.Closed) {
            EXPECT_TRUE(F.Editor->TransactionActive());
            ASSERT_TRUE(F.Run("ROLLBACK"));
        }
        EXPECT_EQ(F.Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_sess_%1")).toInt(), c.RowsAfter);
        if (c.RowsAfter)
            F.Exec(QStringLiteral("DELETE FROM qv_sess_%1"));
    }
    Asked.clear();
    F.Editor->ActivateTab(first);
    F.Editor->CloseTab(second);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(F.Editor->FindTab(second), nullptr);
}

// Two tabs are two sessions: one tab's open transaction is not the other's.
TEST_F(SessionSqlite, TabsHaveSessionsOfTheirOwn)
{
    const int first = F.Tab();
    ASSERT_TRUE(F.Run("BEGIN"));
    ASSERT_TRUE(F.Run("INSERT INTO qv_sess_%1 (id, name) VALUES (1, 'a')"));
    const int second = F.Editor->AddTab(QString(), QString(), -1);
    F.Editor->SetTabConnection(second, &F.Conn);
    EXPECT_FALSE(F.Editor->TransactionActive());
    ASSERT_TRUE(F.Run("PRAGMA read_uncommitted"));
    ASSERT_NE(F.Link->TabSql(first), F.Link->TabSql(second));
    F.Editor->ActivateTab(first);
    EXPECT_TRUE(F.Editor->TransactionActive());
    ASSERT_TRUE(F.Run("ROLLBACK"));
}

// An in-memory database is one database for its connection: the tab's session runs on
// a thread of its own and sees the connection's tables, and what it writes is the
// connection's. A database named by the user's own memory URI has no second way in:
// the tab runs on the connection itself.
TEST(SessionMemory, InMemoryDatabaseIsOneDatabaseForTheSession)
{
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    ASSERT_TRUE(conn.Open());
    ASSERT_TRUE(QSqlQuery(conn.Database()).exec(QStringLiteral("CREATE TABLE m (a INTEGER)")));
    TSQLSession session(&conn);
    EXPECT_FALSE(session.Shared());
    int rows = -1;
    bool elsewhere = false;
    session.RunSync([&](TSQLSessionRun &run) {
        elsewhere = QThread::currentThread() != qApp->thread();
        QSqlQuery q(run.Db);
        if (q.exec(QStringLiteral("INSERT INTO m VALUES (7)")) && q.exec(QStringLiteral("SELECT COUNT(*) FROM m")) && q.next())
            rows = q.value(0).toInt();
    });
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(rows, 1);
    QSqlQuery back(conn.Database());
    ASSERT_TRUE(back.exec(QStringLiteral("SELECT a FROM m")) && back.next());
    EXPECT_EQ(back.value(0).toInt(), 7);
    QString error;
    ASSERT_TRUE(session.TransactionSync(txBegin, &error)) << error.toStdString();
    EXPECT_TRUE(session.InTransaction());
    ASSERT_TRUE(session.TransactionSync(txRollback, &error)) << error.toStdString();
    EXPECT_FALSE(session.InTransaction());

    // Two connections to ":memory:" are two databases, as they always were.
    TDBConnection other;
    other.Params = conn.Params;
    ASSERT_TRUE(other.Open());
    EXPECT_FALSE(QSqlQuery(other.Database()).exec(QStringLiteral("SELECT a FROM m")));

    TDBConnection uri;
    uri.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=file::memory:"), QStringLiteral("QSQLITE_OPEN_URI")};
    ASSERT_TRUE(uri.Open());
    EXPECT_TRUE(TSQLSession(&uri).Shared());
}
