/*
 * Splits a script into statements and runs them one after another on a single connection,
 * collecting counts, time and a summary text. TScriptExecutor posts RunScript as a job to a
 * session, and its log lines and progress come back as queued calls on the executor. The outcome
 * travels in a summary shared by the job and its completion callback, which ends in the Finished
 * signal.
 */
#include "editor/SQLExecScript.h"

#include "editor/SQLExecStatement.h"
#include "editor/SQLExecution.h"
#include "editor/SQLExecutionSession.h"
#include "platform/ConnectionNative.h"
#include "platform/ScriptSplit.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

QStringList SplitScript(const QString &script, TSQLDialect d)
{
    // Lines of a statement are sent joined by CR LF, whatever ended them.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    // Breaks are first reduced to a single LF, so that the step back to CR LF below cannot double
    // a CR that was already there.
    QString text = script;
    text.replace(lineBreak, QStringLiteral("\n"));
    TScriptSplitOptions options;
    options.KeepComments = true;
    options.GoInEveryDialect = true;
    QStringList out;
    for (const TScriptStatement &s : SplitSqlScript(text, d, options))
        out << QString(s.Text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString ScriptSummaryText(const TScriptSummary &s)
{
    QString text = QStringLiteral("Script done: %1 OK, %2 error(s)").arg(s.Ok).arg(s.Errors);
    if (s.Skipped > 0)
        text += QStringLiteral(", %1 not run (cancelled)").arg(s.Skipped);
    return text + QStringLiteral(", ") + ElapsedText(s.ElapsedMs);
}

TScriptSummary RunScript(QSqlDatabase db, const QStringList &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    TScriptSummary sum;
    QElapsedTimer timer;
    timer.start();
    const int n = statements.size();
    for (int i = 0; i < n; ++i) {
        // The flag is looked at between statements, so the one in progress is not cut short here.
        // A cancel seen at i = 3 of 10 gives Skipped = 7.
        if (cancel && cancel->load()) {
            sum.Skipped = n - i;
            break;
        }
        if (progress)
            progress(i + 1, n);
        const QString pos = QStringLiteral("[%1/%2]").arg(i + 1).arg(n);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // An error is logged and counted, and the loop goes on with the next statement. Rows that
        // a query returns are not read.
        if (q.exec(statements[i])) {
            ++sum.Ok;
        } else {
            ++sum.Errors;
            if (log)
                log(pos + QStringLiteral(" ERR: ") + DriverErrorText(db, q.lastError()), true);
        }
    }
    sum.ElapsedMs = timer.elapsed();
    sum.IsError = sum.Errors > 0 || sum.Skipped > 0;
    sum.Text = ScriptSummaryText(sum);
    if (log)
        log(sum.Text, sum.IsError);
    return sum;
}

TScriptExecutor::TScriptExecutor(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<qv::TScriptSummary>();
}

TScriptExecutor::~TScriptExecutor() = default;

bool TScriptExecutor::Start(TSQLSession *session, const QStringList &statements)
{
    if (FBusy || !session)
        return false;
    FBusy = true;
    FSession = session;
    // The posted job may outlive this object, so the lambdas hold a QPointer and test it again
    // when the queued call is delivered.
    QPointer<TScriptExecutor> self(this);
    auto log = [self](const QString &t, bool e) {
        QMetaObject::invokeMethod(self, [self, t, e]() { if (self) emit self->Logged(t, e); }, Qt::QueuedConnection);
    };
    auto prog = [self](int i, int n) {
        QMetaObject::invokeMethod(self, [self, i, n]() { if (self) emit self->Progress(i, n); }, Qt::QueuedConnection);
    };
    auto result = std::make_shared<TScriptSummary>();
    session->Post([statements, result, log, prog](TSQLSessionRun &run) {
        // Without an open connection each statement counts as an error, and the completion
        // callback still reports the summary, so a listener gets its Finished.
        if (!run.Db.isOpen()) {
            result->Errors = statements.size();
            result->IsError = true;
            result->Text = QStringLiteral("Script not run: ") + run.OpenError;
            log(result->Text, true);
            return;
        }
        *result = RunScript(run.Db, statements, log, prog, run.Cancel);
        run.Failed = result->Errors > 0;
    }, [self, result]() {
        if (!self)
            return;
        // Cleared before the signal, so that a slot called directly by Finished can start the next
        // script.
        self->FBusy = false;
        emit self->Finished(*result);
    });
    return true;
}

void TScriptExecutor::Cancel()
{
    if (FBusy && FSession)
        FSession->Cancel();
}

void TScriptExecutor::Wait()
{
    if (FSession)
        FSession->Wait();
}

} // namespace qv
