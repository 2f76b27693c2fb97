// Cancel ends every run of the editor and the builder within a few seconds, on each
// engine: a long statement, a server that stopped answering (SIGSTOP) in the middle
// of a statement or before the tab's link logged in; F5, a selection, a script, an
// explain and the builder's results window, in the real window.
#include "../../links/server/OwnServer.h"
#include "../WorkAreaFixture.h"

#include "editor/results/ResultGrid.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace qvtest;

namespace {

// Far longer than any test waits, on each engine.
struct TLongEngine {
    const char *Name;
    TSQLDialect Dialect;
    const char *Long;
};
const TLongEngine LongEngines[] = {
    {"PostgreSQL", sdPostgreSQL, "SELECT pg_sleep(120)"},
    {"MariaDB", sdMySQL, "SELECT SLEEP(120)"},
    {"SQLite", sdSQLite, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000000) SELECT COUNT(*) FROM c"},
    {"Firebird", sdFirebird, "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d"},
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
    // The result bar's Cancel.
    QToolButton *GridCancel()
    {
        for (QToolButton *b : W->ExecLink->Panel()->findChildren<QToolButton *>())
            if (b->text() == QStringLiteral("\u25A0"))
                return b;
        return nullptr;
    }
    bool TabBusy() { return W->ExecLink->TabBusy(E->GetActiveTabId()); }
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
