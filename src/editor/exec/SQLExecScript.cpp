#include "editor/exec/SQLExecScript.h"

#include "editor/exec/SQLExecErrorPlace.h"
#include "editor/exec/SQLExecStatement.h"
#include "editor/exec/SQLExecution.h"
#include "editor/exec/SQLExecutionSession.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionNative.h"
#include "platform/SafeFormat.h"
#include "platform/ScriptSplit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

namespace qv {

std::vector<TScriptStatement> SplitScriptStatements(const QString &script, TSQLDialect d)
{
    // A statement is sent with the script's own line ends, as the engines'
    // clients send it: the engines keep the text of routines and views as sent.
    TScriptSplitOptions options;
    options.KeepComments = true;
    options.GoInEveryDialect = true;
    return SplitSqlScript(script, d, options);
}

void PlaceScriptStatements(const QString &script, std::vector<TScriptStatement> &statements, int originLine, int originColumn)
{
    // The statements come in order, each the script's own text: each is looked for
    // a little past the one before, so the whole walk reads the script once.
    int from = 0, line = originLine, lineStart = -originColumn;
    auto advance = [&](int to) {
        for (int i = from; i < to; ++i)
            if (script[i] == QLatin1Char('\n')) {
                ++line;
                lineStart = i + 1;
            }
        from = to;
    };
    for (TScriptStatement &s : statements) {
        if (s.Text.isEmpty())
            continue;
        const int window = int(s.Text.size()) + 65536;
        const int at = int(QStringView(script).mid(from, window).indexOf(s.Text));
        if (at < 0) {
            // Not the script's text as it stands: its first line of code is the best known place.
            s.TextLine = originLine + s.Line - 1;
            s.TextColumn = 0;
            continue;
        }
        advance(from + at);
        s.TextLine = line;
        s.TextColumn = from - lineStart;
        advance(from + int(s.Text.size()));
    }
}

QStringList SplitScript(const QString &script, TSQLDialect d)
{
    QStringList out;
    std::vector<TScriptStatement> statements = SplitScriptStatements(script, d);
    out.reserve(qsizetype(statements.size()));
    for (TScriptStatement &s : statements)
        out << std::move(s.Text);
    return out;
}

QString ScriptSummaryText(const TScriptSummary &s)
{
    if (s.Lost)
        return Fmt(Tr(QStringLiteral("editor.script.lost")), s.Ok + s.Errors, s.Ok + s.Errors + s.Skipped + s.ClientSkipped,
                   s.Skipped) + QStringLiteral(", ") + ElapsedText(s.ElapsedMs);
    QString text = QStringLiteral("Script done: %1 OK, %2 error(s)").arg(s.Ok).arg(s.Errors);
    if (s.ClientSkipped > 0)
        text += Fmt(Tr(QStringLiteral("editor.script.client_skipped_n")), s.ClientSkipped);
    if (s.Skipped > 0)
        text += QStringLiteral(", %1 not run (cancelled)").arg(s.Skipped);
    return text + QStringLiteral(", ") + ElapsedText(s.ElapsedMs);
}

namespace {

// The SQLite handle behind a QSQLITE connection, or null.
sqlite3 *SqliteHandle(QSqlDatabase db)
{
    if (!db.isValid() || !db.driver() || db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

enum class TNativeRun { Ok, Failed, NotHandled };

// Runs one statement straight on the SQLite handle, as the driver would, but
// without its result object for every statement: a script of many small
// statements spends most of its time there. Texts the driver would refuse
// (more than one statement) are left to it so the message stays its own.
TNativeRun RunOnSqlite(sqlite3 *lite, const QString &sql, QSqlError &error)
{
    // SQLite parses UTF-8; handing it UTF-16 makes it convert the text and then
    // count characters back to find the tail, which costs more than the insert.
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(lite, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
                          QString::fromUtf8(sqlite3_errmsg(lite)), QSqlError::StatementError, QString::number(rc));
        sqlite3_finalize(stmt);
        return TNativeRun::Failed;
    }
    if (tail) {
        const char *end = utf8.constData() + utf8.size();
        while (tail < end && (*tail == ' ' || *tail == '\n' || *tail == '\r' || *tail == '\t'))
            ++tail;
        if (tail < end && !QString::fromUtf8(tail, end - tail).trimmed().isEmpty()) {
            sqlite3_finalize(stmt);
            return TNativeRun::NotHandled;
        }
    }
    if (!stmt)
        return TNativeRun::Ok; // nothing but blanks and comments
    // One step runs a changing statement whole; a query's rows are not read,
    // as the driver reads only its first row on exec.
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const int code = sqlite3_reset(stmt);
        error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                          QString::fromUtf8(sqlite3_errmsg(lite)), QSqlError::ConnectionError, QString::number(code));
        sqlite3_finalize(stmt);
        return TNativeRun::Failed;
    }
    sqlite3_finalize(stmt);
    return TNativeRun::Ok;
}

} // namespace

TClientCommandRun RunClientCommand(QSqlDatabase db, const TScriptStatement &statement)
{
    TClientCommandRun r;
    if (statement.Client == ccUse) {
        QString error;
        if (NativeSelectDatabase(db, statement.Argument, &error)) {
            r.Text = Fmt(Tr(QStringLiteral("editor.script.use_done")), statement.Argument);
        } else {
            r.Ok = false;
            r.Text = error.isEmpty() ? Fmt(Tr(QStringLiteral("editor.script.use_unsupported")), statement.Argument) : error;
        }
        return r;
    }
    // The connection keeps its own dialect, character set, commit rule and
    // database: the other commands of isql have nothing to do here.
    r.Skipped = true;
    r.Text = Fmt(Tr(QStringLiteral("editor.script.client_skipped")), statement.Text);
    return r;
}

namespace {

TSQLDialect DialectOfDriver(const QSqlDatabase &db)
{
    const QString d = db.driverName();
    if (d == QLatin1String("QPSQL"))
        return sdPostgreSQL;
    if (d == QLatin1String("QMYSQL") || d == QLatin1String("QMARIADB"))
        return sdMySQL;
    if (d == QLatin1String("QIBASE"))
        return sdFirebird;
    if (d == QLatin1String("QSQLITE"))
        return sdSQLite;
    return sdStandard;
}

template <class TStatementAt>
TScriptSummary RunEach(QSqlDatabase db, int n, const TStatementAt &at, const TScriptLog &log, const TScriptProgress &progress,
                       const std::atomic_bool *cancel)
{
    TScriptSummary sum;
    QElapsedTimer timer;
    timer.start();
    sqlite3 *lite = SqliteHandle(db);
    // One query object serves every statement the driver runs.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Progress goes to the window by a queued call; a few a second are enough.
    qint64 lastProgress = -1;
    auto place = [n](int i) { return QStringLiteral("[%1/%2] ").arg(i + 1).arg(n); };
    QSqlError error; // built once: each one allocates
    for (int i = 0; i < n; ++i) {
        if (cancel && cancel->load()) {
            sum.Skipped = n - i;
            break;
        }
        if (progress) {
            const qint64 now = timer.elapsed();
            if (lastProgress < 0 || now - lastProgress >= 50 || i + 1 == n) {
                progress(i + 1, n);
                lastProgress = now;
            }
        }
        const TScriptStatement &statement = at(i);
        if (statement.Client != ccNone) {
            const TClientCommandRun c = RunClientCommand(db, statement);
            if (c.Skipped)
                ++sum.ClientSkipped;
            else if (c.Ok)
                ++sum.Ok;
            else
                ++sum.Errors;
            if (log)
                log(place(i) + (c.Ok ? QString() : QStringLiteral("ERR: ")) + c.Text, !c.Ok);
            continue;
        }
        TNativeRun run = lite ? RunOnSqlite(lite, statement.Text, error) : TNativeRun::NotHandled;
        if (run == TNativeRun::NotHandled) {
            run = q.exec(statement.Text) ? TNativeRun::Ok : TNativeRun::Failed;
            if (run == TNativeRun::Failed)
                error = q.lastError();
            q.finish();
        }
        if (run == TNativeRun::Ok) {
            ++sum.Ok;
        } else {
            ++sum.Errors;
            // The engine counts from the statement's start; the log and the marks count as the editor does.
            const TErrorPlace at = statement.TextLine > 0
                                       ? PlaceStatementError(DriverErrorText(db, error), statement.Text, statement.TextLine,
                                                             statement.TextColumn, DialectOfDriver(db), ErrorLinePrefix())
                                       : TErrorPlace{0, -1, DriverErrorText(db, error), false};
            if (at.Line > 0)
                sum.ErrorLines.push_back(at.Line);
            else if (statement.TextLine > 0)
                sum.ErrorLines.push_back(statement.TextLine);
            if (log)
                log(place(i) + QStringLiteral("ERR: ") + at.Text, true);
            // Nothing after a broken link reaches the server: stop here rather
            // than fail every statement left.
            if (!(cancel && cancel->load()) && NativeLinkLost(db, error)) {
                sum.Lost = true;
                sum.Skipped = n - i - 1;
                break;
            }
        }
    }
    sum.ElapsedMs = timer.elapsed();
    sum.IsError = sum.Errors > 0 || sum.Skipped > 0;
    sum.Text = ScriptSummaryText(sum);
    if (log)
        log(sum.Text, sum.IsError);
    return sum;
}

} // namespace

TScriptSummary RunScript(QSqlDatabase db, const std::vector<TScriptStatement> &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    return RunEach(db, int(statements.size()), [&](int i) -> const TScriptStatement & { return statements[size_t(i)]; },
                   log, progress, cancel);
}

TScriptSummary RunScript(QSqlDatabase db, const QStringList &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    TScriptStatement current;
    return RunEach(db, int(statements.size()), [&](int i) -> const TScriptStatement & {
        current.Text = statements[i];
        return current;
    }, log, progress, cancel);
}

TScriptExecutor::TScriptExecutor(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<qv::TScriptSummary>();
}

TScriptExecutor::~TScriptExecutor() = default;

bool TScriptExecutor::Start(TSQLSession *session, const std::vector<TScriptStatement> &statements)
{
    if (FBusy || !session)
        return false;
    FBusy = true;
    FSession = session;
    QPointer<TScriptExecutor> self(this);
    auto log = [self](const QString &t, bool e) {
        QMetaObject::invokeMethod(self, [self, t, e]() { if (self) emit self->Logged(t, e); }, Qt::QueuedConnection);
    };
    auto prog = [self](int i, int n) {
        QMetaObject::invokeMethod(self, [self, i, n]() { if (self) emit self->Progress(i, n); }, Qt::QueuedConnection);
    };
    auto result = std::make_shared<TScriptSummary>();
    session->Post([statements, result, log, prog](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            result->Errors = int(statements.size());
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
