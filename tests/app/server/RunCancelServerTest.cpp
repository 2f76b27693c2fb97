// Cancel ends every run of the editor and the builder within a few seconds, on each
// engine: a long statement, a server that stopped answering (SIGSTOP) in the middle
// of a statement or before the tab's link logged in; F5, a selection, a script, an
// explain and the builder's results window, in the real window.
#include "../../links/server/OwnServer.h"
#include "../WorkAreaFixture.h"
#include "WaitPress.h"

#include "editor/results/ResultGrid.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/run/BuilderRun.h"
#include "platform/SqlQuote.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace qvtest;

namespace {

// Far longer than any test waits, on each engine; SlowView makes a view of one
// column N over as long a query, whose column statistics take as long.
struct TLongEngine {
    const char *Name;
    TSQLDialect Dialect;
    const char *Long;
    const char *SlowView;
};
const TLongEngine LongEngines[] = {
    {"PostgreSQL", sdPostgreSQL, "SELECT pg_sleep(120)", "CREATE VIEW \"QV_SLOW\" AS SELECT 1 AS \"N\" FROM pg_sleep(120)"},
    {"MariaDB", sdMySQL, "SELECT SLEEP(120)", "CREATE VIEW QV_SLOW AS SELECT SLEEP(120) AS N"},
    {"SQLite", sdSQLite, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000000) SELECT COUNT(*) FROM c",
     "CREATE VIEW QV_SLOW AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000000) SELECT x AS N FROM c"},
    {"Firebird", sdFirebird, "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d",
     "CREATE VIEW QV_SLOW (N) AS SELECT 1 FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d"},
};

// How a run is started and what Cancel is pressed on.
enum TRoad { rdF5, rdSelection, rdScript, rdBuilder };
const char *const RoadNames[] = {"F5", "selection", "script", "builder's results window"};

// Cancel must end a run within this, a stopped server's cancel included (it waits
// for the server two seconds before it gives the link up).
constexpr qint64 EndLimitMs = 4500;

struct RunCancel : WorkAreaWindow {
    QStringList ParamsOf(const TLongEngine &e)
    {
        if (e.Dialect == sdSQLite)
            return {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + CreateDb(QStringLiteral("cancel"))};
        const auto s = ServerSettingsFor(e.Dialect);
        if (!s)
            return {};
        QStringList p = {QStringLiteral("DriverID=") + QLatin1String(e.Dialect == sdPostgreSQL ? "PG" : e.Dialect == sdMySQL ? "MySQL" : "FB"),
                         QStringLiteral("Database=") + s->Database, QStringLiteral("User_Name=") + s->User,
                         QStringLiteral("Password=") + s->Password};
        if (!s->Host.isEmpty())
            p << QStringLiteral("Server=") + s->Host;
        if (s->Port > 0)
            p << QStringLiteral("Port=%1").arg(s->Port);
        return p;
    }
    TDBConnection *Open(const QStringList &params, const QString &name)
    {
        auto *conn = new TDBConnection;
        conn->Params = params;
        QString error;
        EXPECT_TRUE(conn->Open(&error)) << error.toStdString();
        X->AddConnection(conn, X->Editor, name, X->QueryBuilder);
        return conn;
    }
    // The first value of sql run with F5; a server just resumed may take a while to log a new link in.
    std::string RunOnce(const QString &sql)
    {
        E->reEditor->setFocus();
        E->SetText(sql);
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        TResultSession *session = W->ExecLink->Session();
        if (!WaitFor([&] { return !session->Busy() && session->HasResult(); }, 20000))
            return "<no result: " + session->StatusText.toStdString() + ">";
        return session->Model()->data(session->Model()->index(0, 0)).toString().toStdString();
    }

    // Starts sql on the road, presses Cancel once it has run for a while, and gives
    // the milliseconds from the press to the run's end (-1: it ended before, -2: it
    // did not end within 20 s).
    QString EndedStatus;
    qint64 CancelRun(TRoad road, TDBConnection *conn, const QString &sql)
    {
        std::unique_ptr<TQueryResultsWindow> results;
        std::function<bool()> busy;
        std::function<void()> press;
        if (road == rdBuilder) {
            results = std::make_unique<TQueryResultsWindow>(conn, sql, QStringList(), W.get());
            results->show();
            results->Start();
            busy = [&] { return results->Session()->Busy(); };
            press = [&] { QTest::mouseClick(results->CancelButton(), Qt::LeftButton); };
        } else {
            E->reEditor->setFocus();
            if (road == rdSelection) {
                E->SetText(QStringLiteral("SELECT 1;\n") + sql + QStringLiteral("\n"));
                QTextCursor c = E->reEditor->textCursor();
                c.setPosition(10);
                c.setPosition(10 + int(sql.size()), QTextCursor::KeepAnchor);
                E->reEditor->setTextCursor(c);
            } else {
                E->SetText(sql + (road == rdScript ? QStringLiteral(";\nSELECT 2;\n") : QString()));
            }
            if (road == rdScript)
                E->ExecuteScript();
            else
                QTest::keyClick(E->reEditor, Qt::Key_F5);
            busy = [&] { return TabBusy(); };
            press = [&] {
                QToolButton *cancel = GridCancel();
                ASSERT_NE(cancel, nullptr);
                ASSERT_TRUE(cancel->isEnabled()) << "the result bar's Cancel is off while the run goes on";
                QTest::mouseClick(cancel, Qt::LeftButton);
            };
        }
        QTest::qWait(700);
        if (!busy()) {
            // What the run said, for a run that ended before Cancel was pressed.
            EndedStatus = road == rdBuilder ? results->Session()->StatusText : W->ExecLink->Session()->StatusText;
            return -1;
        }
        QElapsedTimer pressed;
        pressed.start();
        press();
        if (!WaitFor([&] { return !busy(); }, 20000))
            return -2;
        return pressed.elapsed();
    }

    // The column statistics of QV_SLOW.N, their wait's Cancel pressed a while after it
    // showed (beforePress runs once it showed): the call ends within limitMs of the
    // press, cancelled, and the window's thread is never held.
    void CancelStatistics(TDBConnection *conn, qint64 limitMs, const char *how, const std::function<void()> &beforePress = {})
    {
        const QString sql = ColumnStatsStatement(conn->Dialect(), QStringLiteral("QV_SLOW"), QStringLiteral("N"), true);
        if (beforePress)
            qvtest::OnNextModal([&](QWidget *) { beforePress(); }, false);
        qvtest::TWaitPress press(500);
        qvtest::TStallMeter stall;
        QList<TColumnStatsRow> rows;
        QString error;
        bool cancelled = false;
        EXPECT_FALSE(ReadColumnStats(W.get(), conn, sql, true, &rows, &error, &cancelled));
        const qint64 returned = press.Elapsed();
        EXPECT_TRUE(cancelled) << error.toStdString();
        EXPECT_EQ(error, Tr(QStringLiteral("msg.wait_cancelled")));
        qvtest::ExpectPressedWait(press, returned, stall.WorstMs(), Tr(QStringLiteral("grid.wait_server")), limitMs);
        RecordProperty(std::string("statistics_end_ms ") + conn->DriverID().toStdString() + " " + how, int(returned - press.PressedAt));
    }
    void Exec(TDBConnection *conn, const QString &sql)
    {
        QSqlQuery q(conn->Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
};

} // namespace

// A long statement on each engine, started each way.
TEST_F(RunCancel, CancelEndsALongStatementOnEveryRoad)
{
    for (const TLongEngine &e : LongEngines) {
        SCOPED_TRACE(e.Name);
        const QStringList params = ParamsOf(e);
        if (params.isEmpty()) {
            if (ServersRequired())
                ADD_FAILURE() << e.Name << " test server settings are missing";
            continue;
        }
        TDBConnection *conn = Open(params, QString::fromLatin1(e.Name));
        for (TRoad road : {rdF5, rdSelection, rdScript, rdBuilder}) {
            SCOPED_TRACE(RoadNames[road]);
            const qint64 ended = CancelRun(road, conn, QString::fromLatin1(e.Long));
            EXPECT_NE(ended, -1) << "the statement ended on its own: " << EndedStatus.toStdString();
            EXPECT_NE(ended, -2) << "Cancel did not end the run";
            EXPECT_LT(ended, EndLimitMs);
            RecordProperty(std::string("end_ms ") + e.Name + " " + RoadNames[road], int(ended));
        }
        // The tab runs on afterwards.
        EXPECT_EQ(RunOnce(QStringLiteral("SELECT 7") + SingleRowFrom(e.Dialect)), "7");
        X->CloseAllConnections();
    }
}

// A server that stops answering: in the middle of a statement of a tab whose link is
// open, and before a new tab's link (or the builder's, or an explain's) logged in.
TEST_F(RunCancel, CancelEndsARunOnAStoppedServer)
{
    for (const TOwnEngine &own : OwnEngines) {
        SCOPED_TRACE(own.Name);
        TOwnServer server(own.Kind);
        if (!StartOwnServer(server, own.Name))
            continue;
        TDBConnection *conn = Open(server.Params(), QString::fromLatin1(own.Name));
        for (const bool loggedIn : {true, false}) {
            SCOPED_TRACE(loggedIn ? "stopped while a statement runs" : "stopped before the login");
            for (TRoad road : {rdF5, rdScript, rdBuilder}) {
                SCOPED_TRACE(RoadNames[road]);
                // A new tab opens its own link; a used one has it open.
                E->NewTab();
                ASSERT_EQ(E->ExecConnection, conn);
                if (loggedIn && road != rdBuilder)
                    ASSERT_EQ(RunOnce(QStringLiteral("SELECT 1")), "1");
                server.Pause();
                const qint64 ended = CancelRun(road, conn, QStringLiteral("SELECT 3"));
                server.Resume();
                EXPECT_NE(ended, -1) << "the statement ended on a stopped server";
                EXPECT_NE(ended, -2) << "Cancel did not end the run";
                EXPECT_LT(ended, EndLimitMs);
                RecordProperty(std::string("end_ms ") + own.Name + (loggedIn ? " running " : " login ") + RoadNames[road], int(ended));
            }
        }
        // An explain waits on its own link's login: Cancel in its progress box ends it.
        server.Pause();
        QElapsedTimer pressed;
        QTimer drive;
        drive.setInterval(20);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || !progress->isVisible())
                return;
            drive.stop();
            pressed.start();
            for (QPushButton *b : progress->findChildren<QPushButton *>())
                QTest::mouseClick(b, Qt::LeftButton);
        });
        drive.start();
        QElapsedTimer all;
        all.start();
        ShowExplainPlan(*B, conn, QStringLiteral("SELECT 4"));
        server.Resume();
        ASSERT_TRUE(pressed.isValid()) << "no progress box showed";
        EXPECT_LT(pressed.elapsed(), EndLimitMs);
        RecordProperty(std::string("end_ms ") + own.Name + " explain", int(pressed.elapsed()));
        // Once the server is back the tab runs again.
        EXPECT_EQ(RunOnce(QStringLiteral("SELECT 5")), "5");
        X->CloseAllConnections();
    }
}

// The builder's column statistics of a column whose count takes minutes, on each
// engine: their wait's Cancel ends them, and the connection reads on afterwards.
TEST_F(RunCancel, CancelEndsColumnStatistics)
{
    for (const TLongEngine &e : LongEngines) {
        SCOPED_TRACE(e.Name);
        const QStringList params = ParamsOf(e);
        if (params.isEmpty()) {
            if (ServersRequired())
                ADD_FAILURE() << e.Name << " test server settings are missing";
            continue;
        }
        TDBConnection *conn = Open(params, QString::fromLatin1(e.Name));
        const QString drop = QStringLiteral("DROP VIEW ") + QuoteSqlIdent(QStringLiteral("QV_SLOW"), e.Dialect);
        QSqlQuery(conn->Database()).exec(drop);
        Exec(conn, QString::fromLatin1(e.SlowView));
        CancelStatistics(conn, EndLimitMs, "counting");
        Exec(conn, drop);
        X->CloseAllConnections();
    }
}

// A server that stops answering while the statistics count, or before their link logged in.
TEST_F(RunCancel, CancelEndsColumnStatisticsOnAStoppedServer)
{
    for (const TOwnEngine &own : OwnEngines) {
        SCOPED_TRACE(own.Name);
        TOwnServer server(own.Kind);
        if (!StartOwnServer(server, own.Name))
            continue;
        TDBConnection *conn = Open(server.Params(), QString::fromLatin1(own.Name));
        const TLongEngine &e = LongEngines[own.Kind == TOwnServer::Postgres ? 0 : 1];
        Exec(conn, QString::fromLatin1(e.SlowView));
        {
            SCOPED_TRACE("stopped while the statement runs");
            CancelStatistics(conn, EndLimitMs, "stopped counting", [&] { server.Pause(); });
            server.Resume();
        }
        {
            SCOPED_TRACE("stopped before the login");
            server.Pause();
            CancelStatistics(conn, EndLimitMs, "stopped before login");
            server.Resume();
        }
        // Once the server is back the statistics of a plain table come.
        Exec(conn, QStringLiteral("CREATE TABLE qv_stat_back (n INTEGER)"));
        Exec(conn, QStringLiteral("INSERT INTO qv_stat_back VALUES (4)"));
        QList<TColumnStatsRow> rows;
        QString error;
        ASSERT_TRUE(ReadColumnStats(W.get(), conn, ColumnStatsStatement(conn->Dialect(), QStringLiteral("qv_stat_back"), QStringLiteral("n"), true),
                                    true, &rows, &error))
            << error.toStdString();
        ASSERT_GE(rows.size(), 5);
        EXPECT_EQ(rows[0].Value, "1");
        EXPECT_EQ(rows[4].Value, "4");
        X->CloseAllConnections();
    }
}
