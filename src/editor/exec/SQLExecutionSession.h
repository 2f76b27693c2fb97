// One database session of an editor tab: a connection of its own, opened from
// the tab's connection parameters and used only by a worker thread that runs
// the tab's jobs (statements, blocks, counts, exports, transaction steps) one
// after the other, so transactions, temporary tables and session settings
// last from one run to the next and the window never waits on the server.
#pragma once

#include "editor/EditorLinks.h"
#include "platform/Connection.h"
#include "platform/SQLDialect.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QThread;
class QWidget;

namespace qv {

class TSQLSessionWorker;
struct TWaitTexts;

// What a job gets: the session's connection, or why it could not be opened.
struct TSQLSessionRun {
    QSqlDatabase Db;
    QString OpenError;          // set (and Db invalid) when the session could not connect
    const std::atomic_bool *Cancel = nullptr;
    bool Failed = false;        // set by the job when a statement failed: the session checks its link then
    // Set when the session opened again for this job because its link broke inside a
    // transaction: the server rolled that transaction back.
    bool LostTransaction = false;
    // Hands fn to the session's own thread at once, ahead of the job's end (a
    // first block shown while the job reads on).
    std::function<void(std::function<void()> fn)> Deliver;
    bool Cancelled() const { return Cancel && Cancel->load(); }
};

class TSQLSession : public QObject {
    Q_OBJECT
public:
    // source: the connection whose parameters the session copies; it stays the
    // caller's. An in-memory SQLite database named by the user's own URI cannot be
    // opened a second time: such a session runs its jobs on the source connection
    // itself, on the caller's thread.
    explicit TSQLSession(TDBConnection *source, QObject *parent = nullptr);
    // Cancels what runs, then closes the connection behind the jobs queued (the
    // server rolls back an open transaction) on the session's thread; waits for
    // that a few milliseconds, then lets it finish on its own: a server that
    // answers neither the statement nor the cancel loses the link. The
    // program's end waits a few seconds at most for such closes.
    ~TSQLSession() override;

    TDBConnection *Source() const { return FSource; }
    TSQLDialect Dialect() const { return FDialect; }
    bool Shared() const { return FShared; }
    static bool CanClone(TDBConnection *source);

    using TJob = std::function<void(TSQLSessionRun &run)>;
    struct TEntry {
        std::atomic_bool Cancel{false};
        std::atomic_bool Running{false};
        bool Cancellable = true;
        // Who takes the job first: the session's thread, once its link is open,
        // or a Cancel, which then ends it here without the server.
        enum { Queued, Started, Dropped };
        std::atomic<int> Step{Queued};
        // Kept for a Cancel that ends the job unstarted; whoever wins Step lets them go.
        bool Droppable = false;
        TJob Job;
        std::function<void()> Done;
    };
    using TJobRef = std::weak_ptr<TEntry>;
    // Queues a job; done runs on this object's thread after it. A cancellable
    // job sees Cancel set when the user cancelled before or while it ran.
    TJobRef Post(TJob job, std::function<void()> done = {}, bool cancellable = true);
    // Cancels one job: before it runs, or on the server while it runs.
    void CancelJob(const TJobRef &job);
    // True when a statement of the session can be stopped on the server.
    bool CanCancelOnServer() const;
    // Runs a job and blocks until it is over (for short jobs whose caller cannot go on without them).
    void RunSync(TJob job);
    // Runs job (behind what is queued) on an open connection and returns once it
    // ran, the window repainting meanwhile and busy taking no input; after a short
    // while a wait saying texts.Waiting shows with Cancel. False with the reason
    // when it did not run: no connection, or Cancel pressed before it started. A
    // Cancel while it runs stops its statement on the server; the job then ends
    // with that statement failed, or with its work done when the stop came too
    // late, and cancelled tells that the user pressed it. job never runs after
    // this returns.
    bool RunWaiting(QWidget *busy, const TJob &job, const TWaitTexts &texts, QString *error, bool *cancelled = nullptr);
    // Starts, commits or rolls back a transaction; done gets the driver's error when it failed.
    void Transaction(TTxStep step, std::function<void(bool ok, const QString &error)> done);
    // The same, blocking until the answer behind whatever is queued before it.
    bool TransactionSync(TTxStep step, QString *error);
    // The same, waiting as RunWaiting does (a commit may wait on another session's
    // lock): a Cancel while it runs leaves the transaction as the server ended it.
    bool TransactionWaiting(QWidget *busy, TTxStep step, QString *error);
    // Opens the connection again once the jobs before it are done (after a
    // lost link); done gets the driver's error, empty when it worked.
    void Reconnect(std::function<void(const QString &error)> done);
    // Cancels what runs and closes the connection in the background; Closed
    // follows, after which deleting the session no longer waits.
    void CloseAsync();

    bool Busy() const { return FPending > 0; }
    // Stops the running statement on the server and every cancellable job queued behind it.
    void Cancel();
    // Blocks until every job queued so far has run (their done calls are then queued).
    void Wait();

    // As known after the last job.
    bool InTransaction() const { return FInTransaction; }
    bool IsOpen() const { return FOpen; }

signals:
    void StateChanged();
    // Reports of the session itself, such as a reconnect that lost the session state.
    void Notice(const QString &text, bool isError);
    void Closed();

private:
    // The job of a transaction step; result gets whether it worked and the driver's error.
    TJob TransactionJob(TTxStep step, const std::shared_ptr<std::pair<bool, QString>> &result);
    void RunEntry(const std::shared_ptr<TEntry> &entry, const TJob &job);
    // Ends a cancelled job that the session's thread has not started (it waits
    // behind another or on a login the server does not answer): the job runs
    // here without a link and its done follows, both queued; false when the
    // thread took it first.
    bool Drop(const std::shared_ptr<TEntry> &entry);
    void Finish(const std::shared_ptr<TEntry> &entry, const std::function<void()> &done);
    void SetState(bool open, bool inTx);
    void CancelOnServer();

    QPointer<TDBConnection> FSource;
    TSQLDialect FDialect = sdStandard;
    QStringList FParams;
    bool FShared = false;
    bool FClosing = false;
    QThread *FThread = nullptr;
    TSQLSessionWorker *FWorker = nullptr;
    QObject *FRelay = nullptr; // on this object's thread: where the worker's answers go

    std::deque<std::shared_ptr<TEntry>> FEntries; // posted and not yet finished, in order
    int FPending = 0;
    bool FInTransaction = false;
    bool FOpen = false;
    // Shared sessions: the transaction state the driver cannot report.
    bool FOwnTx = false;
};

// What the wait of a transaction step says.
TWaitTexts TransactionWaitTexts();

} // namespace qv
