#include "compare/SchemaScriptRun.h"

#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/CancelGroup.h"
#include "platform/Connection.h"
#include "platform/ConnectionLimits.h"
#include "platform/ConnectionNative.h"
#include "platform/SafeFormat.h"
#include "platform/SQLDialectInfo.h"
#include "platform/ScriptSplit.h"
#include "platform/ScriptSplitAhead.h"
#include "platform/SqliteForeignKeys.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>

namespace qv {

QStringList SchemaScriptStatements(const QString &script, TSQLDialect dialect)
{
    QStringList out;
    for (const TScriptStatement &s : SplitSqlScript(script, dialect)) {
        const QString text = s.Text.trimmed();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

namespace {

// The statements one at a time: Next gives false at the end, Total their number.
struct TStatementFeed {
    std::function<bool(QString &)> Next;
    std::function<int()> Total;
};

// A script split ahead of its run, as the editor's script run splits it, and
// counted by the same pass for the progress: it is never held as texts all at once.
TStatementFeed ScriptFeed(TScriptSplitAhead &ahead)
{
    return {[&ahead](QString &text) {
                TScriptStatement st;
                while (ahead.Next(st)) {
                    text = st.Text.trimmed();
                    if (!text.isEmpty())
                        return true;
                }
                return false;
            },
            [&ahead] { return int(ahead.Total(true)); }};
}

TStatementFeed ListFeed(const QStringList &statements)
{
    auto at = std::make_shared<qsizetype>(0);
    return {[&statements, at](QString &text) {
                if (*at >= statements.size())
                    return false;
                text = statements[(*at)++];
                return true;
            },
            [&statements] { return int(statements.size()); }};
}

bool Exec(QSqlDatabase &db, const QString &sql, QString *error, QSqlQuery *result = nullptr)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    if (result)
        *result = std::move(q);
    return true;
}

TSchemaRunReport RunFeed(TDBConnection *connection, TSQLDialect dialect, const TStatementFeed &feed, std::atomic<bool> *cancel,
                         const std::function<void(int, int)> &progress)
{
    TSchemaRunReport r;
    if (!connection || !connection->Connected()) {
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    QSqlDatabase db = connection->Database();
    const TSqliteKeysOff keys(db, dialect == sdSQLite);
    r.Transactional = DialectInfo(dialect).TransactionalDdl && db.transaction();
    auto undo = [&] {
        if (r.Transactional) {
            db.rollback();
            r.RolledBack = true;
        }
    };
    // Every step shows with the whole count, waited for once.
    const int total = progress ? feed.Total() : 0;
    QString statement;
    for (int i = 0; feed.Next(statement); ++i) {
        if (cancel && *cancel) {
            r.Cancelled = true;
            undo();
            return r;
        }
        if (progress)
            progress(i, total);
        QString error;
        if (!Exec(db, statement, &error)) {
            r.FailedStatement = statement;
            r.Error = error.isEmpty() ? QStringLiteral("Statement failed") : error;
            undo();
            return r;
        }
        r.Ran << statement;
    }
    if (r.Transactional) {
        if (const TForeignKeyBreak broken = keys.Check(); broken.Broken) {
            r.FailedStatement = QStringLiteral("PRAGMA foreign_key_check");
            r.Error = broken.Error.isEmpty()
                          ? Fmt(QStringLiteral("A row of %s breaks a foreign key to %s"), broken.Table, broken.Parent)
                          : broken.Error;
            undo();
            return r;
        }
    }
    if (r.Transactional && !db.commit()) {
        r.FailedStatement = QStringLiteral("COMMIT");
        r.Error = db.lastError().text();
        undo();
        return r;
    }
    return r;
}

// A run on a worker, shared with it: the caller may leave while the worker logs in.
struct TOffThreadRun {
    TCancelGroup Stop{TCancelGroup::TStop::AskFirst};
    TSchemaRunReport Report;
};

// A run on a connection of its own, given the connection, the cancel flag and the progress.
using TRunOn = std::function<TSchemaRunReport(TDBConnection *, std::atomic<bool> *, const std::function<void(int, int)> &)>;

// Runs run on a connection of its own on a worker, behind a progress window with Cancel and a
// time limit. The worker holds its own copy of run: the caller may leave while it logs in.
TSchemaRunReport RunOffThread(QWidget *parent, TDBConnection *connection, int total, TRunOn runOn)
{
    if (!connection || !connection->Connected() || !CanOpenCopy(*connection))
        return runOn(connection, nullptr, {}); // only this connection sees the database
    auto run = std::make_shared<TOffThreadRun>();
    QProgressDialog window(parent);
    window.setWindowTitle(Tr(QStringLiteral("tc.run_title")));
    window.setLabelText(Fmt(Tr(QStringLiteral("tc.run_progress")), 0, total));
    window.setCancelButtonText(Tr(QStringLiteral("btn.cancel")));
    window.setRange(0, total);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumDuration(0);
    window.setMinimumSize(window.sizeHint());
    window.setWindowModality(Qt::ApplicationModal);
    QPointer<QProgressDialog> guard(&window);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([run, runOn = std::move(runOn), params = connection->Params, guard] {
        TDBConnection copy;
        QString error;
        run->Stop.BeginLogin();
        const bool opened = copy.OpenCopy(params, &error);
        // Cancelled while it logged in: the caller has gone on, and nothing may run now.
        if (!run->Stop.EndLogin())
            return;
        if (!opened) {
            run->Report.Error = error.isEmpty() ? QStringLiteral("Connection failed") : error;
            return;
        }
        // The statement running on the server stops too, or the connection is given up.
        const std::shared_ptr<TNativeCancel> watched = run->Stop.Watch(copy);
        TSchemaRunReport report = runOn(&copy, &run->Stop.Flag, [guard](int done, int total) {
            QMetaObject::invokeMethod(
                guard.data(), [guard, done, total] {
                    if (!guard)
                        return;
                    guard->setLabelText(Fmt(Tr(QStringLiteral("tc.run_progress")), done, total));
                    guard->setValue(done);
                },
                Qt::QueuedConnection);
        });
        run->Stop.Forget(watched);
        // A statement stopped by Cancel fails: that is the cancel.
        if (run->Stop.Flag && !report.Ok())
            report.Cancelled = true;
        copy.Close();
        run->Report = std::move(report);
    }));
    bool left = false, timedOut = false;
    auto stop = [&] {
        if (run->Stop.Flag)
            return;
        left = run->Stop.CancelAndLeave();
        if (left)
            loop.quit();
    };
    auto pressed = [&] {
        stop();
        // The dialog stays until the run has stopped, its Cancel pressed once.
        if (!left)
            window.show();
        if (QPushButton *button = window.findChild<QPushButton *>())
            button->setEnabled(false);
    };
    // The button, the window's close and Escape all cancel.
    QObject::connect(&window, &QProgressDialog::canceled, &loop, pressed);
    QObject::connect(&window, &QDialog::rejected, &loop, pressed);
    // A server that stops answering does not hold the run past its limit.
    const int limit = ReadConnectionLimits().ScriptRunS;
    QTimer timeLimit;
    timeLimit.setSingleShot(true);
    QObject::connect(&timeLimit, &QTimer::timeout, &loop, [&] {
        if (run->Stop.Flag)
            return; // cancelled already
        timedOut = true;
        stop();
    });
    timeLimit.start(std::chrono::seconds(limit));
    window.show();
    if (!watcher.isFinished() && !left)
        loop.exec();
    window.hide();
    TSchemaRunReport report;
    if (left) {
        report.Cancelled = true; // nothing ran: the run had not logged in
    } else {
        report = run->Report;
    }
    if (timedOut && !report.Ok()) {
        report.Cancelled = false;
        report.Error = Fmt(Tr(QStringLiteral("tree.schema_time_limit")), limit);
    }
    return report;
}

} // namespace

TSchemaRunReport RunSchemaStatements(TDBConnection *connection, TSQLDialect dialect, const QStringList &statements,
                                     std::atomic<bool> *cancel, const std::function<void(int, int)> &progress)
{
    return RunFeed(connection, dialect, ListFeed(statements), cancel, progress);
}

TSchemaRunReport RunSchemaScript(TDBConnection *connection, TSQLDialect dialect, const QString &script, std::atomic<bool> *cancel,
                                 const std::function<void(int, int)> &progress)
{
    TScriptSplitAhead ahead(script, dialect, {});
    return RunFeed(connection, dialect, ScriptFeed(ahead), cancel, progress);
}

TSchemaRunReport RunSchemaStatementsOffThread(QWidget *parent, TDBConnection *connection, TSQLDialect dialect,
                                              const QStringList &statements)
{
    return RunOffThread(parent, connection, int(statements.size()),
                        [dialect, statements](TDBConnection *on, std::atomic<bool> *cancel, const std::function<void(int, int)> &progress) {
                            return RunSchemaStatements(on, dialect, statements, cancel, progress);
                        });
}

TSchemaRunReport RunSchemaScriptOffThread(QWidget *parent, TDBConnection *connection, TSQLDialect dialect, const QString &script,
                                          int total)
{
    return RunOffThread(parent, connection, total,
                        [dialect, script](TDBConnection *on, std::atomic<bool> *cancel, const std::function<void(int, int)> &progress) {
                            return RunSchemaScript(on, dialect, script, cancel, progress);
                        });
}

QString SchemaRunSummary(const TSchemaRunReport &report)
{
    if (report.Ok())
        return Fmt(Tr(QStringLiteral("tc.run_done")), int(report.Ran.size()));
    QString s = report.Cancelled ? Tr(QStringLiteral("tc.run_cancelled"))
                                 : Fmt(Tr(QStringLiteral("tc.run_failed")), report.FailedStatement, report.Error);
    if (report.RolledBack) {
        s += QStringLiteral("\n\n") + Tr(QStringLiteral("tc.run_rolled_back"));
    } else if (!report.Ran.isEmpty()) {
        // Without transactional DDL what ran stays: the user must know exactly what.
        s += QStringLiteral("\n\n") + Fmt(Tr(QStringLiteral("tc.run_kept")), int(report.Ran.size())) + QStringLiteral("\n") +
             report.Ran.join(QLatin1Char('\n'));
    } else {
        s += QStringLiteral("\n\n") + Tr(QStringLiteral("tc.run_nothing"));
    }
    return s;
}

} // namespace qv
