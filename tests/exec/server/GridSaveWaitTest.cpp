// Saving grid edits of rows another session holds locked: the save waits on
// the server without holding the window, a wait with Cancel shows after a
// short while, Cancel stops the save with every change still pending and
// nothing written, and a lock that goes while the save waits lets it through.
#include "ServerHold.h"
#include "StallMeter.h"
#include "TestSupport.h"
#include "WaitPress.h"

#include "editor/exec/SQLExecEditorLink.h"
#include "editor/results/ResultGrid.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each entry drives one full pass of the test. DriverId opens the connection, Dialect picks the
// server settings and the kind of lock, and Name labels the trace.
struct TCase {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
};

const TCase Cases[] = {
    {"PostgreSQL", "PG", sdPostgreSQL},
    {"MariaDB", "MySQL", sdMySQL},
};

// Reads row 1 over the test's own connection, so it shows what the server holds and not what the
// grid displays. A failed query or a missing row gives "?", which equals neither "first" nor
// "edited", so it fails either check.
QString Label(TDBConnection &conn, const QString &table)
{
    QSqlQuery q(conn.Database());
    return q.exec(QStringLiteral("SELECT label FROM %1 WHERE id = 1").arg(table)) && q.next() ? q.value(0).toString() : QStringLiteral("?");
}

} // namespace

TEST(GridSaveWait, ASaveWaitingOnAnotherSessionsLockLeavesTheWindowFreeAndCancels)
{
    QStringList errors;
    // Answers each dialog at once, so no message box can block the run, and keeps its text for the
    // checks. The lambda refers to the local list, so the hook is taken out before the function
    // ends.
    SetDialogHook([&](const TDialogRequest &r) {
        errors << r.Text;
        return TDialogAnswer{QMessageBox::Ok, QString()};
    });
    // The process id keeps test processes that share a server from dropping each other's table.
    const QString table = QStringLiteral("qv_gridwait_%1").arg(QCoreApplication::applicationPid());
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        // A server without settings is passed over and the other one is still tested.
        const auto settings = qvtest::CaseServerSettings(c.Dialect, c.Name);
        if (!settings)
            continue;
        TDBConnection conn;
        QString error;
        ASSERT_TRUE(qvtest::OpenServerConnection(conn, QString::fromLatin1(c.DriverId), *settings, &error)) << error.toStdString();
        QSqlQuery q(conn.Database());
        q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, label VARCHAR(20))").arg(table)));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'first'), (2, 'second')").arg(table)));

        auto *editor = new TSQLEditor(nullptr, false);
        TSQLExecEditorLink *link = InstallSQLExecution(editor);
        editor->Dialect = c.Dialect;
        editor->SetTabConnection(editor->GetActiveTabId(), &conn);
        editor->resize(900, 700);
        editor->show();
        // The spy has to exist before the query starts, or a Finished signal sent early would be
        // missed. Its first argument tells whether the run succeeded.
        QSignalSpy done(link->Session(), &TResultSession::Finished);
        editor->SetText(QStringLiteral("SELECT id, label FROM %1 ORDER BY id").arg(table));
        editor->ExecuteQuery();
        ASSERT_TRUE(done.wait(30000));
        ASSERT_TRUE(done.first().first().toBool()) << link->Session()->StatusText.toStdString();
        TResultGrid *grid = link->Panel();
        grid->EditToggleButton()->click();
        TResultModel *m = link->Session()->Model();
        ASSERT_TRUE(m->EditMode()) << m->NotEditableReason().toStdString();
        // ORDER BY id puts id 1 in row 0, and column 1 is label. This is the same row the holds
        // below lock, so the save must run into the lock.
        ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("edited")));

        // Cancel pressed on the wait.
        {
            qvtest::TServerHold hold(c.Dialect, *settings, table, QStringLiteral("id = 1"));
            ASSERT_TRUE(hold.Held());
            errors.clear();
            // The meter and the press start before SaveEdits, which returns only when the save has
            // ended. Both readings are taken before the lock is released, so the time of the
            // release does not count.
            qvtest::TStallMeter stall;
            qvtest::TWaitPress press;
            const bool saved = grid->SaveEdits();
            const qint64 returned = press.Elapsed();
            const qint64 worst = stall.WorstMs();
            hold.Release();
            EXPECT_FALSE(saved);
            qvtest::ExpectPressedWait(press, returned, worst, Tr(QStringLiteral("grid.wait_server")));
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(Tr(QStringLiteral("msg.wait_cancelled")))) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(Tr(QStringLiteral("edit.err_not_saved")))) << errors[0].toStdString();
            EXPECT_TRUE(m->HasPendingChanges());
            // The edit must remain pending here, because the next block saves that same change
            // without entering it again.
            EXPECT_EQ(Label(conn, table), QStringLiteral("first"));
        }

        // The other session lets go while the save waits: the save goes through.
        {
            qvtest::TServerHold hold(c.Dialect, *settings, table, QStringLiteral("id = 1"));
            ASSERT_TRUE(hold.Held());
            bool waitShown = false;
            // Set up before SaveEdits, since the calling code gets no turn while the save waits.
            // If no wait appeared, waitShown would stay false.
            qvtest::ReleaseOnNextWait(Tr(QStringLiteral("grid.wait_server")), waitShown, [&] { hold.Release(); });
            errors.clear();
            EXPECT_TRUE(grid->SaveEdits()) << errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(waitShown);
            EXPECT_FALSE(m->HasPendingChanges());
            EXPECT_EQ(Label(conn, table), QStringLiteral("edited"));
        }
        // The editor was given a pointer to conn, so it goes before the connection closes and conn
        // leaves scope.
        delete editor;
        QSqlQuery(conn.Database()).exec(QStringLiteral("DROP TABLE %1").arg(table));
        conn.Close();
    }
    SetDialogHook(nullptr);
}
