// Script execution: splits a script into statements (bodies, literals, dollar
// quotes and comments stay whole) and runs them one after the other with a log
// and a summary, off the UI thread.
#pragma once

#include "editor/exec/SQLExecutionSession.h"
#include "platform/SQLDialect.h"
#include "platform/ScriptSplit.h"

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
// Sets TextLine and TextColumn of statements split from script, whose first
// character stands at originLine and originColumn of the editor.
void PlaceScriptStatements(const QString &script, std::vector<TScriptStatement> &statements, int originLine = 1,
                           int originColumn = 0);
// The texts of SplitScriptStatements.
QStringList SplitScript(const QString &script, TSQLDialect dialect);

struct TScriptSummary {
    int Ok = 0;
    int Errors = 0;
    int Skipped = 0;   // not run because the run was cancelled
    int ClientSkipped = 0; // client commands not sent (a note each in the log)
    bool Lost = false; // the link to the server broke: the statements after it were not sent (Skipped)
    qint64 ElapsedMs = 0;
    QString Text;      // "Script done: ..."
    bool IsError = false;
    // The editor lines where the failed statements went wrong (their first line when the engine tells no place).
    std::vector<int> ErrorLines;
};

using TScriptLog = std::function<void(const QString &text, bool isError)>;
using TScriptProgress = std::function<void(int index, int count)>;

// A client command of a script, done on db as the engine's client does it (USE
// changes the current database) or skipped: Ok with a note for the log, or
// the reason it failed.
struct TClientCommandRun {
    bool Ok = true;
    bool Skipped = false;
    QString Text; // the note, or the error
};
TClientCommandRun RunClientCommand(QSqlDatabase db, const TScriptStatement &statement);

// Runs the statements on the calling thread; client commands are done or
// skipped by RunClientCommand, never sent as SQL.
TScriptSummary RunScript(QSqlDatabase db, const std::vector<TScriptStatement> &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel);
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
    void Cancel();
    bool Busy() const { return FBusy; }
    void Wait();

signals:
    void Logged(const QString &text, bool isError);
    void Progress(int index, int count);
    void Finished(const qv::TScriptSummary &summary);

private:
    QPointer<TSQLSession> FSession;
    bool FBusy = false;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::TScriptSummary)
