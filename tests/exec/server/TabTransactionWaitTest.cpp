// Closing a tab whose transaction's commit waits on the server: a deferred
// trigger at the commit reads a table another session holds locked. The commit
// waits without holding the window, a wait with Cancel shows after a short
// while, Cancel stops the commit (the server ends the transaction, so nothing
// of it is kept) and keeps the tab, and a lock that goes while the commit
// waits lets it through. PostgreSQL alone can hold a commit on a lock of
// another session without changing the server's settings.
#include "PgTableLock.h"
#include "StallMeter.h"
#include "TestSupport.h"
#include "WaitPress.h"

#include "editor/exec/SQLExecEditorLink.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;

namespace {

int Rows(TDBConnection &conn, const QString &table)
{
    QSqlQuery q(conn.Database());
    return q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) && q.next() ? q.value(0).toInt() : -1;
}

bool HasTab(const TSQLEditor &editor, int id)
{
    return std::any_of(editor.Tabs.begin(), editor.Tabs.end(), [id](const TEditorTab &t) { return t.Id == id; });
}

} // namespace

TEST(TabTransactionWait, ACommitWaitingOnAnotherSessionsLockLeavesTheWindowFreeAndCancels)
{
    const auto settings = qvtest::CaseServerSettings(sdPostgreSQL, "PostgreSQL");
    if (!settings)
        GTEST_SKIP() << "PostgreSQL test server not configured";
    const QString table = QStringLiteral("qv_txwait_%1").arg(QCoreApplication::applicationPid());
    const QString locked = table + QStringLiteral("_held");
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(qvtest::OpenServerConnection(conn, QStringLiteral("PG"), *settings, &error)) << error.toStdString();
    QSqlQuery q(conn.Database());
    q.exec(QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(table, locked));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER)").arg(table)));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER)").arg(locked)));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE FUNCTION %1_check() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                      "BEGIN PERFORM count(*) FROM %2; RETURN NULL; END $$").arg(table, locked)));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE CONSTRAINT TRIGGER %1_at_commit AFTER INSERT ON %1 DEFERRABLE INITIALLY DEFERRED "
                                      "FOR EACH ROW EXECUTE FUNCTION %1_check()").arg(table)))
        << q.lastError().text().toStdString();

    QStringList errors;
    SetDialogHook([&](const TDialogRequest &r) {
        // The question asks whether to commit: yes.
        if (r.Kind != TDialogKind::Question)
            errors << r.Text;
        return TDialogAnswer{QMessageBox::Yes, QString()};
    });
    auto *editor = new TSQLEditor(nullptr, false);
    TSQLExecEditorLink *link = InstallSQLExecution(editor);
    editor->Dialect = sdPostgreSQL;
    editor->resize(900, 700);
    editor->show();
    // A tab with a row inserted in its open transaction.
    const auto openTab = [&] {
        const int tab = editor->AddTab(QStringLiteral("tx"), QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table), -1);
        editor->SetTabConnection(tab, &conn);
        editor->BeginTransaction();
        EXPECT_TRUE(QTest::qWaitFor([&] { return link->TabInTransaction(tab); }, 10000));
        QSignalSpy done(link->Session(), &TResultSession::Finished);
        editor->ExecuteQuery();
        EXPECT_TRUE(done.wait(30000));
        EXPECT_TRUE(!done.isEmpty() && done.first().first().toBool()) << link->Session()->StatusText.toStdString();
        return tab;
    };

    // Cancel pressed on the wait: the commit is stopped, the tab stays and nothing was kept.
    {
        const int tab = openTab();
        qvtest::TPgTableLock hold(*settings, locked);
        ASSERT_TRUE(hold.Held());
        errors.clear();
        qvtest::TStallMeter stall;
        qvtest::TWaitPress press;
        editor->CloseTab(tab);
        const bool closed = !HasTab(*editor, tab);
        const qint64 returned = press.Elapsed();
        const qint64 worst = stall.WorstMs();
        hold.Release();
        EXPECT_FALSE(closed);
        qvtest::ExpectPressedWait(press, returned, worst, Tr(QStringLiteral("editor.tx_waiting")));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(Tr(QStringLiteral("msg.wait_cancelled")))) << errors[0].toStdString();
        EXPECT_EQ(Rows(conn, table), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !link->TabInTransaction(tab); }, 5000)) << "the stopped commit still shows a transaction";
        editor->CloseTab(tab);
        EXPECT_FALSE(HasTab(*editor, tab)) << "the tab cannot be closed once its transaction is over";
    }

    // The other session lets go while the commit waits: the commit goes through.
    {
        const int tab = openTab();
        qvtest::TPgTableLock hold(*settings, locked);
        ASSERT_TRUE(hold.Held());
        bool waitShown = false;
        qvtest::ReleaseOnNextWait(Tr(QStringLiteral("editor.tx_waiting")), waitShown, [&] { hold.Release(); });
        errors.clear();
        editor->CloseTab(tab);
        EXPECT_FALSE(HasTab(*editor, tab));
        EXPECT_TRUE(waitShown);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Rows(conn, table), 1);
    }
    delete editor;
    SetDialogHook(nullptr);
    QSqlQuery(conn.Database()).exec(QStringLiteral("DROP TABLE %1, %2").arg(table, locked));
    QSqlQuery(conn.Database()).exec(QStringLiteral("DROP FUNCTION %1_check()").arg(table));
    conn.Close();
}
