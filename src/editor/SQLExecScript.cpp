#include "editor/SQLExecScript.h"

#include "editor/SQLExecStatement.h"
#include "editor/SQLExecution.h"
#include "platform/ScriptSplit.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtConcurrent>

namespace qv {

QStringList SplitScript(const QString &script, TSQLDialect d)
{
    // Lines of a statement are sent joined by CR LF, whatever ended them.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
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
        if (cancel && cancel->load()) {
            sum.Skipped = n - i;
            break;
        }
        if (progress)
            progress(i + 1, n);
        const QString pos = QStringLiteral("[%1/%2]").arg(i + 1).arg(n);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(statements[i])) {
            ++sum.Ok;
        } else {
            ++sum.Errors;
            if (log)
                log(pos + QStringLiteral(" ERR: ") + q.lastError().text(), true);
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

TScriptExecutor::~TScriptExecutor()
{
    Cancel();
    Wait();
}

bool TScriptExecutor::Start(QSqlDatabase db, const QStringList &statements, bool allowWorker)
{
    if (FBusy)
        return false;
    FBusy = true;
    FCancel = std::make_shared<std::atomic_bool>(false);
    QPointer<TScriptExecutor> self(this);
    auto log = [self](const QString &t, bool e) {
        QMetaObject::invokeMethod(self, [self, t, e]() { if (self) emit self->Logged(t, e); }, Qt::QueuedConnection);
    };
    auto prog = [self](int i, int n) {
        QMetaObject::invokeMethod(self, [self, i, n]() { if (self) emit self->Progress(i, n); }, Qt::QueuedConnection);
    };
    if (!allowWorker || !TSQLExecutor::CanRunOnWorker(db)) {
        const TScriptSummary s = RunScript(db, statements, log, prog, FCancel.get());
        QMetaObject::invokeMethod(this, [this, s]() {
            FBusy = false;
            emit Finished(s);
        }, Qt::QueuedConnection);
        return true;
    }
    const QString source = db.connectionName();
    auto cancel = FCancel;
    auto result = std::make_shared<TScriptSummary>();
    delete FWatcher;
    FWatcher = new QFutureWatcher<void>(this);
    connect(FWatcher, &QFutureWatcher<void>::finished, this, [this, result]() {
        FBusy = false;
        emit Finished(*result);
    });
    FWatcher->setFuture(QtConcurrent::run([source, statements, cancel, result, log, prog]() {
        const QString name = QStringLiteral("qvscript_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase c = QSqlDatabase::cloneDatabase(source, name);
            if (c.open()) {
                *result = RunScript(c, statements, log, prog, cancel.get());
                c.close();
            } else {
                result->Errors = statements.size();
                result->IsError = true;
                result->Text = QStringLiteral("Script not run: ") + c.lastError().text();
                log(result->Text, true);
            }
        }
        QSqlDatabase::removeDatabase(name);
    }));
    return true;
}

void TScriptExecutor::Cancel()
{
    if (FCancel)
        *FCancel = true;
}

void TScriptExecutor::Wait()
{
    if (FWatcher)
        FWatcher->waitForFinished();
}

} // namespace qv
