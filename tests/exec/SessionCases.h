// One editor tab's database session driven through the editor, shared by the
// SQLite cases and the server cases: what each engine needs is a row of data.
#pragma once

#include "editor/results/ResultGrid.h"
#include "editor/results/ResultModel.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qvtest {

// %1 in a statement: a suffix of the test, so parallel runs keep apart.
struct TSessionEngine {
    const char *Name;
    qv::TSQLDialect Dialect;
    const char *Begin;      // typed; null: the editor's BEGIN button
    const char *Rollback;   // typed; null: the editor's ROLLBACK button
    const char *TempTable;  // a table whose rows live as long as the session
    const char *SetVar;     // a session setting ...
    const char *GetVar;     // ... read back in a later run
    const char *VarValue;
    const char *Long;       // runs far longer than the test waits
    const char *ServerId;   // the session's id on the server
    const char *Kill;       // %1: that id; ends the session from a second connection
    const char *DropTemp;   // what the temporary table leaves behind, dropped at the end
    const char *Alive;      // %1: the id; non-zero while the server still holds that session
};

class TSessionFixture {
public:
    qv::TDBConnection Conn;
    qv::TSQLEditor *Editor = nullptr;
    qv::TSQLExecEditorLink *Link = nullptr;
    const TSessionEngine *E = nullptr;
    QString Suffix;

    bool Start(const TSessionEngine &engine, const QStringList &params, QString *error)
    {
        E = &engine;
        Suffix = QString::number(qHash(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) % 100000);
        Conn.Params = params;
        if (!Conn.Open(error))
            return false;
        Exec(QStringLiteral("CREATE TABLE qv_sess_%1 (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20))"));
        Editor = new qv::TSQLEditor(nullptr, false);
        Editor->resize(900, 700);
        Link = qv::InstallSQLExecution(Editor);
        Editor->SetTabConnection(Editor->GetActiveTabId(), &Conn);
        Editor->Dialect = engine.Dialect;
        return true;
    }
    void Stop()
    {
        // The sessions go first: a table another attachment still uses cannot be dropped.
        delete Editor;
        Editor = nullptr;
        if (!Conn.Connected())
            return;
        if (E && E->DropTemp)
            Exec(QString::fromLatin1(E->DropTemp));
        Exec(QStringLiteral("DROP TABLE qv_sess_%1"));
        Conn.Close();
    }
    QString S(const char *sql) const { return QString::fromLatin1(sql).arg(Suffix); }
    bool Exec(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        return q.exec(sql.contains(QLatin1String("%1")) ? sql.arg(Suffix) : sql);
    }
    QVariant Scalar(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        return q.exec(sql.arg(Suffix)) && q.next() ? q.value(0) : QVariant();
    }
    int Tab() const { return Editor->GetActiveTabId(); }
    // Runs one statement in the active tab; true when it succeeded.
    bool Run(const QString &sql, int waitMs = 60000)
    {
        qv::TResultSession *r = Link->Session();
        QSignalSpy done(r, &qv::TResultSession::Finished);
        Editor->SetText(sql);
        Editor->ExecuteQuery();
        if (!done.wait(waitMs))
            return false;
        return done.first().first().toBool();
    }
    bool Run(const char *sql) { return Run(S(sql)); }
    QVariant Value() const
    {
        qv::TResultModel *m = Link->Session()->Model();
        return m && m->rowCount() > 0 ? m->data(m->index(0, 0), Qt::UserRole) : QVariant();
    }
    QString Status() const { return Link->Session()->StatusText; }
    // Waits until the tab's session ran what was queued and its answers arrived.
    void Settle()
    {
        for (int i = 0; i < 1200 && Link->TabBusy(Tab()); ++i)
            QTest::qWait(25);
        QTest::qWait(10);
    }
    bool Step(const char *typed, qv::TTxStep step)
    {
        if (typed)
            return Run(typed);
        if (step == qv::txBegin)
            Editor->BeginTransaction();
        else if (step == qv::txRollback)
            Editor->RollbackTransaction();
        else
            Editor->CommitTransaction();
        Settle();
        return true;
    }
    QString Log() const { return Editor->memMessages->toPlainText(); }
};

// BEGIN, INSERT and ROLLBACK in three runs of one tab: the row is there inside
// the transaction, the tab shows it open, and the rollback takes the row away.
inline void CheckTransactionSpansRuns(TSessionFixture &f)
{
    ASSERT_TRUE(f.Step(f.E->Begin, qv::txBegin)) << f.Status().toStdString();
    ASSERT_TRUE(f.Run("INSERT INTO qv_sess_%1 (id, name) VALUES (1, 'kept')")) << f.Status().toStdString();
    EXPECT_TRUE(f.Editor->TransactionActive()) << f.E->Name;
    EXPECT_TRUE(f.Editor->btnCommitTx->isEnabled());
    EXPECT_TRUE(f.Editor->TabCaption(*f.Editor->ActiveTab()).startsWith(QChar(0x25CF)));
    ASSERT_TRUE(f.Run("SELECT COUNT(*) FROM qv_sess_%1"));
    EXPECT_EQ(f.Value().toInt(), 1) << "the session sees its own insert";
    ASSERT_TRUE(f.Step(f.E->Rollback, qv::txRollback)) << f.Status().toStdString();
    EXPECT_FALSE(f.Editor->TransactionActive());
    EXPECT_FALSE(f.Editor->btnCommitTx->isEnabled());
    ASSERT_TRUE(f.Run("SELECT COUNT(*) FROM qv_sess_%1"));
    EXPECT_EQ(f.Value().toInt(), 0) << "rolled back";
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_sess_%1")).toInt(), 0);
}

// A temporary table and a session setting made in one run are there in the next.
inline void CheckSessionStateLasts(TSessionFixture &f)
{
    ASSERT_TRUE(f.Run(f.E->TempTable)) << f.Status().toStdString();
    ASSERT_TRUE(f.Run("INSERT INTO qv_tmp_%1 (a) VALUES (5)")) << f.Status().toStdString();
    ASSERT_TRUE(f.Run("SELECT a FROM qv_tmp_%1")) << f.Status().toStdString();
    EXPECT_EQ(f.Value().toInt(), 5);
    ASSERT_TRUE(f.Run(f.E->SetVar)) << f.Status().toStdString();
    ASSERT_TRUE(f.Run(f.E->GetVar)) << f.Status().toStdString();
    EXPECT_EQ(f.Value().toString().trimmed(), f.S(f.E->VarValue));
}

// A long statement stops on Cancel, and the session goes on answering.
inline void CheckCancelStopsLongStatement(TSessionFixture &f)
{
    qv::TResultSession *r = f.Link->Session();
    QSignalSpy done(r, &qv::TResultSession::Finished);
    f.Editor->SetText(f.S(f.E->Long));
    f.Editor->ExecuteQuery();
    QTest::qWait(800);
    ASSERT_TRUE(done.isEmpty()) << "the long statement ended on its own: " << f.Status().toStdString();
    EXPECT_TRUE(f.Link->TabBusy(f.Tab()));
    // The window is not held: the editor still takes keys while the statement runs.
    QTest::keyClicks(f.Editor->reEditor, QStringLiteral("x"));
    r->Cancel();
    ASSERT_TRUE(done.wait(30000)) << "Cancel did not stop the statement";
    EXPECT_FALSE(done.first().first().toBool()) << f.Status().toStdString();
    ASSERT_TRUE(f.Run("SELECT COUNT(*) FROM qv_sess_%1")) << f.Status().toStdString();
}

// The server ends the session. Where the link is a socket the tab finds it
// closed before it sends and the run goes through; elsewhere (the embedded
// Firebird engine) that run fails with the server's reason. Either way the run
// after opens a new session and says the state was lost.
inline void CheckLostSessionReconnects(TSessionFixture &f)
{
    ASSERT_TRUE(f.Run(QString::fromLatin1(f.E->ServerId))) << f.Status().toStdString();
    const qint64 id = f.Value().toLongLong();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(f.Exec(QString::fromLatin1(f.E->Kill).arg(id))) << f.Conn.Database().lastError().text().toStdString();
    if (f.E->Alive)
        for (int i = 0; i < 200 && f.Scalar(QString::fromLatin1(f.E->Alive).arg(id)).toInt() != 0; ++i)
            QTest::qWait(25);
    QTest::qWait(100);
    const QString lost = qv::Tr(QStringLiteral("editor.session_lost")), lostTx = qv::Tr(QStringLiteral("editor.session_lost_tx"));
    const bool first = f.Run("SELECT COUNT(*) FROM qv_sess_%1");
    const QString failure = f.Status();
    if (f.E->Alive) {
        EXPECT_TRUE(first) << "the run went to the closed link: " << failure.toStdString();
    } else {
        EXPECT_FALSE(first);
        const QString prefix = qv::Tr(QStringLiteral("msg.error_prefix"));
        EXPECT_GT(failure.size(), prefix.size() + 3) << "no reason given: " << failure.toStdString();
        EXPECT_FALSE(f.Log().contains(lost) || f.Log().contains(lostTx));
    }
    ASSERT_TRUE(f.Run(QString::fromLatin1(f.E->ServerId))) << f.Status().toStdString();
    EXPECT_NE(f.Value().toLongLong(), id);
    EXPECT_TRUE(f.Log().contains(lost) || f.Log().contains(lostTx))
        << f.Log().toStdString() << " after " << failure.toStdString();
}

// The server ends the session inside a transaction, and the user then commits it,
// with the button and as the tab closes: the commit fails and says the
// transaction is lost, where the session that opened again would have committed
// nothing and been taken for it. The row is not there.
inline void CheckCommitAfterALostSessionFails(TSessionFixture &f)
{
    const QString committed = QStringLiteral("Transaction committed.");
    const auto lose = [&f] {
        ASSERT_TRUE(f.Step(f.E->Begin, qv::txBegin)) << f.Status().toStdString();
        ASSERT_TRUE(f.Run("INSERT INTO qv_sess_%1 (id, name) VALUES (1, 'lost')")) << f.Status().toStdString();
        ASSERT_TRUE(f.Editor->TransactionActive());
        ASSERT_TRUE(f.Run(f.E->ServerId)) << f.Status().toStdString();
        const qint64 id = f.Value().toLongLong();
        ASSERT_TRUE(f.Exec(QString::fromLatin1(f.E->Kill).arg(id))) << f.Conn.Database().lastError().text().toStdString();
        if (f.E->Alive)
            for (int i = 0; i < 200 && f.Scalar(QString::fromLatin1(f.E->Alive).arg(id)).toInt() != 0; ++i)
                QTest::qWait(25);
        QTest::qWait(100);
    };
    lose();
    f.Editor->CommitTransaction();
    f.Settle();
    EXPECT_TRUE(f.Log().contains(QStringLiteral("COMMIT error: "))) << f.Log().toStdString();
    EXPECT_FALSE(f.Log().contains(committed)) << f.Log().toStdString();
    EXPECT_FALSE(f.Editor->TransactionActive());
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_sess_%1")).toInt(), 0);

    f.Editor->memMessages->clear();
    lose();
    QString error;
    EXPECT_FALSE(f.Link->EndTabTransaction(f.Tab(), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(f.Log().contains(committed)) << f.Log().toStdString();
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_sess_%1")).toInt(), 0);
}

// Grid edits saved into the user's transaction after the server ended the
// session: nothing is saved, for on the session that opened again they would be
// committed at once, outside the transaction the user may still roll back; every
// change stays pending and the reason is given.
inline void CheckGridSaveAfterALostSessionSavesNothing(TSessionFixture &f)
{
    ASSERT_TRUE(f.Exec(QStringLiteral("INSERT INTO qv_sess_%1 (id, name) VALUES (1, 'first')")));
    QStringList errors;
    qv::SetDialogHook([&](const qv::TDialogRequest &r) {
        if (r.Kind == qv::TDialogKind::Error)
            errors << r.Text;
        return qv::TDialogAnswer{QMessageBox::No, QString()};
    });
    ASSERT_TRUE(f.Step(f.E->Begin, qv::txBegin)) << f.Status().toStdString();
    ASSERT_TRUE(f.Run(f.E->ServerId)) << f.Status().toStdString();
    const qint64 id = f.Value().toLongLong();
    ASSERT_TRUE(f.Run("SELECT id, name FROM qv_sess_%1 ORDER BY id")) << f.Status().toStdString();
    qv::TResultGrid *grid = f.Link->Panel();
    grid->EditToggleButton()->click();
    qv::TResultModel *m = f.Link->Session()->Model();
    ASSERT_TRUE(m->EditMode()) << m->NotEditableReason().toStdString();
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("edited")));
    ASSERT_TRUE(f.Exec(QString::fromLatin1(f.E->Kill).arg(id))) << f.Conn.Database().lastError().text().toStdString();
    if (f.E->Alive)
        for (int i = 0; i < 200 && f.Scalar(QString::fromLatin1(f.E->Alive).arg(id)).toInt() != 0; ++i)
            QTest::qWait(25);
    QTest::qWait(100);
    EXPECT_FALSE(grid->SaveEdits());
    ASSERT_EQ(errors.size(), 1);
    // Where the link is a socket the session opens again first and says why; the embedded
    // Firebird engine fails the save with its own reason.
    if (f.E->Alive)
        EXPECT_TRUE(errors[0].contains(qv::Tr(QStringLiteral("editor.session_lost_tx")))) << errors[0].toStdString();
    EXPECT_TRUE(m->HasPendingChanges());
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT name FROM qv_sess_%1 WHERE id = 1")).toString().trimmed(), QStringLiteral("first"));
}

} // namespace qvtest
