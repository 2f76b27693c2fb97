/*
 * Streams the rows of a query straight from libpq, the MariaDB client or SQLite, on a connection
 * that a QSqlDatabase already holds open. Open and OpenSqlite take the native handle, build the
 * stream for the engine and call Start, which fills FColumns; the caller then repeats Next and
 * reads the values of the current row. Next returns false at the end and on failure alike, and
 * Error tells the two apart. Values point into the client library's memory and hold only until the
 * following Next. An unfinished stream keeps its connection busy, so the destructors clear away
 * what is left.
 */
#include "platform/NativeRowStream.h"

#include "platform/ConnectionNative.h"
#include "platform/MyClient.h"

#include <QDeadlineTimer>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <thread>

namespace qv {

namespace {

// A function of a client library the driver already loaded; none is loaded here.
void *Symbol(const char *const *libraries, const char *name)
{
    // RTLD_NOLOAD gives a handle only for a library already in the process, yet it still adds a
    // reference, which dlclose gives back.
    for (const char *const *l = libraries; *l; ++l) {
        void *lib = dlopen(*l, RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            continue;
        void *sym = dlsym(lib, name);
        dlclose(lib); // the driver keeps the library loaded
        if (sym)
            return sym;
    }
    return nullptr;
}

template <typename F> void Bind(F &fn, const char *const *libraries, const char *name, bool &ok)
{
    fn = reinterpret_cast<F>(Symbol(libraries, name));
    // One missing function turns ok false for good, so a single test after binding them all is
    // enough.
    ok = ok && fn;
}

// ---------------------------------------------------------------- PostgreSQL

constexpr const char *PqLibraries[] = {"libpq.so.5", nullptr};
// libpq's ExecStatusType values.
constexpr int PgresTuplesOk = 2, PgresSingleTuple = 9;

struct TPq {
    bool Ok = true;
    int (*SendQuery)(void *, const char *) = nullptr;
    int (*SetSingleRowMode)(void *) = nullptr;
    void *(*GetResult)(void *) = nullptr;
    int (*ResultStatus)(const void *) = nullptr;
    char *(*ResultErrorMessage)(const void *) = nullptr;
    char *(*ErrorMessage)(const void *) = nullptr;
    void (*Clear)(void *) = nullptr;
    int (*NFields)(const void *) = nullptr;
    int (*NTuples)(const void *) = nullptr;
    char *(*FName)(const void *, int) = nullptr;
    unsigned (*FType)(const void *, int) = nullptr;
    int (*FMod)(const void *, int) = nullptr;
    char *(*GetValue)(const void *, int, int) = nullptr;
    int (*GetLength)(const void *, int, int) = nullptr;
    int (*GetIsNull)(const void *, int, int) = nullptr;
    void *(*GetCancel)(void *) = nullptr;
    int (*Cancel)(void *, char *, int) = nullptr;
    void (*FreeCancel)(void *) = nullptr;
    int (*IsBusy)(void *) = nullptr;
    int (*ConsumeInput)(void *) = nullptr;
    int (*Socket)(const void *) = nullptr;
};

// The outcome of the first call is kept, so that call must come after the driver has loaded libpq;
// Open ensures it by getting the connection's handle first. One missing function makes the result
// null.
const TPq *Pq()
{
    static const TPq pq = [] {
        TPq p;
        const char *const *l = PqLibraries;
        Bind(p.SendQuery, l, "PQsendQuery", p.Ok);
        Bind(p.SetSingleRowMode, l, "PQsetSingleRowMode", p.Ok);
        Bind(p.GetResult, l, "PQgetResult", p.Ok);
        Bind(p.ResultStatus, l, "PQresultStatus", p.Ok);
        Bind(p.ResultErrorMessage, l, "PQresultErrorMessage", p.Ok);
        Bind(p.ErrorMessage, l, "PQerrorMessage", p.Ok);
        Bind(p.Clear, l, "PQclear", p.Ok);
        Bind(p.NFields, l, "PQnfields", p.Ok);
        Bind(p.NTuples, l, "PQntuples", p.Ok);
        Bind(p.FName, l, "PQfname", p.Ok);
        Bind(p.FType, l, "PQftype", p.Ok);
        Bind(p.FMod, l, "PQfmod", p.Ok);
        Bind(p.GetValue, l, "PQgetvalue", p.Ok);
        Bind(p.GetLength, l, "PQgetlength", p.Ok);
        Bind(p.GetIsNull, l, "PQgetisnull", p.Ok);
        Bind(p.GetCancel, l, "PQgetCancel", p.Ok);
        Bind(p.Cancel, l, "PQcancel", p.Ok);
        Bind(p.FreeCancel, l, "PQfreeCancel", p.Ok);
        Bind(p.IsBusy, l, "PQisBusy", p.Ok);
        Bind(p.ConsumeInput, l, "PQconsumeInput", p.Ok);
        Bind(p.Socket, l, "PQsocket", p.Ok);
        return p;
    }();
    return pq.Ok ? &pq : nullptr;
}

// libpq ends its messages with a line break, which trimmed removes.
QString PgText(const char *s) { return QString::fromUtf8(s).trimmed(); }

class TPgStream : public TNativeRowStream {
public:
    TPgStream(const TPq *pq, void *conn) : FPq(pq), FConn(conn) { FEngine = TNativeEngine::PostgreSQL; }
    ~TPgStream() override
    {
        if (FResult)
            FPq->Clear(FResult);
        // libpq takes no new statement on the connection until PQgetResult has returned null,
        // which is what FDone records.
        if (!FDone) {
            // Rows still on their way: stop the statement rather than read them all.
            SendCancel();
            DrainWithin(CancelGraceMs);
        }
    }

    // Single-row mode can be chosen only between sending and the first PQgetResult. The first
    // result is fetched here for its column descriptions, which come even when there are no rows;
    // FIndex stays at -1, so the first Next steps onto its first row.
    bool Start(const QString &sql, QString *error)
    {
        if (!FPq->SendQuery(FConn, sql.toUtf8().constData())) {
            *error = PgText(FPq->ErrorMessage(FConn));
            // Nothing was sent, so the destructor has nothing to cancel or drain.
            FDone = true;
            return false;
        }
        // Without single-row mode the rows come in one result, which Next reads as well.
        FPq->SetSingleRowMode(FConn);
        if (!Fetch()) {
            *error = Error;
            return false;
        }
        const int n = FPq->NFields(FResult);
        FColumns.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            FColumns[size_t(i)].Name = FPq->FName(FResult, i);
            FColumns[size_t(i)].Type = FPq->FType(FResult, i);
            FColumns[size_t(i)].Modifier = FPq->FMod(FResult, i);
        }
        return true;
    }

    bool Next() override
    {
        // In single-row mode each result has FCount 1: FIndex goes from -1 to 0 and the row is
        // served, then to 1, and the next result is fetched. The closing result has no rows, so
        // FIndex 0 already fails the test and FLast ends the loop. If all rows came in one result
        // of 3, FIndex runs through 0, 1 and 2 before the same end.
        for (;;) {
            if (!FResult)
                return false;
            if (++FIndex < FCount)
                return true;
            FPq->Clear(FResult);
            FResult = nullptr;
            if (FLast || !Fetch())
                return false;
        }
    }
    bool IsNull(int c) const override { return FPq->GetIsNull(FResult, FIndex, c) != 0; }
    const char *Data(int c) const override { return FPq->GetValue(FResult, FIndex, c); }
    int Length(int c) const override { return FPq->GetLength(FResult, FIndex, c); }

private:
    // Takes the next result: rows (one in single-row mode), or the failure.
    bool Fetch()
    {
        FResult = FPq->GetResult(FConn);
        FIndex = -1;
        FCount = 0;
        // Null means the statement is over. Fetch is called only while another result is due, so
        // this counts as a failure.
        if (!FResult) {
            FDone = true;
            Error = PgText(FPq->ErrorMessage(FConn));
            if (Error.isEmpty())
                Error = QStringLiteral("The server sent no result");
            return false;
        }
        const int status = FPq->ResultStatus(FResult);
        if (status == PgresSingleTuple || status == PgresTuplesOk) {
            FCount = FPq->NTuples(FResult);
            // The last result of the statement: after its rows there is nothing more.
            FLast = status == PgresTuplesOk;
            // Reading on to the closing null frees the connection for another statement, while the
            // rows in FResult, which has its own memory, can still be read.
            if (FLast)
                Drain();
            return true;
        }
        // The text belongs to the result and is copied before PQclear. A statement that succeeds
        // without rows, such as an UPDATE, has no error text and gets the general message.
        Error = PgText(FPq->ResultErrorMessage(FResult));
        if (Error.isEmpty())
            Error = QStringLiteral("The statement returned no rows");
        FPq->Clear(FResult);
        FResult = nullptr;
        Drain();
        return false;
    }
    // Waits without a limit, so it serves only where the statement has completed or failed; the
    // destructor uses DrainWithin for one still running.
    void Drain()
    {
        while (void *r = FPq->GetResult(FConn))
            FPq->Clear(r);
        FDone = true;
    }
    // The request waits for the server's answer, which a stopped server never gives:
    // it travels on a thread of its own with a cancel object that outlives the link.
    void SendCancel()
    {
        void *cancel = FPq->GetCancel(FConn);
        if (!cancel)
            return;
        // The thread holds copies of pq and cancel instead of this, since the stream may be gone
        // before PQcancel returns. pq points to the static table in Pq, and the thread frees
        // cancel itself.
        std::thread([pq = FPq, cancel] {
            char err[256] = {0};
            pq->Cancel(cancel, err, int(sizeof err));
            pq->FreeCancel(cancel);
        }).detach();
    }
    // Reads the statement's rest away, giving the link up when the server sends
    // nothing for ms: the results then fail at once.
    void DrainWithin(int ms)
    {
        // The deadline is set once and not renewed by arriving data. With ms at 500 and 300
        // already gone, poll waits at most 200; once it has passed, poll only looks, and the first
        // moment without data gives up.
        QDeadlineTimer deadline(ms);
        const int fd = FPq->Socket(FConn);
        for (;;) {
            // PQgetResult would block while libpq is busy, so it is called only when a result is
            // complete or the link has failed.
            while (fd >= 0 && FPq->IsBusy(FConn)) {
                pollfd p{fd, POLLIN, 0};
                const int ready = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
                if (ready == 0) {
                    ::shutdown(fd, SHUT_RDWR);
                    break;
                }
                // A poll interrupted by a signal is simply repeated. PQconsumeInput moves the
                // arrived bytes into libpq; without it PQisBusy would not change.
                if ((ready < 0 && errno != EINTR) || (ready > 0 && !FPq->ConsumeInput(FConn)))
                    break;
            }
            // Not busy, or the link failed: the next result is at hand.
            void *r = FPq->GetResult(FConn);
            if (!r)
                break;
            FPq->Clear(r);
        }
        FDone = true;
    }

    const TPq *FPq;
    // Borrowed from the Qt driver and not closed here, so the connection must stay open as long as
    // the stream lives.
    void *FConn;
    void *FResult = nullptr;
    int FIndex = -1;
    int FCount = 0;
    bool FLast = false; // FResult is the statement's closing result
    bool FDone = false; // libpq has nothing more for this statement
};

// ---------------------------------------------------------------- MySQL / MariaDB

// The client library's functions, or null where a needed one is missing.
const TMyClient *My() { return MyClient().StreamOk() ? &MyClient() : nullptr; }

class TMyStream : public TNativeRowStream {
public:
    TMyStream(const TMyClient *my, void *conn) : FMy(my), FConn(conn) { FEngine = TNativeEngine::MySQL; }
    ~TMyStream() override
    {
        // Frees the result after reading what the server still sends.
        if (FResult)
            FMy->FreeResult(FResult);
    }

    bool Start(const QString &sql, QString *error)
    {
        // The server drops an unbuffered read whose rows wait unread longer than this, as
        // they do while the other side of a compare sorts: give them an hour. A refusal
        // only keeps the server's own limit.
        static const QByteArray patience = "SET SESSION net_write_timeout = GREATEST(@@session.net_write_timeout, 3600)";
        // GREATEST only raises the limit: 60 becomes 3600, 7200 stays. It is a session setting, so
        // it remains after the stream is gone.
        FMy->RealQuery(FConn, patience.constData(), (unsigned long)patience.size());
        const QByteArray text = sql.toUtf8();
        if (FMy->RealQuery(FConn, text.constData(), (unsigned long)text.size()) != 0) {
            *error = LastError();
            return false;
        }
        FResult = FMy->UseResult(FConn);
        // A null result has two meanings: with a field count of 0 the statement has no columns to
        // return, otherwise reading the result failed.
        if (!FResult) {
            *error = FMy->FieldCount(FConn) == 0 ? QStringLiteral("The statement returned no rows") : LastError();
            return false;
        }
        const unsigned n = FMy->NumFields(FResult);
        FColumns.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            const TMyField *f = FMy->FetchFieldDirect(FResult, i);
            // Returning here leaves FResult set; the destructor frees it.
            if (!f) {
                *error = QStringLiteral("The client library described no column %1").arg(i + 1);
                return false;
            }
            TNativeColumn &c = FColumns[i];
            c.Name = QByteArray(f->Name, int(f->NameLength));
            c.Type = unsigned(f->Type);
            c.Charset = f->CharsetNr;
            c.Flags = f->Flags;
            c.Decimals = f->Decimals;
            c.Length = f->Length;
        }
        return true;
    }

    bool Next() override
    {
        if (!FResult)
            return false;
        FRow = FMy->FetchRow(FResult);
        // Null stands for the end and for a broken read, and only the connection's error number
        // separates them. It is asked before the result is freed.
        if (!FRow) {
            if (FMy->Errno(FConn) != 0)
                Error = LastError();
            FMy->FreeResult(FResult);
            FResult = nullptr;
            return false;
        }
        // The lengths belong to the row just fetched, so they are asked for again each time. They
        // are needed because a value may contain zero bytes.
        FLengths = FMy->FetchLengths(FResult);
        return true;
    }
    // A null is a null pointer, while an empty string is a valid pointer with length 0.
    bool IsNull(int c) const override { return FRow[c] == nullptr; }
    const char *Data(int c) const override { return FRow[c]; }
    int Length(int c) const override { return int(FLengths[c]); }

private:
    QString LastError() const
    {
        const QString e = QString::fromUtf8(FMy->Error(FConn)).trimmed();
        return e.isEmpty() ? QStringLiteral("MySQL error %1").arg(FMy->Errno(FConn)) : e;
    }

    const TMyClient *FMy;
    void *FConn;
    void *FResult = nullptr;
    char **FRow = nullptr;
    unsigned long *FLengths = nullptr;
};

class TSqliteStream : public TNativeRowStream {
public:
    explicit TSqliteStream(sqlite3 *db) : FDb(db) { FEngine = TNativeEngine::SQLite; }
    // sqlite3_finalize ignores a null pointer, so a failed Start needs no special case.
    ~TSqliteStream() override { sqlite3_finalize(FStmt); }

    bool Start(const QString &sql, QString *error)
    {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        // Preparing does not run the statement, so errors of its execution appear in the first
        // Next. Text with only blanks or comments prepares without an error but gives no
        // statement, hence the case of a null FStmt with SQLITE_OK.
        if (sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &FStmt, &tail) != SQLITE_OK || !FStmt) {
            *error = FStmt ? LastError() : (sqlite3_errcode(FDb) == SQLITE_OK ? QStringLiteral("The statement returned no rows") : LastError());
            return false;
        }
        const int n = sqlite3_column_count(FStmt);
        FColumns.resize(n);
        // Only names are filled in, since in SQLite the type belongs to each value and not to the
        // column.
        for (int i = 0; i < n; ++i)
            FColumns[i].Name = QByteArray(sqlite3_column_name(FStmt, i));
        return true;
    }

    bool Next() override
    {
        // Stepping a finished statement again would start it over and deliver the rows a second
        // time, so FDone keeps Next at false.
        if (!FStmt || FDone)
            return false;
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Error = LastError();
        FDone = true;
        return false;
    }
    // To be asked before Data: once a value has been converted to text, SQLite leaves the reported
    // type undefined.
    bool IsNull(int c) const override { return sqlite3_column_type(FStmt, c) == SQLITE_NULL; }
    // The text first, then its length, as SQLite asks: the length is of the converted value.
    const char *Data(int c) const override { return reinterpret_cast<const char *>(sqlite3_column_text(FStmt, c)); }
    int Length(int c) const override { return sqlite3_column_bytes(FStmt, c); }
    // SQLite's text of a null is a null pointer: one call fewer than the type's.
    QByteArrayView Text(int c) const override
    {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, c));
        // The pointer is fetched before the length, as the conversion to text can change the byte
        // count. A null gives a view without a pointer, which keeps it distinct from an empty
        // string.
        return text ? QByteArrayView(text, sqlite3_column_bytes(FStmt, c)) : QByteArrayView();
    }

private:
    QString LastError() const { return QString::fromUtf8(sqlite3_errmsg(FDb)); }

    sqlite3 *FDb;
    sqlite3_stmt *FStmt = nullptr;
    bool FDone = false;
};

// A closed connection has no handle to offer, so it counts as belonging to neither engine.
void *PgHandle(const QSqlDatabase &db) { return db.isOpen() ? NativeHandle(db, "PGconn*") : nullptr; }
void *MyHandle(const QSqlDatabase &db) { return db.isOpen() ? NativeHandle(db, "MYSQL*") : nullptr; }

} // namespace

// Null with an empty error means there is no native stream for this connection: another engine, a
// closed connection or a missing client function. Null with a text means that Start failed. The
// stream is then destroyed on return, and its destructor cleans up the connection.
std::unique_ptr<TNativeRowStream> TNativeRowStream::Open(const QSqlDatabase &db, const QString &sql, QString *error)
{
    error->clear();
    if (void *pg = PgHandle(db)) {
        const TPq *pq = Pq();
        if (!pq)
            return nullptr;
        auto s = std::make_unique<TPgStream>(pq, pg);
        if (!s->Start(sql, error))
            return nullptr;
        return s;
    }
    if (void *my = MyHandle(db)) {
        const TMyClient *m = My();
        if (!m)
            return nullptr;
        auto s = std::make_unique<TMyStream>(m, my);
        if (!s->Start(sql, error))
            return nullptr;
        return s;
    }
    return nullptr;
}

// Separate from Open, which returns null for a SQLite connection. A null result with an empty
// error again means that there is no handle.
std::unique_ptr<TNativeRowStream> TNativeRowStream::OpenSqlite(const QSqlDatabase &db, const QString &sql, QString *error)
{
    error->clear();
    auto *h = db.isOpen() ? static_cast<sqlite3 *>(NativeHandle(db, "sqlite3*")) : nullptr;
    if (!h)
        return nullptr;
    auto s = std::make_unique<TSqliteStream>(h);
    if (!s->Start(sql, error))
        return nullptr;
    return s;
}

bool SameNativeSession(const QSqlDatabase &db, const QSqlDatabase &other)
{
    if (db.connectionName() == other.connectionName())
        return true;
    // Two connection names may share one native handle, so the handles are compared as well. The
    // test of a keeps two connections without a handle from passing as one; SQLite connections
    // match by name only.
    void *a = PgHandle(db) ? PgHandle(db) : MyHandle(db);
    return a && (a == PgHandle(other) || a == MyHandle(other));
}

} // namespace qv
