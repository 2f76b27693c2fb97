// Servers that stop answering or restart, on servers of the tests' own: Cancel
// and closing never wait on a silent server, and the program's connections
// recover after a restart.
#include "OwnServer.h"
#include "StallMeter.h"

#include "../../exec/SessionCases.h"
#include "editor/exec/SQLExecScript.h"
#include "editor/exec/SQLExecutionSession.h"
#include "editor/export/ExportRunner.h"
#include "platform/ConnectionNative.h"
#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>
#include <thread>

using namespace qv;
using qvtest::StallLimitMs;
using qvtest::TOwnServer;
using qvtest::TStallMeter;

namespace {

struct TEngine {
    const char *Name;
    TOwnServer::TKind Kind;
    TSQLDialect Dialect;
    const char *Sleep;  // waits on the server far longer than any test
    const char *Rows;   // a million rows
    const char *Sessions; // the ids of the client sessions the server holds
};
const TEngine Engines[] = {
    {"PostgreSQL", TOwnServer::Postgres, sdPostgreSQL, "SELECT pg_sleep(120)", "SELECT g, md5(g::text) FROM generate_series(1, 1000000) g",
     "SELECT pid FROM pg_stat_activity WHERE backend_type = 'client backend'"},
    {"MariaDB", TOwnServer::MariaDb, sdMySQL, "SELECT SLEEP(120)", "SELECT seq, MD5(seq) FROM seq_1_to_1000000",
     "SELECT ID FROM information_schema.PROCESSLIST WHERE COMMAND <> 'Daemon'"},
};

// What a job against a silent server may take after Cancel, and a close.
constexpr qint64 LimitMs = 5000;

std::vector<TScriptStatement> Statements(int n)
{
    std::vector<TScriptStatement> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out[size_t(i)].Text = QStringLiteral("SELECT %1").arg(i);
    return out;
}

class LinkServer : public ::testing::TestWithParam<int> {
protected:
    static std::map<int, std::unique_ptr<TOwnServer>> &Servers()
    {
        static std::map<int, std::unique_ptr<TOwnServer>> servers;
        return servers;
    }
    static void TearDownTestSuite() { Servers().clear(); }

    void SetUp() override
    {
        E = &Engines[GetParam()];
        auto &slot = Servers()[GetParam()];
        if (!slot) {
            slot = std::make_unique<TOwnServer>(E->Kind);
            QString error;
            if (!slot->Start(&error)) {
                slot.reset();
                if (qvtest::ServersRequired())
                    FAIL() << E->Name << ": " << error.toStdString();
                GTEST_SKIP() << E->Name << ": " << error.toStdString();
            }
        }
        Server = slot.get();
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r.Text;
            return TDialogAnswer{QMessageBox::Yes, QString()};
        });
        Conn.Params = Server->Params();
        QString error;
        ASSERT_TRUE(Conn.Open(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (Server)
            Server->Resume();
        Conn.Close();
        SetDialogHook(nullptr);
    }
    // Starts a script of n statements and waits until it is well under way.
    void StartScript(TScriptExecutor &ex, TSQLSession &session, int n)
    {
        QSignalSpy progress(&ex, &TScriptExecutor::Progress);
        ASSERT_TRUE(ex.Start(&session, Statements(n)));
        for (int i = 0; i < 400 && (progress.isEmpty() || progress.last().first().toInt() < 50); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(progress.isEmpty()) << "the script did not start";
    }
    const TEngine *E = nullptr;
    TOwnServer *Server = nullptr;
    TDBConnection Conn;
    QStringList Asked;
};

} // namespace

// A script waits on a server that stopped: Cancel ends it within the limit,
// the summary says it was cancelled, and the tab runs again once the server is back.
TEST_P(LinkServer, CancelEndsScriptOnSilentServer)
{
    TSQLSession session(&Conn);
    TScriptExecutor ex;
    QSignalSpy finished(&ex, &TScriptExecutor::Finished);
    StartScript(ex, session, 10000);
    Server->Pause();
    QTest::qWait(300);
    ASSERT_TRUE(finished.isEmpty()) << "the script ended before the server stopped";
    QElapsedTimer t;
    t.start();
    ex.Cancel();
    ASSERT_TRUE(finished.wait(int(LimitMs))) << "Cancel did not end the script";
    RecordProperty("cancel_to_end_ms", int(t.elapsed()));
    EXPECT_LT(t.elapsed(), LimitMs);
    const auto sum = finished.first().first().value<TScriptSummary>();
    EXPECT_GT(sum.Skipped, 0);
    EXPECT_FALSE(sum.Lost) << "a cancel is no lost link";
    EXPECT_TRUE(sum.Text.contains(Fmt(Tr(QStringLiteral("editor.script.not_run_n")), sum.Skipped))) << sum.Text.toStdString();
    Server->Resume();
    QString error = QStringLiteral("no answer");
    QSignalSpy notice(&session, &TSQLSession::Notice);
    session.RunSync([&](TSQLSessionRun &run) {
        QSqlQuery q(run.Db);
        error = q.exec(QStringLiteral("SELECT 7")) && q.next() && q.value(0).toInt() == 7 ? QString() : run.OpenError;
    });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// A million-row CSV export waits on a server that stopped: Cancel ends it
// within the limit, and no file is written.
TEST_P(LinkServer, CancelEndsExportOnSilentServer)
{
    TSQLSession session(&Conn);
    TExportJob job;
    QSignalSpy finished(&job, &TExportJob::Finished);
    const QString file = qvtest::ScratchDir() + QStringLiteral("/silent-export.csv");
    QFile::remove(file);
    TExportOptions options;
    options.Dialect = E->Dialect;
    job.Start(&session, QString::fromLatin1(E->Rows), efCSV, options, file);
    QTest::qWait(150);
    Server->Pause();
    QTest::qWait(300);
    ASSERT_TRUE(finished.isEmpty()) << "the export ended before the server stopped";
    QElapsedTimer t;
    t.start();
    job.Cancel();
    ASSERT_TRUE(finished.wait(int(LimitMs))) << "Cancel did not end the export";
    RecordProperty("cancel_to_end_ms", int(t.elapsed()));
    EXPECT_LT(t.elapsed(), LimitMs);
    const auto outcome = finished.first().first().value<TExportOutcome>();
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Cancelled) << outcome.Error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// The engines' own cancel and the give-up, as the data compare and the schema
// run use them: a statement waiting on a silent server ends within the limit, and
// once the server is back the link's first statement runs on a link opened anew.
TEST_P(LinkServer, StopEndsStatementOnSilentServer)
{
    std::shared_ptr<TNativeCancel> cancel;
    std::atomic_bool ready{false}, ok{true}, ended{false}, resumed{false}, again{false}, closed{false};
    std::thread worker([&] {
        TDBConnection c;
        c.Params = Server->Params();
        if (!c.Open())
            return;
        cancel = MakeNativeCancel(c.Database(), c.Params);
        ready = true;
        {
            QSqlQuery q(c.Database());
            ok = q.exec(QString::fromLatin1(E->Sleep));
        }
        cancel->Release();
        ended = true;
        while (!resumed)
            QThread::msleep(10);
        // Either the link is opened anew, or the connection says it is closed (the PostgreSQL driver's).
        closed = !c.Database().isOpen();
        QSqlQuery q(c.Database());
        again = q.exec(QStringLiteral("SELECT 1")) && q.next() && q.value(0).toInt() == 1;
    });
    for (int i = 0; i < 500 && !ready; ++i)
        QThread::msleep(10);
    ASSERT_TRUE(ready.load());
    ASSERT_TRUE(cancel);
    QThread::msleep(300);
    Server->Pause();
    QElapsedTimer t;
    t.start();
    cancel->Stop(CancelGraceMs);
    for (int i = 0; i < 2000 && !ended; ++i)
        QThread::msleep(10);
    RecordProperty("cancel_to_end_ms", int(t.elapsed()));
    EXPECT_LT(t.elapsed(), LimitMs);
    EXPECT_FALSE(ok.load());
    Server->Resume();
    resumed = true;
    worker.join();
    EXPECT_TRUE(again.load() || closed.load()) << "the first statement after the server came back failed";
}

// Aborts from other threads while the connection's thread fails on the link
// they shut, and the client library frees what it held for that link: an Abort
// reads nothing of the library's, so it reaches nothing freed (closing a tab
// stops its work twice, and both give up the link).
TEST_P(LinkServer, AbortBesideTheFailingConnectionReachesNothingFreed)
{
    // MariaDB's client frees its side of the link the moment a call fails on it;
    // such a moment is short, so it takes many rounds to meet one.
    const int rounds = E->Kind == TOwnServer::MariaDb ? 2000 : 300;
    for (int round = 0; round < rounds; ++round) {
        TDBConnection c;
        c.Params = Server->Params();
        c.RenewLink = false; // as a session's: a link given up stays so
        ASSERT_TRUE(c.Open());
        const std::shared_ptr<TNativeCancel> cancel = MakeNativeCancel(c.Database(), c.Params);
        ASSERT_TRUE(cancel);
        cancel->WorkStarted();
        std::atomic_bool done{false}, aborted{false};
        std::thread aborter([&] {
            while (!done) {
                cancel->Abort();
                aborted = true;
            }
        });
        while (!aborted)
            std::this_thread::yield();
        bool ran;
        {
            QSqlQuery q(c.Database());
            ran = q.exec(QStringLiteral("SELECT 1"));
        }
        cancel->WorkEnded();
        done = true;
        aborter.join();
        cancel->Release();
        ASSERT_FALSE(ran) << "round " << round << ": the link was not given up";
    }
}

// Closing the editor (tab or program) while a script waits on a silent server
// takes no longer than the limit.
TEST_P(LinkServer, EditorClosesOnSilentServer)
{
    auto *editor = new TSQLEditor(nullptr, false);
    TSQLExecEditorLink *link = InstallSQLExecution(editor);
    editor->SetTabConnection(editor->GetActiveTabId(), &Conn);
    editor->Dialect = E->Dialect;
    QStringList script;
    for (int i = 0; i < 10000; ++i)
        script << QStringLiteral("SELECT %1;").arg(i);
    editor->SetText(script.join(QLatin1Char('\n')));
    QSignalSpy progress(link->Scripts(), &TScriptExecutor::Progress);
    editor->ExecuteScript();
    for (int i = 0; i < 400 && (progress.isEmpty() || progress.last().first().toInt() < 50); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(progress.isEmpty());
    Server->Pause();
    QTest::qWait(300);
    QElapsedTimer t;
    t.start();
    delete editor;
    RecordProperty("close_ms", int(t.elapsed()));
    EXPECT_LT(t.elapsed(), LimitMs);
}

// An editor tab, a whole editor and a result window close while their
// session waits on a server that stopped: idle, in a statement, or reading a
// long result. None holds the window's thread, and the server's sessions end
// once the server is back.
TEST_P(LinkServer, ClosesOnSilentServerWithoutStall)
{
    enum TCloser { clTab, clEditor, clResultWindow };
    const char *const closerNames[] = {"tab", "editor", "result window"};
    const char *const states[][2] = {
        {"idle", "SELECT 1"},
        {"in a statement", E->Dialect == sdPostgreSQL ? "SELECT pg_sleep(4)" : "SELECT SLEEP(4)"},
        {"reading", E->Rows},
    };
    auto sessions = [this] {
        std::set<qint64> ids;
        QSqlQuery q(Conn.Database());
        if (q.exec(QString::fromLatin1(E->Sessions)))
            while (q.next())
                ids.insert(q.value(0).toLongLong());
        return ids;
    };
    for (TCloser closer : {clTab, clEditor, clResultWindow})
        for (const auto &state : states) {
            const std::string name = std::string(closerNames[closer]) + ", " + state[0];
            SCOPED_TRACE(name);
            // Sessions of earlier cases may still end while this one runs: only its own count.
            const std::set<qint64> before = sessions();
            ASSERT_FALSE(before.empty());
            qvtest::TSessionFixture f;
            QPointer<TQueryResultsWindow> window;
            int tab = -1;
            if (closer == clResultWindow) {
                window = new TQueryResultsWindow(&Conn, QString::fromLatin1(state[1]), {}, nullptr);
                window->setAttribute(Qt::WA_DeleteOnClose);
                window->Start();
            } else {
                f.Editor = new TSQLEditor(nullptr, false);
                f.Link = InstallSQLExecution(f.Editor);
                f.Editor->Dialect = E->Dialect;
                f.Editor->SetTabConnection(f.Editor->GetActiveTabId(), &Conn);
                tab = f.Editor->NewTab();
                f.Editor->SetTabConnection(tab, &Conn);
                ASSERT_EQ(f.Editor->GetActiveTabId(), tab);
                ASSERT_TRUE(f.Run(QStringLiteral("SELECT 1"))) << f.Status().toStdString();
                f.Editor->SetText(QString::fromLatin1(state[1]));
                f.Editor->ExecuteQuery();
            }
            QTest::qWait(400);
            std::set<qint64> own;
            for (qint64 id : sessions())
                if (!before.count(id))
                    own.insert(id);
            ASSERT_FALSE(own.empty()) << "no session of its own";
            Server->Pause();
            QTest::qWait(100);
            {
                qvtest::TLogCatcher log;
                TStallMeter meter;
                if (closer == clTab)
                    f.Editor->DropTab(tab);
                else if (closer == clEditor)
                    delete f.Editor;
                else
                    window->close();
                // Long enough for the cancel's give-up to come and go.
                QTest::qWait(int(CancelGraceMs) + 1000);
                RecordProperty("stall_ms " + name, int(meter.WorstMs()));
                EXPECT_LT(meter.WorstMs(), StallLimitMs);
                // Nothing runs on a link that was given up.
                EXPECT_FALSE(log.Lines().join(QLatin1Char('\n')).contains(QLatin1String("not open"))) << log.Lines().join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_TRUE(window.isNull());
            if (closer == clTab)
                delete f.Editor;
            f.Editor = nullptr;
            Server->Resume();
            auto held = [&] {
                int n = 0;
                for (qint64 id : sessions())
                    n += int(own.count(id));
                return n;
            };
            int left = held();
            for (int i = 0; i < 100 && left > 0; ++i) {
                QTest::qWait(100);
                left = held();
            }
            EXPECT_EQ(left, 0) << "the server still holds a closed session";
        }
}

// A tab's statement after the server closed its link (a restart) runs on a
// new link, opened off the window's thread.
TEST_P(LinkServer, StatementAfterRestartWithoutStall)
{
    qvtest::TSessionFixture f;
    f.Editor = new TSQLEditor(nullptr, false);
    f.Link = InstallSQLExecution(f.Editor);
    f.Editor->Dialect = E->Dialect;
    f.Editor->SetTabConnection(f.Editor->GetActiveTabId(), &Conn);
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT 1"))) << f.Status().toStdString();
    QString error;
    ASSERT_TRUE(Server->Restart(&error)) << error.toStdString();
    QTest::qWait(200);
    {
        TStallMeter meter;
        EXPECT_TRUE(f.Run(QStringLiteral("SELECT 2"))) << f.Status().toStdString();
        RecordProperty("renew_stall_ms", int(meter.WorstMs()));
        EXPECT_LT(meter.WorstMs(), StallLimitMs);
    }
    EXPECT_EQ(f.Value().toInt(), 2);
    EXPECT_TRUE(f.Log().contains(Tr(QStringLiteral("editor.session_lost")))) << f.Log().toStdString();
    delete f.Editor;
    f.Editor = nullptr;
}

// After a restart the explorer's connection answers its next query, and says the session was renewed.
TEST_P(LinkServer, ExplorerConnectionRecoversAfterRestart)
{
    QSignalSpy renewed(&Conn, &TDBConnection::LinkRenewed);
    QString error;
    ASSERT_TRUE(Server->Restart(&error)) << error.toStdString();
    QTest::qWait(200);
    QElapsedTimer t;
    t.start();
    QSqlQuery q(Conn.Database());
    // The renewal runs on the thread that asks, the window's here.
    RecordProperty("renew_ms", int(t.elapsed()));
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT 3")) && q.next() && q.value(0).toInt() == 3) << q.lastError().text().toStdString();
    ASSERT_EQ(renewed.size(), 1);
    EXPECT_TRUE(renewed.first().at(1).toString().isEmpty());
}

// After a restart an editor tab's first statement runs, and the tab is told its
// session state (and an open transaction) was lost.
TEST_P(LinkServer, EditorFirstStatementRunsAfterRestart)
{
    qvtest::TSessionFixture f;
    static const qvtest::TSessionEngine engine{"own", sdStandard, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr};
    qvtest::TSessionEngine e = engine;
    e.Dialect = E->Dialect;
    QString error;
    f.E = &e;
    f.Editor = new TSQLEditor(nullptr, false);
    f.Link = InstallSQLExecution(f.Editor);
    f.Editor->SetTabConnection(f.Editor->GetActiveTabId(), &Conn);
    f.Editor->Dialect = E->Dialect;
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT 1")));
    ASSERT_TRUE(f.Run(E->Dialect == sdPostgreSQL ? QStringLiteral("BEGIN") : QStringLiteral("START TRANSACTION")));
    ASSERT_TRUE(f.Editor->TransactionActive());
    ASSERT_TRUE(Server->Restart(&error)) << error.toStdString();
    QTest::qWait(200);
    EXPECT_TRUE(f.Run(QStringLiteral("SELECT 2"))) << f.Status().toStdString();
    EXPECT_EQ(f.Value().toInt(), 2);
    EXPECT_TRUE(f.Log().contains(Tr(QStringLiteral("editor.session_lost_tx")))) << f.Log().toStdString();
    EXPECT_FALSE(f.Editor->TransactionActive());
    delete f.Editor;
    f.Editor = nullptr;
}

// A restart in the middle of a script: the run stops at the loss with one
// error, says how many ran, and reconnects when the user says so.
TEST_P(LinkServer, ScriptStopsAtLostLink)
{
    auto *editor = new TSQLEditor(nullptr, false);
    TSQLExecEditorLink *link = InstallSQLExecution(editor);
    editor->SetTabConnection(editor->GetActiveTabId(), &Conn);
    editor->Dialect = E->Dialect;
    QStringList script;
    for (int i = 0; i < 10000; ++i)
        script << QStringLiteral("SELECT %1;").arg(i);
    editor->SetText(script.join(QLatin1Char('\n')));
    TScriptExecutor *ex = link->Scripts();
    QSignalSpy progress(ex, &TScriptExecutor::Progress);
    QSignalSpy finished(ex, &TScriptExecutor::Finished);
    editor->ExecuteScript();
    for (int i = 0; i < 400 && (progress.isEmpty() || progress.last().first().toInt() < 50); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(progress.isEmpty());
    QString error;
    ASSERT_TRUE(Server->Restart(&error)) << error.toStdString();
    ASSERT_TRUE(finished.wait(30000));
    const auto sum = finished.first().first().value<TScriptSummary>();
    EXPECT_TRUE(sum.Lost);
    EXPECT_EQ(sum.Errors, 1);
    EXPECT_GT(sum.Skipped, 0);
    EXPECT_EQ(sum.Ok + sum.Errors + sum.Skipped, 10000);
    const QString log = editor->memMessages->toPlainText();
    EXPECT_EQ(log.count(QLatin1String("ERR: ")), 1) << log.right(2000).toStdString();
    EXPECT_TRUE(log.contains(Fmt(Tr(QStringLiteral("editor.script.lost")), sum.Ok + sum.Errors, 10000, sum.Skipped)))
        << log.right(500).toStdString();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked.first(), Fmt(Tr(QStringLiteral("editor.script.reconnect_ask")), sum.Ok + sum.Errors));
    for (int i = 0; i < 500 && !editor->memMessages->toPlainText().contains(Tr(QStringLiteral("editor.session.reconnected"))); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(editor->memMessages->toPlainText().contains(Tr(QStringLiteral("editor.session.reconnected"))))
        << editor->memMessages->toPlainText().right(500).toStdString();
    delete editor;
}

INSTANTIATE_TEST_SUITE_P(Engines, LinkServer, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
