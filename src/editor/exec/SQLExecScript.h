// Script execution: splits a script into statements (bodies, literals, dollar
// quotes and comments stay whole) and runs them one after the other with a log
// and a summary, off the UI thread.
#pragma once

#include "editor/exec/SQLExecutionSession.h"
#include "platform/SQLDialect.h"
#include "platform/ScriptSplit.h"
#include "platform/ScriptSplitAhead.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

// Statements of a script, split by SplitSqlScript (platform/ScriptSplit.h)
// with the editor's rules: a line ending with ";" or a GO line closes a
// statement, unless the line ends inside a literal, a comment, a dollar quote
// or a BEGIN ... END body; comments stay with their statement, statements made
// only of comments are dropped, and a statement keeps the script's own line
// ends. The client commands of the engines' scripts (USE, SET SQL DIALECT ...)
// come marked.
std::vector<TScriptStatement> SplitScriptStatements(const QString &script, TSQLDialect dialect);
// Sets TextLine and TextColumn (1-based) of statements split from script, whose
// first character stands at originLine (1-based) and originColumn (0-based) of the editor.
void PlaceScriptStatements(const QString &script, std::vector<TScriptStatement> &statements, int originLine = 1,
                           int originColumn = 0);
// Whether SplitScriptStatements finds a statement in the script; splits only up to the first.
bool HoldsScriptStatement(const QString &script, TSQLDialect dialect);
// The script split as SplitScriptStatements splits it, on a thread of its own from now
// on: one pass that serves the look for a first statement, the run and its count.
std::shared_ptr<TScriptSplitAhead> SplitScriptAhead(const QString &script, TSQLDialect dialect);
// The texts of SplitScriptStatements.
QStringList SplitScript(const QString &script, TSQLDialect dialect);

struct TScriptSummary {
    int Ok = 0;
    int Errors = 0;
    int Skipped = 0;   // not run because the run was cancelled
    int Stopped = 0;   // not run because the run stopped (an error under ON_ERROR_STOP, a \connect elsewhere)
    int ClientSkipped = 0; // client commands not sent (a note each in the log)
    bool Lost = false; // the link to the server broke: the statements after it were not sent (Skipped)
    bool Refused = false;  // nothing ran: the script holds text the connection cannot send (Text says where)
    qint64 ElapsedMs = 0;
    QString Text;      // "Script done: ..."
    bool IsError = false;
    // The editor lines where the failed statements went wrong (their first line when the engine tells no place).
    std::vector<int> ErrorLines;
};

using TScriptLog = std::function<void(const QString &text, bool isError)>;
using TScriptProgress = std::function<void(int index, int count)>;

// What a script's client commands set for the rest of its run.
struct TScriptClientState {
    QString RestrictKey;      // psql's \restrict: until \unrestrict with this key, no other command
    bool StopOnError = false; // psql's ON_ERROR_STOP
    bool EncodingChanged = false; // the script set the client encoding
    bool AutoDdl = true;          // isql's AUTODDL: DDL commits at once, beside the script's transaction
};

// A client command of a script, done on db as the engine's client does it (USE
// changes the current database, psql's \restrict and \set ON_ERROR_STOP
// hold for the rest of the run) or skipped: Ok with a note for the log, or
// the reason it failed. Stop: the run cannot go on as the client's would
// (psql's \connect to another database).
struct TClientCommandRun {
    bool Ok = true;
    bool Skipped = false;
    bool Stop = false;
    QString Text; // the note, or the error
};
TClientCommandRun RunClientCommand(QSqlDatabase db, const TScriptStatement &statement, TScriptClientState &state);

// Why text cannot be sent as SQL, with the line and column of the first
// character that cannot go: a NUL, which would cut the statement short on the
// server, or, unless bytes go as they stand, a byte that is not UTF-8. The
// text starts at firstLine, firstColumn and is the run's statement-th; empty
// when it can be sent.
QString UnsendableText(QStringView text, bool bytesGo, int statement = 1, int firstLine = 1, int firstColumn = 1);

// Why the statements cannot be sent on db, with the line and column of the
// first character that cannot go (a NUL, which would cut the statement short
// on the server; a byte that is not UTF-8 where the connection sends text);
// empty when they can.
QString ScriptRefusal(QSqlDatabase db, const std::vector<TScriptStatement> &statements);

// Runs one statement of a script that is no client command: its bytes as the
// script holds them, a COPY's rows through the COPY protocol, every row a query
// returns read to its end (a selectable procedure does its work). False with
// the driver's message in error. script: the text a streamed COPY's rows
// stand in (CopyStart, CopyEnd).
bool RunScriptStatement(QSqlDatabase db, const TScriptStatement &statement, const std::atomic_bool *cancel, QString *error,
                        QStringView script = {});

// Runs the statements on the calling thread; client commands are done or
// skipped by RunClientCommand, never sent as SQL. Statements that
// ScriptRefusal refuses leave the run refused before anything runs.
TScriptSummary RunScript(QSqlDatabase db, const std::vector<TScriptStatement> &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel);
// Where a script stands in the editor: its first character at Line (1-based)
// and Column (0-based).
struct TScriptOrigin {
    int Line = 1;
    int Column = 0;
};
// Runs a script as RunScript runs its SplitScriptStatements placed at origin,
// but as it is split: the first statement goes at once, the next ones are
// split on a thread of their own while the server works, and only their places
// are held, never their texts (a COPY's rows stay in the script too). The log's places
// ("[3/12]") wait for the statements' count, which the same split gives once
// it reaches the end.
TScriptSummary RunScriptText(QSqlDatabase db, const QString &script, TSQLDialect dialect, TScriptOrigin origin,
                             const TScriptLog &log, const TScriptProgress &progress, const std::atomic_bool *cancel);
// The same on a split begun by SplitScriptAhead (dialect: the split's), which it takes over.
TScriptSummary RunScriptText(QSqlDatabase db, const std::shared_ptr<TScriptSplitAhead> &split, TSQLDialect dialect,
                             TScriptOrigin origin, const TScriptLog &log, const TScriptProgress &progress,
                             const std::atomic_bool *cancel);
// Runs SQL texts, each sent as it is.
TScriptSummary RunScript(QSqlDatabase db, const QStringList &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel);
QString ScriptSummaryText(const TScriptSummary &s);

// Runs a script as one job of an editor tab's session (so it shares the tab's
// transaction and settings) and reports the log, the progress and the summary
// with queued signals.
class TScriptExecutor : public QObject {
    Q_OBJECT
public:
    explicit TScriptExecutor(QObject *parent = nullptr);
    ~TScriptExecutor() override;
    // False when a script of this executor is still running.
    bool Start(TSQLSession *session, const std::vector<TScriptStatement> &statements);
    // The script run by RunScriptText.
    bool Start(TSQLSession *session, const QString &script, TSQLDialect dialect, TScriptOrigin origin);
    // ... on its split begun by SplitScriptAhead.
    bool Start(TSQLSession *session, std::shared_ptr<TScriptSplitAhead> split, TSQLDialect dialect, TScriptOrigin origin);
    void Cancel();
    bool Busy() const { return FBusy; }
    void Wait();

signals:
    void Logged(const QString &text, bool isError);
    void Progress(int index, int count);
    void Finished(const qv::TScriptSummary &summary);

private:
    using TRun = std::function<TScriptSummary(QSqlDatabase, const TScriptLog &, const TScriptProgress &, const std::atomic_bool *)>;
    // statements: the errors counted when the connection does not open.
    bool Run(TSQLSession *session, std::function<int()> statements, TRun run);

    QPointer<TSQLSession> FSession;
    bool FBusy = false;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::TScriptSummary)
