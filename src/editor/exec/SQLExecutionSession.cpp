#include "editor/exec/SQLExecutionSession.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SQLDialectInfo.h"
#include "platform/ConnectionNative.h"
#include "platform/OffThread.h"

#include <QCoreApplication>
#include <QPromise>
#include <QSemaphore>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>

namespace qv {

namespace {

// How each engine's session is watched where its client library cannot tell.
struct TSessionRule {
    TSQLDialect Dialect;
    const char *TxStateQuery; // first column non-zero: a transaction is open
    bool Ping;                // after a failed statement, a SELECT 1 asks whether the session still answers
};
const TSessionRule SessionRules[] = {
    {sdFirebird, nullptr, true},
    {sdInterBase, nullptr, true},
    // @@in_transaction also sees the implicit commit of DDL and autocommit switched off.
    {sdMySQL, "SELECT @@in_transaction", true},
    {sdSQLServer, "SELECT @@TRANCOUNT", true},
    {sdPostgreSQL, nullptr, true},
    {sdOracle, nullptr, true},
    {sdSQLite, nullptr, false},
    {sdStandard, nullptr, true},
};

// How long a closing session's thread may take before its link is given up: a
// server that answers neither the statement nor the cancel.
constexpr int CloseWaitMs = CancelGraceMs + 1500;
// How long deleting a session waits for its close before it lets the thread
// close on its own: well inside what the window's thread may be held.
constexpr int CloseAwaitMs = 10;

const TSessionRule &RuleFor(TSQLDialect d)
{
    for (const TSessionRule &r : SessionRules)
        if (r.Dialect == d)
            return r;
    return SessionRules[std::size(SessionRules) - 1];
}

bool IsInMemorySqlite(const QString &driverId, const QString &database)
{
    if (DialectOfDriverId(driverId) != sdSQLite)
        return false;
    return database.isEmpty() || database == QLatin1String(":memory:") || database.startsWith(QLatin1String("file::memory:")) ||
           database.contains(QLatin1String("mode=memory"));
}

QString LostStateText(bool hadTransaction)
{
    return Tr(hadTransaction ? QStringLiteral("editor.session_lost_tx") : QStringLiteral("editor.session_lost"));
}

// Where a cancel from the window finds the running session.
struct TCancelPoint {
    std::mutex Mutex;
    std::shared_ptr<TNativeCancel> Native;
};

} // namespace

// Lives on the session's thread; only that thread touches the connection.
class TSQLSessionWorker : public QObject {
public:
    QStringList Params;
    TSQLDialect Dialect = sdStandard;
    std::shared_ptr<TCancelPoint> CancelPoint = std::make_shared<TCancelPoint>();
    std::unique_ptr<TDBConnection> Conn;
    bool Lost = false;          // the link broke; the next open says what was lost
    bool LostInTx = false;
    bool OwnTx = false;         // a transaction the driver started (engines that cannot report one)
    bool InTx = false;
    qint64 OpenedId = -1;       // the server's id of the session when it opened

    bool Connected() const { return Conn && Conn->Connected(); }

    std::shared_ptr<TNativeCancel> Native()
    {
        std::lock_guard<std::mutex> lock(CancelPoint->Mutex);
        return CancelPoint->Native;
    }

    bool Open(QString *error)
    {
        Conn = std::make_unique<TDBConnection>();
        Conn->Params = Params;
        // The session finds a dead link itself: it must let go of the cancel first.
        Conn->RenewLink = false;
        // A server that accepts the connection and then says nothing must not hold the tab for good.
        if (Dialect == sdPostgreSQL || Dialect == sdMySQL)
            Conn->LimitLogin();
        if (!Conn->Open(error)) {
            Conn.reset();
            return false;
        }
        OpenedId = NativeSessionId(Conn->Database());
        std::lock_guard<std::mutex> lock(CancelPoint->Mutex);
        CancelPoint->Native = MakeNativeCancel(Conn->Database(), Params);
        return true;
    }

    void Close()
    {
        {
            std::lock_guard<std::mutex> lock(CancelPoint->Mutex);
            if (CancelPoint->Native)
                CancelPoint->Native->Release();
            CancelPoint->Native.reset();
        }
        Conn.reset();
        OwnTx = false;
        InTx = false;
    }

    bool Alive()
    {
        QSqlDatabase db = Conn->Database();
        if (NativeConnectionBroken(db))
            return false;
        if (RuleFor(Dialect).Ping) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT 1") + SingleRowFrom(Dialect)))
                return false;
        } else if (!db.isOpen()) {
            return false;
        }
        // Answering is not enough: a new session behind the same handle has lost the old one's state.
        return OpenedId < 0 || NativeSessionId(db) == OpenedId;
    }

    // answered: the server's last answer was no error left by a cancel.
    bool TransactionOpen(bool answered = true)
    {
        QSqlDatabase db = Conn->Database();
        switch (NativeTransactionState(db)) {
        case TNativeTxState::Idle: return false;
        case TNativeTxState::InTransaction: return true;
        case TNativeTxState::Unknown: break;
        }
        // The last answer's status says it without a statement of its own, which
        // after a long one waits on the server's clean-up of it. A failed job's
        // ping answered last, so only a cancel's error leaves an old status.
        switch (answered ? NativeMyTransactionState(db) : TNativeTxState::Unknown) {
        case TNativeTxState::Idle: return OwnTx;
        case TNativeTxState::InTransaction: return true;
        case TNativeTxState::Unknown: break;
        }
        if (const char *sql = RuleFor(Dialect).TxStateQuery) {
            QSqlQuery q(db);
            if (q.exec(QString::fromLatin1(sql)) && q.next())
                return q.value(0).toLongLong() != 0 || OwnTx;
        }
        return OwnTx;
    }

    // Opens the session when it is not, runs the job, then looks at what it left.
    // False when a Cancel took the job before it started (it ended without the server).
    bool Run(TSQLSessionRun &run, const TSQLSession::TJob &job, QString *notice, TSQLSession::TEntry &entry)
    {
        // A server that restarted closed the link: open a new one rather than
        // lose the job's first statement to the old.
        if (Connected() && NativeLinkGone(Conn->Database())) {
            LostInTx = InTx;
            Close();
            Lost = true;
        }
        if (!Connected()) {
            QString err;
            if (!Open(&err)) {
                run.OpenError = err;
            } else if (Lost) {
                *notice = LostStateText(LostInTx);
                run.LostTransaction = LostInTx;
                Lost = false;
            }
        }
        int queued = TSQLSession::TEntry::Queued;
        if (!entry.Step.compare_exchange_strong(queued, TSQLSession::TEntry::Started)) {
            if (Connected())
                InTx = TransactionOpen();
            return false;
        }
        // What the job holds goes on this thread, as the job's own copy does.
        entry.Job = {};
        entry.Done = {};
        if (Connected())
            run.Db = Conn->Database();
        std::shared_ptr<TNativeCancel> native = Native();
        if (native)
            native->WorkStarted();
        job(run);
        if (native)
            native->WorkEnded();
        // The job's copy of the connection goes before the connection may close.
        run.Db = QSqlDatabase();
        if (!Conn)
            return true;
        // The driver closes its side itself when it sees the server gone.
        if (!Connected() || (run.Failed && !Alive())) {
            LostInTx = InTx;
            Close();
            Lost = true;
            return true;
        }
        InTx = TransactionOpen(!run.Cancelled());
        return true;
    }
};

TSQLSession::TSQLSession(TDBConnection *source, QObject *parent) : QObject(parent), FSource(source)
{
    if (source) {
        FDialect = source->Dialect();
        FParams = source->CopyParams();
    }
    FShared = !CanClone(source);
    FOpen = source && source->Connected();
    if (FShared)
        return;
    FThread = new QThread;
    FThread->setObjectName(QStringLiteral("qv-session"));
    FRelay = new QObject;
    FWorker = new TSQLSessionWorker;
    FWorker->Params = FParams;
    FWorker->Dialect = FDialect;
    FWorker->moveToThread(FThread);
    FThread->start();
}

namespace {

// Session threads let go by their owners and still closing. The program's end
// waits for them a little, so a server that answers sees its sessions end.
struct TClosingThreads {
    std::mutex Mutex;
    std::condition_variable Done;
    int Count = 0;
};

TClosingThreads &ClosingThreads()
{
    // Never destroyed: a closing thread may end after the statics of the program.
    static auto *closing = new TClosingThreads;
    return *closing;
}

void WaitForClosingThreads()
{
    TClosingThreads &c = ClosingThreads();
    std::unique_lock<std::mutex> lock(c.Mutex);
    c.Done.wait_for(lock, std::chrono::milliseconds(CloseWaitMs + 1000), [&] { return c.Count == 0; });
}

// Waits, off the window's thread, for a session's thread to close its connection:
// gives the link up when the server answers neither the statement nor the
// cancel, then frees the thread, its worker and the relay.
void LetGo(QThread *thread, TSQLSessionWorker *worker, QObject *relay)
{
    {
        TClosingThreads &c = ClosingThreads();
        std::lock_guard<std::mutex> lock(c.Mutex);
        static const bool waitsAtExit = [] {
            qAddPostRoutine(WaitForClosingThreads);
            return true;
        }();
        Q_UNUSED(waitsAtExit);
        ++c.Count;
    }
    std::thread([thread, worker, relay]() {
        if (!thread->wait(QDeadlineTimer(CloseWaitMs))) {
            if (std::shared_ptr<TNativeCancel> native = worker->Native())
                native->Abort();
            // Still held (a connect that waits on a silent server) until its login time runs out.
            thread->wait();
        }
        delete worker;
        relay->deleteLater();
        thread->deleteLater();
        TClosingThreads &c = ClosingThreads();
        std::lock_guard<std::mutex> lock(c.Mutex);
        --c.Count;
        c.Done.notify_all();
    }).detach();
}

} // namespace

TSQLSession::~TSQLSession()
{
    if (!FThread)
        return;
    if (FThread->isFinished()) {
        delete FWorker;
        delete FThread;
        delete FRelay;
        return;
    }
    Cancel();
    TSQLSessionWorker *w = FWorker;
    // Behind every job queued so far, so the connection sees them in order.
    QMetaObject::invokeMethod(w, [w]() {
        w->Close();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    // A server that answers is closed on before the owner goes on (a table the
    // session used can then be dropped); the window never waits longer.
    if (FThread->wait(QDeadlineTimer(CloseAwaitMs))) {
        delete FWorker;
        delete FThread;
        delete FRelay;
        return;
    }
    LetGo(FThread, FWorker, FRelay);
}

bool TSQLSession::CanClone(TDBConnection *source)
{
    if (!source)
        return false;
    // A memory database the connection holds under a name of its own is reached by a
    // second link through that name (local data files are loaded into one such);
    // one named by the user's own URI is that link's alone.
    if (source->MemoryName().isEmpty() && IsInMemorySqlite(source->DriverID(), source->Param(QStringLiteral("Database"))))
        return false;
    return QtDriverForDriverID(source->DriverID()) != QString();
}

TSQLSession::TJobRef TSQLSession::Post(TJob job, std::function<void()> done, bool cancellable)
{
    auto entry = std::make_shared<TEntry>();
    entry->Cancellable = cancellable;
    if (cancellable && !FShared && !FClosing) {
        entry->Droppable = true;
        entry->Job = job;
        entry->Done = done;
    }
    FEntries.push_back(entry);
    ++FPending;
    if (FShared || FClosing) {
        RunEntry(entry, job);
        QPointer<TSQLSession> self(this);
        QMetaObject::invokeMethod(this, [self, entry, done]() {
            if (self)
                self->Finish(entry, done);
        }, Qt::QueuedConnection);
        return entry;
    }
    auto *w = FWorker;
    // Answers go to the relay, which outlives the thread even when the session
    // gave up waiting for it.
    QObject *owner = FRelay;
    QPointer<TSQLSession> self(this);
    QMetaObject::invokeMethod(w, [w, owner, self, entry, job, done]() {
        TSQLSessionRun run;
        run.Cancel = &entry->Cancel;
        run.Deliver = [owner](std::function<void()> fn) { QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection); };
        QString notice;
        entry->Running = true;
        const bool ran = w->Run(run, job, &notice, *entry);
        entry->Running = false;
        const bool open = w->Connected();
        const bool inTx = open && w->InTx;
        QMetaObject::invokeMethod(owner, [self, entry, done, notice, open, inTx, ran]() {
            if (!self)
                return;
            if (!notice.isEmpty())
                emit self->Notice(notice, true);
            self->SetState(open, inTx);
            if (ran)
                self->Finish(entry, done);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return entry;
}

void TSQLSession::CancelJob(const TJobRef &job)
{
    const std::shared_ptr<TEntry> entry = job.lock();
    if (!entry || !entry->Cancellable)
        return;
    entry->Cancel = true;
    if (Drop(entry))
        return;
    if (entry->Running && !FShared)
        CancelOnServer();
}

bool TSQLSession::Drop(const std::shared_ptr<TEntry> &entry)
{
    if (FShared || !entry->Droppable)
        return false;
    int queued = TEntry::Queued;
    if (!entry->Step.compare_exchange_strong(queued, TEntry::Dropped))
        return false;
    // Queued, so the caller of Cancel sees its answer as it sees the others: later.
    QPointer<TSQLSession> self(this);
    QMetaObject::invokeMethod(this, [self, entry]() {
        if (!self)
            return;
        TSQLSessionRun run;
        run.Cancel = &entry->Cancel;
        run.OpenError = Tr(QStringLiteral("msg.wait_cancelled"));
        run.Deliver = [self](std::function<void()> fn) {
            if (self)
                QMetaObject::invokeMethod(self, std::move(fn), Qt::QueuedConnection);
        };
        entry->Job(run);
        const std::function<void()> done = std::move(entry->Done);
        entry->Job = {};
        self->Finish(entry, done);
    }, Qt::QueuedConnection);
    return true;
}

// Shared sessions run the job here and now on the source connection.
void TSQLSession::RunEntry(const std::shared_ptr<TEntry> &entry, const TJob &job)
{
    TSQLSessionRun run;
    run.Cancel = &entry->Cancel;
    run.Deliver = [this](std::function<void()> fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); };
    if (FClosing)
        run.OpenError = Tr(QStringLiteral("editor.session_closed"));
    else if (!FSource || !FSource->Connected())
        run.OpenError = Tr(QStringLiteral("editor.conn_closed"));
    else
        run.Db = FSource->Database();
    job(run);
    bool inTx = false;
    if (run.Db.isOpen()) {
        const TNativeTxState s = NativeTransactionState(run.Db);
        inTx = s == TNativeTxState::Unknown ? FOwnTx : s == TNativeTxState::InTransaction;
    }
    SetState(FSource && FSource->Connected(), inTx);
}

void TSQLSession::Finish(const std::shared_ptr<TEntry> &entry, const std::function<void()> &done)
{
    auto it = std::find(FEntries.begin(), FEntries.end(), entry);
    if (it != FEntries.end())
        FEntries.erase(it);
    --FPending;
    if (done)
        done();
}

void TSQLSession::SetState(bool open, bool inTx)
{
    if (open == FOpen && inTx == FInTransaction)
        return;
    FOpen = open;
    FInTransaction = inTx;
    emit StateChanged();
}

void TSQLSession::RunSync(TJob job)
{
    if (FShared || FClosing) {
        Post(std::move(job));
        return;
    }
    QSemaphore done;
    Post([&done, job](TSQLSessionRun &run) {
        job(run);
        done.release();
    }, {}, false);
    done.acquire();
}

TSQLSession::TJob TSQLSession::TransactionJob(TTxStep step, const std::shared_ptr<std::pair<bool, QString>> &result)
{
    const bool shared = FShared;
    TSQLSessionWorker *w = FWorker;
    bool *ownTx = &FOwnTx;
    return [step, result, shared, w, ownTx](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            result->second = run.OpenError.isEmpty() ? Tr(QStringLiteral("editor.conn_closed")) : run.OpenError;
            return;
        }
        // A commit on the new session would commit nothing and be taken for the lost transaction's.
        if (step == txCommit && run.LostTransaction) {
            result->second = Tr(QStringLiteral("editor.session_lost_tx"));
            return;
        }
        bool ok = false;
        switch (step) {
        case txBegin: ok = run.Db.transaction(); break;
        case txCommit: ok = run.Db.commit(); break;
        case txRollback: ok = run.Db.rollback(); break;
        }
        result->first = ok;
        if (!ok) {
            result->second = run.Db.lastError().text().trimmed();
            if (result->second.isEmpty())
                result->second = NativeErrorText(run.Db);
            run.Failed = true;
        }
        // Engines that cannot report a transaction: it is open from a good BEGIN to a COMMIT or ROLLBACK.
        bool &own = shared ? *ownTx : w->OwnTx;
        if (step == txBegin)
            own = own || ok;
        else if (ok)
            own = false;
    };
}

void TSQLSession::Transaction(TTxStep step, std::function<void(bool, const QString &)> done)
{
    auto result = std::make_shared<std::pair<bool, QString>>(false, QString());
    Post(TransactionJob(step, result), [result, done]() {
        if (done)
            done(result->first, result->second);
    }, false);
}

bool TSQLSession::TransactionSync(TTxStep step, QString *error)
{
    bool ok = false;
    bool answered = false;
    Transaction(step, [&](bool good, const QString &e) {
        ok = good;
        answered = true;
        if (error)
            *error = e;
    });
    Wait();
    // The answer is queued to this object: take it (and any earlier ones) now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (FRelay)
        QCoreApplication::sendPostedEvents(FRelay, QEvent::MetaCall);
    if (!answered && error)
        *error = Tr(QStringLiteral("editor.session_no_answer"));
    return ok && answered;
}

TWaitTexts TransactionWaitTexts()
{
    return {Tr(QStringLiteral("app.name")), Tr(QStringLiteral("editor.tx_waiting")), Tr(QStringLiteral("btn.cancel")),
            Tr(QStringLiteral("msg.wait_cancelled"))};
}

bool TSQLSession::TransactionWaiting(QWidget *busy, TTxStep step, QString *error)
{
    auto result = std::make_shared<std::pair<bool, QString>>(false, QString());
    QString waitError;
    bool cancelled = false;
    const TJob job = TransactionJob(step, result);
    const bool ran = RunWaiting(busy, job, TransactionWaitTexts(), &waitError, &cancelled);
    if (ran && result->first)
        return true;
    if (error) {
        *error = ran ? result->second : waitError;
        if (ran && cancelled)
            *error = Tr(QStringLiteral("msg.wait_cancelled")) + QStringLiteral(": ") + *error;
    }
    return false;
}

bool TSQLSession::RunWaiting(QWidget *busy, const TJob &job, const TWaitTexts &texts, QString *error, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    auto fail = [error](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    // Who gets there first: the job starting, or a Cancel dropping it unrun.
    enum { Queued, Started, Dropped };
    struct TState {
        std::atomic<int> Step{Queued};
        QString OpenError;
    };
    auto state = std::make_shared<TState>();
    // Held by the job alone: a job dropped unrun (its session gone) ends the wait too.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> done = promise->future();
    const TJobRef ref = Post([state, promise, &job](TSQLSessionRun &run) {
        int queued = Queued;
        if (state->Step.compare_exchange_strong(queued, Started)) {
            if (!run.Db.isOpen())
                state->OpenError = run.OpenError.isEmpty() ? Tr(QStringLiteral("editor.conn_closed")) : run.OpenError;
            else
                job(run);
        }
        promise->finish();
    });
    promise.reset();
    bool pressed = false;
    const QPointer<TSQLSession> guard(this);
    WaitCancellable(busy, done, texts, [&] {
        pressed = true;
        int queued = Queued;
        if (state->Step.compare_exchange_strong(queued, Dropped))
            return TCancelOutcome::Left;
        if (!guard || !guard->CanCancelOnServer())
            return TCancelOutcome::Unstoppable;
        guard->CancelJob(ref);
        return TCancelOutcome::Stopping;
    });
    if (cancelled)
        *cancelled = pressed;
    const int step = state->Step.load();
    if (step == Dropped)
        return fail(texts.Cancelled);
    if (step == Queued)
        return fail(Tr(QStringLiteral("editor.session_closed")));
    if (!state->OpenError.isEmpty())
        return fail(state->OpenError);
    return true;
}

void TSQLSession::Reconnect(std::function<void(const QString &)> done)
{
    auto error = std::make_shared<QString>();
    // The session opens a connection it lost before any job: an empty job is enough.
    Post([error](TSQLSessionRun &run) {
        if (!run.Db.isOpen())
            *error = run.OpenError.isEmpty() ? Tr(QStringLiteral("editor.conn_closed")) : run.OpenError;
    }, [error, done]() {
        if (done)
            done(*error);
    }, false);
}

void TSQLSession::CloseAsync()
{
    if (!FThread) {
        QMetaObject::invokeMethod(this, &TSQLSession::Closed, Qt::QueuedConnection);
        return;
    }
    Cancel();
    FClosing = true;
    connect(FThread, &QThread::finished, this, &TSQLSession::Closed, Qt::QueuedConnection);
    TSQLSessionWorker *w = FWorker;
    QMetaObject::invokeMethod(w, [w]() {
        w->Close();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
}

void TSQLSession::Cancel()
{
    bool any = false;
    for (const auto &e : FEntries)
        if (e->Cancellable) {
            e->Cancel = true;
            // What has not started ends now; what runs is stopped on the server.
            if (!Drop(e))
                any = true;
        }
    if (any && !FShared)
        CancelOnServer();
}

bool TSQLSession::CanCancelOnServer() const
{
    if (FShared || FClosing)
        return false;
    std::lock_guard<std::mutex> lock(FWorker->CancelPoint->Mutex);
    return FWorker->CancelPoint->Native != nullptr;
}

void TSQLSession::CancelOnServer()
{
    std::shared_ptr<TNativeCancel> native;
    {
        std::lock_guard<std::mutex> lock(FWorker->CancelPoint->Mutex);
        native = FWorker->CancelPoint->Native;
    }
    // Never waits on the server: the cancel travels on threads of its own, and a
    // server that answers neither it nor the statement loses the connection.
    if (native)
        native->Stop(CancelGraceMs);
}

void TSQLSession::Wait()
{
    if (FShared || FClosing)
        return;
    QSemaphore done;
    QMetaObject::invokeMethod(FWorker, [&done]() { done.release(); }, Qt::QueuedConnection);
    done.acquire();
}

} // namespace qv
