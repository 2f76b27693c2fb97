/*
 * Reaches below the Qt drivers: takes the client library's own handle out of a QSqlDatabase or
 * QSqlQuery, looks up functions of the library the driver has loaded, and calls them directly. On
 * that rest transaction state, error texts, link checks, MySQL literals, column origins, raw row
 * text and Firebird script runs. Cancelling shares one locked TState between the connection's
 * owner, the callers of Cancel and detached threads; Release cuts it off before the connection's
 * handle goes away. Where a handle has another type or a function is missing, the answer is
 * unknown, false, zero or empty.
 */
#include "platform/ConnectionNative.h"

#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/SQLDialectInfo.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <condition_variable>
#include <limits>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <sqlite3.h>

namespace qv {

namespace {

// A function of a client library the Qt driver already loaded; the program
// itself never loads one (RTLD_NOLOAD), so a missing library only means null.
void *ClientSymbol(const char *library, const char *name)
{
    void *lib = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        return nullptr;
    void *sym = dlsym(lib, name);
    dlclose(lib); // only drops the reference taken above; the driver keeps it loaded
    return sym;
}

// Exact library names: RTLD_NOLOAD finds a library only if that very one is loaded. With another
// major version in the process the lookups give null and the features built on them switch off.
constexpr const char *PqLibrary = "libpq.so.5";
constexpr const char *FbLibrary = "libfbclient.so.2";
// The MySQL client libraries the driver may have loaded, newest names first.
constexpr const char *MyLibraries[] = {"libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.18"};

void *MyClientSymbol(const char *name)
{
    return MyFunction(name);
}

// The client's local-file callbacks: opening fails, so no byte of a file is read or sent.
int RefuseInfileInit(void **ptr, const char *, void *)
{
    *ptr = nullptr;
    // Non-zero tells the client that opening failed. It then asks RefuseInfileError for the reason
    // and reports the statement as failed.
    return 1;
}
// -1 is an error; 0 would mean the end of the file and pass for an empty one.
int RefuseInfileRead(void *, char *, unsigned int) { return -1; }
void RefuseInfileEnd(void *) {}
int RefuseInfileError(void *, char *message, unsigned int length)
{
    // qstrncpy cuts the text to length and ends it with a NUL, whatever room the client offers.
    qstrncpy(message, "LOAD DATA LOCAL INFILE is refused by this program", length);
    return 2000; // the client library's number for an error of its own
}

// libpq's values of ConnStatusType and PGTransactionStatusType.
constexpr int PqConnectionBad = 1;
constexpr int PqTransIdle = 0, PqTransActive = 1, PqTransInTrans = 2, PqTransInError = 3;
// Firebird's fb_cancel_operation options: interrupt the running request; close the link.
constexpr unsigned short FbCancelRaise = 3;
constexpr unsigned short FbCancelAbort = 4;

// A handle that holds a pointer of the named type. Qt names a pointer to a
// typedef'd struct after the struct ("pg_conn*" for PGconn*), so both spellings count.
void *PointerHandle(const QVariant &h, const char *typeName)
{
    static const std::pair<const char *, const char *> Aliases[] = {
        {"PGconn*", "pg_conn*"}, {"MYSQL*", "st_mysql*"}, {"sqlite3*", "sqlite3*"},
        {"PGresult*", "pg_result*"}, {"MYSQL_RES*", "st_mysql_res*"}, {"sqlite3_stmt*", "sqlite3_stmt*"}};
    if (!h.isValid() || !h.typeName())
        return nullptr;
    bool match = qstrcmp(h.typeName(), typeName) == 0;
    for (const auto &[name, alias] : Aliases)
        match = match || (qstrcmp(name, typeName) == 0 && qstrcmp(h.typeName(), alias) == 0);
    // The name is matched first because the pointers of the different engines have the same size.
    // The size check then keeps the read below from running past a value that is no bare pointer.
    if (!match || h.metaType().sizeOf() != qsizetype(sizeof(void *)))
        return nullptr;
    return *static_cast<void *const *>(h.constData());
}

// The driver's handle when it is of the named type.
void *HandleOf(QSqlDatabase db, const char *typeName)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    // The pointer is borrowed: the driver owns it and frees it when the connection closes. The
    // helpers here therefore ask for it at each call and do not keep it.
    return PointerHandle(db.driver()->handle(), typeName);
}

} // namespace

void *PqFunction(const char *name)
{
    return ClientSymbol(PqLibrary, name);
}

void *MyFunction(const char *name)
{
    // The search goes on past a library that is loaded but lacks the function, so the first one
    // that has it wins. Null means that none of them does.
    for (const char *lib : MyLibraries)
        if (void *sym = ClientSymbol(lib, name))
            return sym;
    return nullptr;
}

void *NativeHandle(QSqlDatabase db, const char *typeName)
{
    return HandleOf(db, typeName);
}

void PrepareSqliteLibrary()
{
    // sqlite3_config works only before SQLite is initialized, so this has to run before the first
    // SQLite connection opens; later the call is refused and changes nothing. With the memory
    // statistics off, allocations no longer queue at one global lock.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

void LiftMemoryDatabaseLimit(QSqlDatabase db)
{
    // The size limit is an operation of SQLite's in-memory databases; the layer of an ordinary
    // file does not know it and leaves it be. The call writes the limit in force back through the
    // pointer, hence the local variable.
    if (auto *lite = static_cast<sqlite3 *>(HandleOf(db, "sqlite3*"))) {
        sqlite3_int64 limit = std::numeric_limits<sqlite3_int64>::max();
        sqlite3_file_control(lite, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit);
    }
}

bool SqliteTextIsUtf8(QSqlDatabase db)
{
    auto *lite = static_cast<sqlite3 *>(HandleOf(db, "sqlite3*"));
    sqlite3_stmt *stmt = nullptr;
    if (!lite || sqlite3_prepare_v2(lite, "PRAGMA encoding", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    // The text belongs to the statement, so it is compared before sqlite3_finalize frees it. A
    // database in UTF-16 answers UTF-16le or UTF-16be and gives false.
    const bool utf8 = sqlite3_step(stmt) == SQLITE_ROW
                      && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "UTF-8") == 0;
    sqlite3_finalize(stmt);
    return utf8;
}

// Reads what the client library already knows, without a round trip to the server. It covers
// PostgreSQL and SQLite; a MySQL connection ends at Unknown here and has NativeMyTransactionState.
TNativeTxState NativeTransactionState(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQtransactionStatus"));
        if (!fn)
            return TNativeTxState::Unknown;
        switch (fn(pg)) {
        case PqTransIdle: return TNativeTxState::Idle;
        // A running command may be part of a transaction, and one that has failed still waits for
        // its rollback, so all three count as open.
        case PqTransActive:
        case PqTransInTrans:
        case PqTransInError: return TNativeTxState::InTransaction;
        default: return TNativeTxState::Unknown;
        }
    }
    // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, so a
    // non-zero answer means that no transaction is open. A rollback SQLite does by itself after an
    // error shows here too.
    if (auto *lite = static_cast<sqlite3 *>(HandleOf(db, "sqlite3*")))
        return sqlite3_get_autocommit(lite) ? TNativeTxState::Idle : TNativeTxState::InTransaction;
    return TNativeTxState::Unknown;
}

TNativeTxState NativeMyTransactionState(QSqlDatabase db)
{
    void *my = HandleOf(db, "MYSQL*");
    if (!my)
        return TNativeTxState::Unknown;
    // MariaDB's own client only; its value ids are fixed in its interface.
    constexpr int ServerStatusValue = 30; // MARIADB_CONNECTION_SERVER_STATUS
    // The status word carries other flags beside this one, so the bit is tested by itself: 3 & 1
    // gives 1, a transaction; 2 & 1 gives 0, none.
    constexpr unsigned InTransactionFlag = 1;
    // Looked up once, and only after a MYSQL handle was seen. By then the driver has loaded its
    // client, so a null kept here means that this client lacks the function.
    static const auto info = reinterpret_cast<char (*)(void *, int, void *, ...)>(MyClientSymbol("mariadb_get_infov"));
    static const auto errnum = reinterpret_cast<unsigned (*)(void *)>(MyClientSymbol("mysql_errno"));
    unsigned status = 0;
    // A client without mariadb_get_infov ends here as Unknown, and so does a handle whose last
    // call failed.
    if (!info || !errnum || errnum(my) != 0 || info(my, ServerStatusValue, &status) != 0)
        return TNativeTxState::Unknown;
    return status & InTransactionFlag ? TNativeTxState::InTransaction : TNativeTxState::Idle;
}

// The process id of the server's session, kept by libpq since the login, so no query is sent. -1
// stands for every other engine and for a missing function.
qint64 NativeSessionId(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQbackendPID"));
        return fn ? qint64(fn(pg)) : -1;
    }
    return -1;
}

// libpq marks a link bad only after a call on it has failed, so false does not prove that the
// server is still there. NativeLinkGone looks at the socket as well.
bool NativeConnectionBroken(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQstatus"));
        return fn && fn(pg) == PqConnectionBad;
    }
    return false;
}

QString NativeErrorText(QSqlDatabase db)
{
    const char *text = nullptr;
    if (void *pg = HandleOf(db, "PGconn*")) {
        if (auto fn = reinterpret_cast<const char *(*)(const void *)>(ClientSymbol(PqLibrary, "PQerrorMessage")))
            text = fn(pg);
    } else if (void *my = HandleOf(db, "MYSQL*")) {
        if (auto fn = reinterpret_cast<const char *(*)(void *)>(MyClientSymbol("mysql_error")))
            text = fn(my);
    }
    // Both libraries return a pointer into memory of the handle that a later call overwrites, so
    // the text is copied into a QString at once. trimmed() drops the line break libpq puts at the
    // end.
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

bool RefuseLocalInfile(QSqlDatabase db)
{
    void *my = HandleOf(db, "MYSQL*");
    using TInit = int (*)(void **, const char *, void *);
    using TRead = int (*)(void *, char *, unsigned int);
    using TEnd = void (*)(void *);
    using TError = int (*)(void *, char *, unsigned int);
    auto fn = reinterpret_cast<void (*)(void *, TInit, TRead, TEnd, TError, void *)>(MyClientSymbol("mysql_set_local_infile_handler"));
    if (!my || !fn)
        return false;
    // The handlers are set on this one MYSQL handle, so a link opened with a new handle needs the
    // call again.
    fn(my, RefuseInfileInit, RefuseInfileRead, RefuseInfileEnd, RefuseInfileError, nullptr);
    return true;
}

bool NativeSelectDatabase(QSqlDatabase db, const QString &name, QString *error)
{
    void *my = HandleOf(db, "MYSQL*");
    auto fn = reinterpret_cast<int (*)(void *, const char *)>(MyClientSymbol("mysql_select_db"));
    if (!my || !fn) {
        // False with an empty error means that the call could not be made at all (no MySQL handle,
        // or no such function). A refusal by the server comes with its text, so a caller can tell
        // the two apart.
        if (error)
            error->clear();
        return false;
    }
    if (fn(my, name.toUtf8().constData()) == 0)
        return true;
    if (error)
        *error = NativeErrorText(db);
    return false;
}

// The result can be given to MoveSessionTo to bring another session to the same place. It is empty
// for other drivers, for a closed connection, when the query fails, and for a MySQL session with
// no database chosen, where DATABASE() is NULL.
QString SessionPlace(QSqlDatabase db)
{
    const QString driver = db.driverName();
    const char *sql = driver == QLatin1String("QPSQL")    ? "SELECT current_setting('search_path')"
                      : driver == QLatin1String("QMYSQL") ? "SELECT DATABASE()"
                                                          : nullptr;
    if (!sql || !db.isOpen())
        return {};
    QSqlQuery q(db);
    return q.exec(QString::fromLatin1(sql)) && q.next() ? q.value(0).toString() : QString();
}

bool MoveSessionTo(QSqlDatabase db, const QString &place, QString *error)
{
    // Empty is what SessionPlace returns when it has nothing to report: the session stays where it
    // is, and that counts as success.
    if (place.isEmpty())
        return true;
    if (db.driverName() == QLatin1String("QMYSQL"))
        return NativeSelectDatabase(db, place, error);
    // The path is bound as one value, so a list of several schemas needs no quoting here. The
    // false at the end of set_config keeps the setting for the session and not just for the
    // transaction. addBindValue returns nothing, hence the comma before exec in the condition.
    QSqlQuery q(db);
    // The path as the session reported it: a list the server reads back as it stands.
    if (db.driverName() == QLatin1String("QPSQL") && !(q.prepare(QStringLiteral("SELECT set_config('search_path', ?, false)")) &&
                                                       (q.addBindValue(place), q.exec()))) {
        if (error)
            *error = DriverErrorText(db, q.lastError());
        return false;
    }
    return true;
}

// Sends the text as it stands and reads every result it brings, because the client refuses the
// next command on a connection while results are waiting. When a later statement of the text
// fails, this returns false although the earlier ones have run. error is written without a check,
// so it must not be null.
bool NativeMyQuery(QSqlDatabase db, const QByteArray &sql, QString *error)
{
    void *my = HandleOf(db, "MYSQL*");
    auto query = reinterpret_cast<int (*)(void *, const char *, unsigned long)>(MyClientSymbol("mysql_real_query"));
    auto store = reinterpret_cast<void *(*)(void *)>(MyClientSymbol("mysql_store_result"));
    auto release = reinterpret_cast<void (*)(void *)>(MyClientSymbol("mysql_free_result"));
    auto fields = reinterpret_cast<unsigned int (*)(void *)>(MyClientSymbol("mysql_field_count"));
    auto next = reinterpret_cast<int (*)(void *)>(MyClientSymbol("mysql_next_result"));
    if (!my || !query || !store || !release || !fields || !next) {
        *error = QStringLiteral("The client library of this connection cannot be reached");
        return false;
    }
    if (query(my, sql.constData(), (unsigned long)sql.size()) != 0) {
        *error = NativeErrorText(db);
        return false;
    }
    for (;;) {
        // A null result has two meanings. With a field count of 0 the statement has no rows to
        // give, such as an UPDATE; above 0 it has columns, but reading its rows failed.
        void *res = store(my);
        if (res)
            release(res);
        else if (fields(my) > 0) {
            *error = NativeErrorText(db);
            return false;
        }
        // 0 means another result follows, -1 that none is left, above 0 an error. A text of two
        // statements that succeed goes round twice: 0 after the first, -1 after the second.
        const int more = next(my);
        if (more < 0)
            return true;
        if (more > 0) {
            *error = NativeErrorText(db);
            return false;
        }
    }
}

// An empty return means failure and nothing else, since an empty text gives two quotes.
// DriverLiteral relies on this when it falls back on the driver.
QString MyStringLiteral(const QSqlDriver *driver, const QString &text)
{
    void *my = driver ? PointerHandle(driver->handle(), "MYSQL*") : nullptr;
    auto escape = reinterpret_cast<unsigned long (*)(void *, char *, const char *, unsigned long)>(MyClientSymbol("mysql_real_escape_string"));
    if (!my || !escape)
        return QString();
    const QByteArray utf8 = text.toUtf8();
    // Every byte may need an escape before it, and the client adds a NUL: a text of 3 bytes takes
    // up to 7.
    QByteArray out(utf8.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = escape(my, out.data(), utf8.constData(), (unsigned long)utf8.size());
    // The client answers with this value when it cannot escape the text. Taken as a length it
    // would reach far past the buffer.
    if (n == (unsigned long)-1)
        return QString();
    return QLatin1Char('\'') + QString::fromUtf8(out.constData(), qsizetype(n)) + QLatin1Char('\'');
}

QString DriverLiteral(const QSqlDriver *driver, const QSqlField &field)
{
    // The MySQL driver doubles backslashes whatever the server's mode; the client knows it.
    if (driver->dbmsType() == QSqlDriver::MySqlServer && !field.isNull() && field.metaType().id() == QMetaType::QString)
        if (const QString literal = MyStringLiteral(driver, field.value().toString()); !literal.isEmpty())
            return literal;
    // NULLs, other types, other engines and a MySQL text the client could not escape get the
    // driver's own form.
    return driver->formatValue(field);
}

QString DriverErrorText(QSqlDatabase db, const QSqlError &error)
{
    // The server's words, when the driver passed them on.
    if (!error.databaseText().trimmed().isEmpty())
        return error.text().trimmed();
    const QString driver = error.driverText().trimmed();
    // The client keeps the message of its last call only, so this has to be asked right after the
    // failure, before another statement goes to the connection.
    const QString native = NativeErrorText(db);
    // The client's words come first, then the driver's general remark in brackets: "native
    // (driver)".
    if (!native.isEmpty())
        return driver.isEmpty() ? native : native + QStringLiteral(" (") + driver + QLatin1Char(')');
    if (!driver.isEmpty())
        return driver;
    return NativeConnectionBroken(db) ? QStringLiteral("The connection to the server was lost")
                                      : QStringLiteral("The server gave no reason for the failure");
}

enum class TCancelKind { Sqlite, Pg, My, Fb };

// Held through shared_ptr by TNativeCancel and by its detached threads, so it can outlive the
// connection. Mutex guards what changes after MakeNativeCancel. Kind, PgCancel, Params and MyId
// are set there and then stay as they are, which is why a thread may use PgCancel without the
// lock.
struct TNativeCancel::TState {
    TCancelKind Kind = TCancelKind::Sqlite;
    std::mutex Mutex;
    // Wakes the thread Stop leaves behind when work starts or ends or the connection is released.
    std::condition_variable Changed;
    bool Released = false;
    bool Busy = true;      // work runs until Release unless bracketed
    quint64 Work = 0;      // counts the brackets, so a late Abort sees the work moved on
    bool Bracketed = false;      // the owner marks each piece of work
    quint64 StoppedWork = 0;     // the piece a Stop last sent its cancel for (pieces count from 1)
    void *Handle = nullptr;      // sqlite3*, PGconn*, MYSQL*
    unsigned int FbHandle = 0;
    void *PgCancel = nullptr;    // libpq's cancel object: valid after its connection is gone
    // PostgreSQL and MySQL: a duplicate of the connection's socket, taken on its own
    // thread. Abort shuts it without reading the client library's structures, which
    // that thread may be freeing as it fails after an earlier Abort.
    int Socket = -1;
    QStringList Params;          // MySQL: the second connection's
    qint64 MyId = 0;

    // Closes the duplicate alone; the connection's own descriptor stays with the client library.
    // -1 afterwards keeps a second call from closing a number that may by then belong to something
    // else.
    void CloseSocket()
    {
        if (Socket >= 0)
            ::close(Socket);
        Socket = -1;
    }

    // The cancel object is freed here and not in Release, because a detached PQcancel may still be
    // using it. That thread holds the state, so this runs only once it is done.
    ~TState()
    {
        CloseSocket();
        if (PgCancel)
            if (auto free = reinterpret_cast<void (*)(void *)>(ClientSymbol(PqLibrary, "PQfreeCancel")))
                free(PgCancel);
    }
};

namespace {

// The socket under a PostgreSQL or MySQL handle; -1 when unknown.
int SocketOf(TCancelKind kind, void *handle)
{
    if (!handle)
        return -1;
    if (kind == TCancelKind::Pg) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQsocket"));
        return fn ? fn(handle) : -1;
    }
    if (kind == TCancelKind::My) {
        auto fn = reinterpret_cast<int (*)(void *)>(MyClientSymbol("mysql_get_socket"));
        return fn ? fn(handle) : -1;
    }
    return -1;
}

// Takes a duplicate of the connection's current socket; asked on the connection's own thread.
void TakeSocket(TNativeCancel::TState &s)
{
    // The old duplicate goes first: after the driver has opened a new socket, an Abort must not
    // shut the former one. When no socket can be had, Socket stays -1 and AbortLocked returns
    // false.
    s.CloseSocket();
    const int fd = SocketOf(s.Kind, s.Handle);
    // The duplicate is a second number for the same socket: shutdown through it acts on the
    // connection itself, close only on the number. The CLOEXEC form keeps programs started
    // meanwhile from inheriting it.
    if (fd >= 0)
        s.Socket = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// The server's session of a PostgreSQL or MySQL connection closed its end of the
// socket (unread data before the end does not hide it).
bool PeerClosed(int fd)
{
    if (fd < 0)
        return false;
    // POLLRDHUP reports that the other side has closed its end even while bytes wait to be read.
    // POLLIN alone would only say that there is data.
    pollfd p{fd, short(POLLIN | POLLRDHUP), 0};
    // The timeout of 0 looks without waiting. No event and a failed poll both count as not closed.
    if (::poll(&p, 1, 0) <= 0)
        return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Runs on a detached thread with its own copies of the rows and the id, because the connection to
// be stopped is busy with the statement. A failed login or KILL is not reported; where Stop asked
// for the cancel, its grace thread still goes on to give the link up.
void SendKillQuery(const QStringList &params, qint64 id)
{
    // The server may not answer at all: the second connection gives up on its own.
    TDBConnection second;
    second.Params = params;
    // The limit is in whole seconds, so the division rounds down and one is added: 2500 ms would
    // give 3. It is also never 0.
    second.SetParam(QStringLiteral("LoginTimeout"), QString::number(CancelGraceMs / 1000 + 1));
    if (second.Open()) {
        QSqlQuery q(second.Database());
        q.exec(QStringLiteral("KILL QUERY %1").arg(id));
    }
}

// Gives the connection up; the caller holds the state's lock.
bool AbortLocked(TNativeCancel::TState &s)
{
    if (s.Released)
        return false;
    switch (s.Kind) {
    case TCancelKind::Sqlite:
        // SQLite runs in this process and has no link to cut, so giving up means the same
        // interrupt that Cancel sends.
        sqlite3_interrupt(static_cast<sqlite3 *>(s.Handle));
        return true;
    case TCancelKind::Fb: {
        auto fn = reinterpret_cast<intptr_t (*)(intptr_t *, unsigned int *, unsigned short)>(ClientSymbol(FbLibrary, "fb_cancel_operation"));
        if (!fn)
            return false;
        intptr_t status[20] = {0};
        // The call takes the handle's address and could write to it, so it gets a copy and the
        // state keeps its value.
        unsigned int h = s.FbHandle;
        fn(status, &h, FbCancelAbort);
        // The client puts its error code in the second word of the status vector; 0 is success.
        return status[1] == 0;
    }
    case TCancelKind::Pg:
    case TCancelKind::My:
        // Shutting the duplicate shuts the connection's socket: the waiting call returns.
        return s.Socket >= 0 && ::shutdown(s.Socket, SHUT_RDWR) == 0;
    }
    return false;
}

} // namespace

TNativeCancel::TNativeCancel(std::shared_ptr<TState> state) : d(std::move(state)) {}

// Detached threads hold the state and not this object, so it can go while they run. Release makes
// a waiting one wake up and leave the connection alone.
TNativeCancel::~TNativeCancel()
{
    Release();
}

// Asks the engine to stop the running statement. True means that the request was made, not that
// the statement has stopped. The lock is held while Handle is in use, so once Release has returned
// no call here still touches it and the owner may close the connection.
bool TNativeCancel::Cancel()
{
    std::lock_guard<std::mutex> lock(d->Mutex);
    if (d->Released)
        return false;
    switch (d->Kind) {
    case TCancelKind::Sqlite:
        sqlite3_interrupt(static_cast<sqlite3 *>(d->Handle));
        return true;
    case TCancelKind::Fb: {
        auto fn = reinterpret_cast<intptr_t (*)(intptr_t *, unsigned int *, unsigned short)>(ClientSymbol(FbLibrary, "fb_cancel_operation"));
        if (!fn)
            return false;
        intptr_t status[20] = {0};
        unsigned int h = d->FbHandle;
        fn(status, &h, FbCancelRaise);
        return status[1] == 0;
    }
    case TCancelKind::Pg: {
        auto fn = reinterpret_cast<int (*)(void *, char *, int)>(ClientSymbol(PqLibrary, "PQcancel"));
        if (!fn || !d->PgCancel)
            return false;
        // The request waits for the server's answer: the state lives as long as the thread.
        std::thread([state = d, fn]() {
            // PQcancel works from the cancel object alone and never touches the PGconn, so it
            // needs no lock and may go on after Release. Its answer is dropped.
            char err[256] = {0};
            fn(state->PgCancel, err, int(sizeof err));
        }).detach();
        return true;
    }
    case TCancelKind::My:
        // Without the server's thread id there is no session to name in KILL QUERY. Abort still
        // works then, as it needs only the socket.
        if (d->MyId <= 0)
            return false;
        std::thread(SendKillQuery, d->Params, d->MyId).detach();
        return true;
    }
    return false;
}

// Gives up the link where Cancel gives up the statement: for PostgreSQL, MySQL and Firebird the
// session is lost afterwards and has to be opened again.
bool TNativeCancel::Abort()
{
    std::lock_guard<std::mutex> lock(d->Mutex);
    return AbortLocked(*d);
}

// Sends a Cancel and, if the work is still running after graceMs, an Abort. It does not wait for
// the outcome itself: a detached thread watches, so the caller's thread goes on at once.
void TNativeCancel::Stop(int graceMs)
{
    {
        std::lock_guard<std::mutex> lock(d->Mutex);
        // A cancel request lands whenever the server reads it and stops what runs then: where
        // work is bracketed, none goes between pieces and one per piece, or a second Cancel of
        // the same run would stop the statement after it.
        if (d->Bracketed) {
            // Example: the first piece has Work 1, and the first Stop sets StoppedWork to 1. A
            // second Stop finds 1 == 1 and returns. After that piece has ended and the next has
            // begun Work is 3, and Stop acts again.
            if (d->Released || !d->Busy || d->StoppedWork == d->Work)
                return;
            d->StoppedWork = d->Work;
        }
    }
    // Called with the lock released, because Cancel takes the same mutex, which cannot be locked
    // twice by one thread.
    Cancel();
    quint64 work = 0;
    {
        // Looked at again because the work may have ended while the cancel was sent; then there is
        // nothing to watch and no thread is started.
        std::lock_guard<std::mutex> lock(d->Mutex);
        if (d->Released || !d->Busy)
            return;
        work = d->Work;
    }
    std::thread([state = d, work, graceMs]() {
        std::unique_lock<std::mutex> lock(state->Mutex);
        // wait_for lets go of the lock while it waits and holds it again on return, as AbortLocked
        // requires. The result is the condition's last value: false means that the time is up and
        // the same piece of work is still running.
        const bool over = state->Changed.wait_for(lock, std::chrono::milliseconds(graceMs), [&] {
            return state->Released || !state->Busy || state->Work != work;
        });
        if (!over)
            AbortLocked(*state);
    }).detach();
}

// To be called on the connection's own thread right before a piece of work, with WorkEnded after
// it. TakeSocket reads the client library's structures, which no other call may be changing at
// that moment.
void TNativeCancel::WorkStarted()
{
    std::lock_guard<std::mutex> lock(d->Mutex);
    // The driver may have opened a new socket since the last piece of work.
    if (!d->Released && (d->Kind == TCancelKind::Pg || d->Kind == TCancelKind::My))
        TakeSocket(*d);
    d->Busy = true;
    // From the first bracket on, Stop does nothing between pieces of work. Until then the
    // connection counts as busy all the time.
    d->Bracketed = true;
    ++d->Work;
    d->Changed.notify_all();
}

void TNativeCancel::WorkEnded()
{
    std::lock_guard<std::mutex> lock(d->Mutex);
    d->Busy = false;
    // The end counts as well as the start: pieces run under 1, 3, 5 and the gaps after them are 2,
    // 4, 6. A grace thread waiting on 1 thus sees the change even when the next piece has begun
    // before it wakes.
    ++d->Work;
    d->Changed.notify_all();
}

// Has to come before the driver frees the connection's handle. Afterwards Cancel and Abort return
// false and a waiting grace thread ends. Calling it twice does no harm; the destructor calls it
// again.
void TNativeCancel::Release()
{
    if (!d)
        return;
    std::lock_guard<std::mutex> lock(d->Mutex);
    d->Released = true;
    d->Handle = nullptr;
    d->FbHandle = 0;
    d->CloseSocket();
    d->Changed.notify_all();
}

// Looks at the socket and sends nothing, so it costs no round trip. It sees a link the server has
// closed, not a server that vanished without a word. For engines other than PostgreSQL and MySQL
// it returns false.
bool NativeLinkGone(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*"))
        return NativeConnectionBroken(db) || PeerClosed(SocketOf(TCancelKind::Pg, pg));
    if (void *my = HandleOf(db, "MYSQL*")) {
        // The client library closes its socket once a call lost the link (a Cancel that gave
        // it up): the driver still calls the connection open, but no statement can reach the server.
        const int fd = SocketOf(TCancelKind::My, my);
        return fd < 0 || PeerClosed(fd);
    }
    return false;
}

// Judges a statement that has failed: first by the error's number, then by whether the connection
// is still open, last by libpq's own status. One list can hold the numbers of all engines since
// they are compared as whole texts.
bool NativeLinkLost(QSqlDatabase db, const QSqlError &error)
{
    // The engines' numbers for a link that broke or a session the server ended.
    static const char *const Codes[] = {
        "2006", "2013", "2055", "1927", "4031",                // MySQL: gone away, lost, killed, timed out
        "57P01", "57P02", "57P03",                             // PostgreSQL: the server shuts down or restarts
        "335544721", "335544726", "335544727", "335544741", "335544856", // Firebird: network, read, write, lost, shutdown
    };
    const QString code = error.nativeErrorCode();
    for (const char *c : Codes)
        if (code == QLatin1String(c))
            return true;
    if (!db.isValid() || !db.isOpen())
        return true;
    return NativeConnectionBroken(db);
}

// Picks the kind by the type of the driver's handle. Null means that this connection cannot be
// cancelled, so the result has to be checked. It reads the handle and its socket and so belongs on
// the connection's own thread, after the opening. params are the rows SendKillQuery opens its
// second connection with.
std::shared_ptr<TNativeCancel> MakeNativeCancel(QSqlDatabase db, const QStringList &params)
{
    auto state = std::make_shared<TNativeCancel::TState>();
    if (auto *lite = static_cast<sqlite3 *>(HandleOf(db, "sqlite3*"))) {
        state->Kind = TCancelKind::Sqlite;
        state->Handle = lite;
    } else if (void *pg = HandleOf(db, "PGconn*")) {
        auto get = reinterpret_cast<void *(*)(void *)>(ClientSymbol(PqLibrary, "PQgetCancel"));
        if (!get || !ClientSymbol(PqLibrary, "PQcancel"))
            return nullptr;
        state->Kind = TCancelKind::Pg;
        state->Handle = pg;
        // Taken now, while the PGconn is at rest: a later Cancel comes from another thread, when
        // the connection is in the middle of a call.
        state->PgCancel = get(pg);
        TakeSocket(*state);
    } else if (void *my = HandleOf(db, "MYSQL*")) {
        auto id = reinterpret_cast<unsigned long (*)(void *)>(MyClientSymbol("mysql_thread_id"));
        state->Kind = TCancelKind::My;
        state->Handle = my;
        // Read in advance for the same reason: while a statement runs, the handle belongs to the
        // thread that waits on it.
        state->MyId = id ? qint64(id(my)) : 0;
        state->Params = params;
        TakeSocket(*state);
    } else if (db.isValid() && db.driver() && DialectOfQtDriver(db.driverName()) == sdFirebird) {
        // Firebird's handle is a number and not a pointer, so HandleOf does not fit; the size of
        // the value is checked instead. 0 means that nothing is attached.
        const QVariant h = db.driver()->handle();
        if (!ClientSymbol(FbLibrary, "fb_cancel_operation") || !h.isValid() || h.metaType().sizeOf() != int(sizeof(unsigned int)))
            return nullptr;
        state->Kind = TCancelKind::Fb;
        state->FbHandle = *static_cast<const unsigned int *>(h.constData());
        if (!state->FbHandle)
            return nullptr;
    } else {
        return nullptr;
    }
    return std::make_shared<TNativeCancel>(std::move(state));
}

namespace {

// The client library's MYSQL_FIELD, unchanged in layout since MySQL 4.1 and in
// every MariaDB client; fields are reached through mysql_fetch_field_direct, never by stride.
struct TMyField {
    // The client library fills this struct and the code only reads it through a pointer. Order and
    // types must match the client's, or the members after a difference would be read from the
    // wrong place.
    const char *Name, *OrgName, *Table, *OrgTable, *Db, *Catalog, *Def;
    unsigned long Length, MaxLength;
    unsigned NameLength, OrgNameLength, TableLength, OrgTableLength, DbLength, CatalogLength, DefLength;
    unsigned Flags, Decimals, Charset;
    int Type;
    void *Extension;
};

// Firebird's XSQLVAR and XSQLDA (version 1), as the client's header lays them out.
struct TFbSqlVar {
    // The client steps through an array of these, so the size has to match as well as the layout.
    // The names carry their lengths in the fields before them and need not end with a NUL.
    short SqlType, SqlScale, SqlSubType, SqlLen;
    char *SqlData;
    short *SqlInd;
    short SqlNameLength;
    char SqlName[32];
    short RelNameLength;
    char RelName[32];
    short OwnNameLength;
    char OwnName[32];
    short AliasNameLength;
    char AliasName[32];
};
// A head followed by as many columns as the buffer has room for; SqlVar[1] is the first of them.
// SqlN is the room the caller offers, SqlD the number of columns the client found.
struct TFbSqlDa {
    short Version;
    char SqlDaId[8];
    int SqlDaBc;
    short SqlN;
    short SqlD;
    TFbSqlVar SqlVar[1];
};
constexpr short FbSqlDaVersion1 = 1;

QString Utf8OrEmpty(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// For a computed column such as count(*) SQLite gives null for the database, table and column
// names, and they become empty. Known is true all the same, which tells a column without origin
// from one that was never looked up.
QVector<TColumnOrigin> SqliteOrigins(sqlite3_stmt *st)
{
    QVector<TColumnOrigin> out(sqlite3_column_count(st));
    for (int i = 0; i < out.size(); ++i) {
        TColumnOrigin &o = out[i];
        o.Known = true;
        o.Name = Utf8OrEmpty(sqlite3_column_name(st, i));
        o.Schema = Utf8OrEmpty(sqlite3_column_database_name(st, i));
        o.Table = Utf8OrEmpty(sqlite3_column_table_name(st, i));
        o.Column = Utf8OrEmpty(sqlite3_column_origin_name(st, i));
        o.DeclaredType = Utf8OrEmpty(sqlite3_column_decltype(st, i));
    }
    return out;
}

// libpq reports numbers and no names: the relation's id and the column's number in it, both 0 for
// a computed column. Schema, Table and Column stay empty until ResolveColumnOrigins reads them
// from the catalog.
QVector<TColumnOrigin> PgOrigins(void *res)
{
    auto nfields = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQnfields"));
    auto ftable = reinterpret_cast<unsigned int (*)(const void *, int)>(ClientSymbol(PqLibrary, "PQftable"));
    auto ftablecol = reinterpret_cast<int (*)(const void *, int)>(ClientSymbol(PqLibrary, "PQftablecol"));
    if (!nfields || !ftable || !ftablecol)
        return {};
    QVector<TColumnOrigin> out(nfields(res));
    for (int i = 0; i < out.size(); ++i) {
        out[i].Known = true;
        out[i].TableOid = ftable(res, i);
        out[i].ColumnNumber = ftablecol(res, i);
    }
    return out;
}

QVector<TColumnOrigin> MyOrigins(void *res)
{
    auto count = reinterpret_cast<unsigned int (*)(void *)>(MyClientSymbol("mysql_num_fields"));
    auto field = reinterpret_cast<const TMyField *(*)(void *, unsigned int)>(MyClientSymbol("mysql_fetch_field_direct"));
    if (!count || !field)
        return {};
    QVector<TColumnOrigin> out(int(count(res)));
    for (int i = 0; i < out.size(); ++i) {
        const TMyField *f = field(res, unsigned(i));
        if (!f)
            return {};
        out[i].Known = true;
        out[i].Charset = int(f->Charset);
        out[i].Schema = Utf8OrEmpty(f->Db);
        out[i].Table = Utf8OrEmpty(f->OrgTable);
        out[i].Column = Utf8OrEmpty(f->OrgName);
        // A column name without a table is no origin, so it goes too.
        if (out[i].Table.isEmpty())
            out[i].Column.clear();
    }
    return out;
}

// Describes the columns a prepared statement returns or, with input, the parameters it takes. An
// empty list stands both for a failure and for a statement that has none.
QVector<TFbColumnInfo> FbDescribeStatement(unsigned int stmt, bool input = false)
{
    using TDescribe = intptr_t (*)(intptr_t *, unsigned int *, unsigned short, void *);
    auto describe = reinterpret_cast<TDescribe>(ClientSymbol(FbLibrary, input ? "isc_dsql_describe_bind" : "isc_dsql_describe"));
    if (!describe || !stmt)
        return {};
    // A first call with room for a few columns tells how many there are.
    for (int room = 16;;) {
        // TFbSqlDa already contains one column, hence room - 1: for 16 columns the buffer is the
        // struct and 15 more. The zero bytes leave names and lengths empty where the client writes
        // nothing.
        QByteArray buffer(int(sizeof(TFbSqlDa) + (room - 1) * sizeof(TFbSqlVar)), '\0');
        auto *da = reinterpret_cast<TFbSqlDa *>(buffer.data());
        da->Version = FbSqlDaVersion1;
        da->SqlN = short(room);
        intptr_t status[20] = {0};
        describe(status, &stmt, 1, da);
        if (status[0] == 1 && status[1] != 0)
            return {};
        // A statement of 40 columns fills the 16 places and reports 40 in SqlD. The second round
        // offers 40, which is enough, and the loop ends.
        if (da->SqlD > room) {
            room = da->SqlD;
            continue;
        }
        QVector<TFbColumnInfo> out(da->SqlD);
        for (int i = 0; i < da->SqlD; ++i) {
            const TFbSqlVar &v = da->SqlVar[i];
            TFbColumnInfo &c = out[i];
            // The lowest bit only says that the column may be NULL: 497 and 496 are the same type,
            // and both become 496.
            c.SqlType = v.SqlType & ~1;
            // The engine keeps the scale as a negative power of ten: -2 for a NUMERIC(9,2) becomes
            // 2.
            c.Scale = -v.SqlScale;
            c.SubType = v.SqlSubType;
            c.Length = v.SqlLen;
            // Text keeps its character set in the sub-type, a BLOB in the scale.
            c.Charset = c.SqlType == FbSqlBlob ? v.SqlScale : c.SqlType == FbSqlText || c.SqlType == FbSqlVarying ? v.SqlSubType & 0xff : 0;
            // A name of full length fills all 32 bytes and has no NUL after it, so the length
            // decides where it ends. It is held to the size of the array.
            c.Alias = QString::fromUtf8(v.AliasName, qBound(0, int(v.AliasNameLength), 32));
            c.Relation = QString::fromUtf8(v.RelName, qBound(0, int(v.RelNameLength), 32)).trimmed();
            c.Column = QString::fromUtf8(v.SqlName, qBound(0, int(v.SqlNameLength), 32)).trimmed();
        }
        return out;
    }
}

// Qt's driver type for Firebird is Interbase. The handle is a number and is recognised by its
// size. 0 stands for no statement, which FbDescribeStatement and FbStatementType answer with an
// empty list and -1.
unsigned int FbStatementHandle(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    const QSqlDriver *driver = query.driver();
    if (!result || !driver || driver->dbmsType() != QSqlDriver::Interbase)
        return 0;
    const QVariant h = result->handle();
    if (!h.isValid() || h.metaType().sizeOf() != qsizetype(sizeof(unsigned int)))
        return 0;
    return *static_cast<const unsigned int *>(h.constData());
}

QVector<TColumnOrigin> FbOrigins(unsigned int stmt, int columns)
{
    const QVector<TFbColumnInfo> info = FbDescribeStatement(stmt);
    // With a count other than the query's, names would be paired with the wrong columns, so no
    // origins are given at all.
    if (info.size() != columns)
        return {};
    QVector<TColumnOrigin> out(columns);
    for (int i = 0; i < columns; ++i) {
        TColumnOrigin &o = out[i];
        o.Known = true;
        // The driver reads a name's UTF-8 bytes as Latin-1.
        o.Name = info[i].Alias;
        o.Table = info[i].Relation;
        o.Column = o.Table.isEmpty() ? QString() : info[i].Column;
        if (info[i].SqlType == FbSqlBlob)
            o.BlobSubType = info[i].SubType;
    }
    return out;
}

} // namespace

// Chooses the reader by engine and copies what it finds, so the list stays valid after the query
// has gone on. An empty list means unknown. ResolveColumnOrigins has to follow before Table is
// taken for a base table: PostgreSQL gives only ids here, and MySQL and Firebird may name a view.
QVector<TColumnOrigin> NativeColumnOrigins(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    const QSqlDriver *driver = query.driver();
    if (!result || !driver || !query.isActive())
        return {};
    const QVariant h = result->handle();
    switch (driver->dbmsType()) {
    case QSqlDriver::SQLite:
        if (auto *st = static_cast<sqlite3_stmt *>(PointerHandle(h, "sqlite3_stmt*")))
            return SqliteOrigins(st);
        return {};
    case QSqlDriver::PostgreSQL:
        if (void *res = PointerHandle(h, "PGresult*"))
            return PgOrigins(res);
        return {};
    case QSqlDriver::MySqlServer:
        if (void *res = PointerHandle(h, "MYSQL_RES*"))
            return MyOrigins(res);
        return {};
    case QSqlDriver::Interbase:
        return FbOrigins(FbStatementHandle(query), query.record().count());
    default:
        return {};
    }
}

QVector<TFbColumnInfo> FbDescribe(const QSqlQuery &query)
{
    return FbDescribeStatement(FbStatementHandle(query));
}

// The same description for the statement's parameters, in the order of their question marks.
QVector<TFbColumnInfo> FbDescribeInput(const QSqlQuery &query)
{
    return FbDescribeStatement(FbStatementHandle(query), true);
}

namespace {

// The client library's calls a script run makes, looked up once; null where one is missing.
struct TFbApi {
    using TStart = intptr_t (*)(intptr_t *, unsigned int *, short, ...);
    using TEnd = intptr_t (*)(intptr_t *, unsigned int *);
    using TImmediate = intptr_t (*)(intptr_t *, unsigned int *, unsigned int *, unsigned short, const char *, unsigned short, void *);
    using TAllocate = intptr_t (*)(intptr_t *, unsigned int *, unsigned int *);
    using TPrepare = intptr_t (*)(intptr_t *, unsigned int *, unsigned int *, unsigned short, const char *, unsigned short, void *);
    using TDescribe = intptr_t (*)(intptr_t *, unsigned int *, unsigned short, void *);
    using TExecute = intptr_t (*)(intptr_t *, unsigned int *, unsigned int *, unsigned short, void *);
    using TExecute2 = intptr_t (*)(intptr_t *, unsigned int *, unsigned int *, unsigned short, void *, void *);
    using TFetch = intptr_t (*)(intptr_t *, unsigned int *, unsigned short, void *);
    using TFree = intptr_t (*)(intptr_t *, unsigned int *, unsigned short);
    using TInfo = intptr_t (*)(intptr_t *, unsigned int *, short, const char *, short, char *);
    // ISC_LONG, an int here, for the message reader and the SQL code.
    using TInterpret = int (*)(char *, unsigned int, const intptr_t **);
    using TSqlCode = int (*)(const intptr_t *);
    TStart Start = nullptr;
    TEnd Commit = nullptr, Rollback = nullptr;
    TImmediate Immediate = nullptr;
    TAllocate Allocate = nullptr;
    TPrepare Prepare = nullptr;
    TDescribe Describe = nullptr;
    TExecute Execute = nullptr;
    TExecute2 Execute2 = nullptr;
    TFetch Fetch = nullptr;
    TFree Free = nullptr;
    TInfo Info = nullptr;
    TInterpret Interpret = nullptr;
    TSqlCode SqlCode = nullptr;
    // Interpret and SqlCode are left out on purpose: without them statements run as before, and
    // FbError only gives less detail.
    bool Complete() const
    {
        return Start && Commit && Rollback && Immediate && Allocate && Prepare && Describe && Execute && Execute2 && Fetch && Free && Info;
    }
};

const TFbApi &FbApi()
{
    // Filled at the first call and kept as long as the program runs, so the driver must have
    // loaded the Firebird client by then.
    static const TFbApi api = [] {
        TFbApi a;
        const auto get = [](const char *name) { return ClientSymbol(FbLibrary, name); };
        a.Start = reinterpret_cast<TFbApi::TStart>(get("isc_start_transaction"));
        a.Commit = reinterpret_cast<TFbApi::TEnd>(get("isc_commit_transaction"));
        a.Rollback = reinterpret_cast<TFbApi::TEnd>(get("isc_rollback_transaction"));
        a.Immediate = reinterpret_cast<TFbApi::TImmediate>(get("isc_dsql_execute_immediate"));
        a.Allocate = reinterpret_cast<TFbApi::TAllocate>(get("isc_dsql_allocate_statement"));
        a.Prepare = reinterpret_cast<TFbApi::TPrepare>(get("isc_dsql_prepare"));
        a.Describe = reinterpret_cast<TFbApi::TDescribe>(get("isc_dsql_describe"));
        a.Execute = reinterpret_cast<TFbApi::TExecute>(get("isc_dsql_execute"));
        a.Execute2 = reinterpret_cast<TFbApi::TExecute2>(get("isc_dsql_execute2"));
        a.Fetch = reinterpret_cast<TFbApi::TFetch>(get("isc_dsql_fetch"));
        a.Free = reinterpret_cast<TFbApi::TFree>(get("isc_dsql_free_statement"));
        a.Info = reinterpret_cast<TFbApi::TInfo>(get("isc_dsql_sql_info"));
        a.Interpret = reinterpret_cast<TFbApi::TInterpret>(get("fb_interpret"));
        a.SqlCode = reinterpret_cast<TFbApi::TSqlCode>(get("isc_sqlcode"));
        return a;
    }();
    return api;
}

// The status vector starts with 1 and then the error code. A call that ended with warnings only
// has 0 as its code and passes as a success.
bool FbFailed(const intptr_t *status) { return status[0] == 1 && status[1] != 0; }

// An engine's error in the driver's own form: its messages joined by " - ", the SQL code as the error's code.
QSqlError FbError(const QString &driverText, const intptr_t *status)
{
    const TFbApi &api = FbApi();
    QString text;
    char buffer[512];
    // fb_interpret writes one message per call, moves at on to the next and returns 0 after the
    // last, so status itself stays where it is for the SQL code below.
    const intptr_t *at = status;
    while (status && api.Interpret && api.Interpret(buffer, sizeof buffer, &at)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buffer);
    }
    // -1 stands for no code and leaves the error's code empty; a code such as -803 is passed on as
    // the text "-803".
    const int sql = status && api.SqlCode ? api.SqlCode(status) : -1;
    return QSqlError(driverText, text, QSqlError::StatementError, sql != -1 ? QString::number(sql) : QString());
}

// The attachment behind the driver's Firebird connection; 0 when there is none.
unsigned int FbAttachment(QSqlDatabase db)
{
    if (!db.isValid() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::Interbase)
        return 0;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || h.metaType().sizeOf() != qsizetype(sizeof(unsigned int)))
        return 0;
    return *static_cast<const unsigned int *>(h.constData());
}

} // namespace

// Runs one statement in a transaction of its own on the driver's attachment and commits it at
// once, so a transaction the driver has open there is neither joined nor ended.
bool FbRunApart(QSqlDatabase db, const QByteArray &statement, QSqlError *error)
{
    const TFbApi &api = FbApi();
    unsigned int attachment = FbAttachment(db);
    const auto fail = [error](const QSqlError &e) {
        if (error)
            *error = e;
        return false;
    };
    if (!api.Complete() || !attachment)
        return fail(QSqlError(QStringLiteral("The Firebird client cannot run a statement apart"), QString(), QSqlError::StatementError));
    unsigned int transaction = 0;
    intptr_t status[20] = {0};
    // The function takes a variable number of arguments, so nothing converts them: the length must
    // be a long and the null a typed pointer. The 1 counts the attachments; no parameter block
    // means the engine's default kind of transaction.
    api.Start(status, &transaction, short(1), &attachment, 0L, static_cast<const char *>(nullptr));
    if (FbFailed(status))
        return fail(FbError(QStringLiteral("Could not start transaction"), status));
    // Length 0: the text ends at its NUL, so a statement longer than 64 kB goes whole.
    api.Immediate(status, &attachment, &transaction, 0, statement.constData(), 3, nullptr);
    if (!FbFailed(status))
        api.Commit(status, &transaction);
    if (FbFailed(status)) {
        const QSqlError e = FbError(transaction ? QStringLiteral("Unable to execute query") : QStringLiteral("Unable to commit transaction"), status);
        // The rollback gets a status of its own, and what it says is dropped: the caller hears of
        // the first failure, already held in e.
        intptr_t ignored[20] = {0};
        if (transaction)
            api.Rollback(ignored, &transaction);
        return fail(e);
    }
    return true;
}

// Takes over the number of the driver's attachment without owning it, so the driver's connection
// has to stay open as long as this object is used. For another driver it is 0, and Begin fails.
TFbScriptRun::TFbScriptRun(QSqlDatabase db) : FAttachment(FbAttachment(db)) {}

// The statement is dropped before the transaction it ran in ends. Work that End has not committed
// is rolled back.
TFbScriptRun::~TFbScriptRun()
{
    const TFbApi &api = FbApi();
    intptr_t status[20] = {0};
    if (FStatement && api.Free)
        api.Free(status, &FStatement, 2); // DSQL_drop
    if (FTransaction && api.Rollback)
        api.Rollback(status, &FTransaction);
}

// Refuses while a transaction is open: starting another one over its handle would leave the first
// with no way to end it.
bool TFbScriptRun::Begin(QSqlError *error)
{
    const TFbApi &api = FbApi();
    if (!api.Complete() || !FAttachment || FTransaction) {
        if (error)
            *error = QSqlError(QStringLiteral("The Firebird client cannot run the script"), QString(), QSqlError::TransactionError);
        return false;
    }
    intptr_t status[20] = {0};
    api.Start(status, &FTransaction, short(1), &FAttachment, 0L, static_cast<const char *>(nullptr));
    if (FbFailed(status)) {
        FTransaction = 0;
        if (error)
            *error = FbError(QStringLiteral("Could not start transaction"), status);
        return false;
    }
    return true;
}

// Whatever the outcome, no transaction is open afterwards, and the next Run begins a new one.
bool TFbScriptRun::End(bool commit, QSqlError *error)
{
    const TFbApi &api = FbApi();
    if (!FTransaction)
        return true; // nothing ran since the last end
    intptr_t status[20] = {0};
    (commit ? api.Commit : api.Rollback)(status, &FTransaction);
    if (FbFailed(status)) {
        if (error)
            *error = FbError(commit ? QStringLiteral("Unable to commit transaction") : QStringLiteral("Unable to rollback transaction"), status);
        // A commit the engine refused leaves the transaction open: it goes, as isql's would.
        intptr_t ignored[20] = {0};
        api.Rollback(ignored, &FTransaction);
        FTransaction = 0;
        return false;
    }
    FTransaction = 0;
    return true;
}

// Begins a transaction if none is open, prepares the text and then goes by its kind: no output
// columns, one row that comes with the execution, or a cursor read row by row. After a failed
// statement the transaction is still open, so the caller decides with End what becomes of the
// earlier ones.
bool TFbScriptRun::Run(const QByteArray &statement, const std::atomic_bool *cancel, QSqlError *error)
{
    const TFbApi &api = FbApi();
    intptr_t status[20] = {0};
    const auto fail = [&](const char *what) {
        if (error)
            *error = FbError(QString::fromLatin1(what), status);
        return false;
    };
    if (!FTransaction && !Begin(error))
        return false;
    // Allocated at the first statement and kept until the destructor drops it.
    if (!FStatement) {
        api.Allocate(status, &FAttachment, &FStatement);
        if (FbFailed(status)) {
            FStatement = 0;
            return fail("Could not allocate statement");
        }
    }
    // One handle serves every statement: preparing the next lets go of the last.
    const auto room = [this](int vars) {
        // fill gives the buffer its new size and zeroes it, and may move it. A pointer from an
        // earlier call of room is void after that, which is why da is assigned again before
        // Describe.
        FOut.fill('\0', qsizetype(sizeof(TFbSqlDa) + (std::max(vars, 1) - 1) * sizeof(TFbSqlVar)));
        auto *da = reinterpret_cast<TFbSqlDa *>(FOut.data());
        da->Version = FbSqlDaVersion1;
        da->SqlN = short(std::max(vars, 1));
        return da;
    };
    TFbSqlDa *da = room(20);
    api.Prepare(status, &FTransaction, &FStatement, 0, statement.constData(), 3, da);
    if (FbFailed(status))
        return fail("Could not prepare statement");
    // Nothing to receive, as with DDL or an INSERT without RETURNING: the execution is all there
    // is.
    if (da->SqlD == 0) {
        api.Execute(status, &FTransaction, &FStatement, 1, nullptr);
        return !FbFailed(status) || fail("Unable to execute query");
    }
    // Example: 35 columns found in a room of 20. Only the first 20 are described, so a larger area
    // is offered. The statement stays prepared and only the description is repeated.
    if (da->SqlD > da->SqlN) {
        da = room(da->SqlD);
        api.Describe(status, &FStatement, 1, da);
        if (FbFailed(status))
            return fail("Could not describe statement");
    }
    // A place for each value after its null mark, eight-byte aligned; the values are read and let go.
    const auto length = [](const TFbSqlVar &v) { return qsizetype(v.SqlLen) + ((v.SqlType & ~1) == FbSqlVarying ? 2 : 0); };
    std::vector<qsizetype> at(size_t(da->SqlD));
    qsizetype size = 0;
    for (int i = 0; i < da->SqlD; ++i) {
        at[size_t(i)] = size;
        // Each column takes 8 bytes for its null mark, then its value, rounded up to a multiple of
        // 8. A 4-byte integer takes (8 + 4 + 7) / 8 * 8 = 16. A VARCHAR of 10 bytes has 2 more for
        // its length and takes (8 + 12 + 7) / 8 * 8 = 24.
        size += (8 + length(da->SqlVar[i]) + 7) / 8 * 8;
    }
    // Must keep its size from here to the last fetch, because the columns now get pointers into
    // it.
    FValues.fill('\0', size + 8);
    for (int i = 0; i < da->SqlD; ++i) {
        TFbSqlVar &v = da->SqlVar[i];
        v.SqlInd = reinterpret_cast<short *>(FValues.data() + at[size_t(i)]);
        v.SqlData = FValues.data() + at[size_t(i)] + 8;
    }
    constexpr char StmtTypeItem = 21; // isc_info_sql_stmt_type
    char info[16] = {0};
    api.Info(status, &FStatement, 1, &StmtTypeItem, short(sizeof info), info);
    if (FbFailed(status))
        return fail("Could not get query info");
    // The answer is the item, two bytes of length and the value from the fourth byte on, lowest
    // byte first. Statement types are small numbers, so that one byte holds all of it.
    const int type = info[0] == StmtTypeItem ? uchar(info[3]) : 0;
    if (type != FbStmtSelect && type != FbStmtSelectForUpdate) {
        // EXECUTE PROCEDURE, a block without SUSPEND, RETURNING: the one row comes with the execution.
        api.Execute2(status, &FTransaction, &FStatement, 1, nullptr, da);
        return !FbFailed(status) || fail("Unable to execute query");
    }
    api.Execute(status, &FTransaction, &FStatement, 1, nullptr);
    if (FbFailed(status))
        return fail("Unable to execute query");
    // The client reads every row: a selectable procedure does its work as they are fetched.
    for (qint64 n = 1;; ++n) {
        // The end of the rows comes as the function's return value, 100, and is no error, so it is
        // tested before the status.
        const intptr_t r = api.Fetch(status, &FStatement, 1, da);
        if (r == 100)
            break;
        if (FbFailed(status)) {
            // The error is taken from status first; closing the cursor then writes to a vector of
            // its own.
            const bool ok = fail("Could not fetch next item");
            intptr_t ignored[20] = {0};
            api.Free(ignored, &FStatement, 1); // DSQL_close
            return ok;
        }
        // n & 1023 is 0 at rows 1024, 2048 and so on, so the flag is read once per 1024 rows. A
        // read cut short here returns true like a finished one, and the caller has to look at its
        // own flag to tell them apart.
        if ((n & 1023) == 0 && cancel && cancel->load())
            break;
    }
    // Closes the cursor only. The handle stays allocated, so the next Run can prepare its text
    // with it.
    api.Free(status, &FStatement, 1); // DSQL_close
    return true;
}

// Asks the engine what kind of statement the query has prepared, without running it. -1 means that
// this cannot be told: another driver, no statement, or an answer of a form not expected.
int FbStatementType(const QSqlQuery &query)
{
    using TInfo = intptr_t (*)(intptr_t *, unsigned int *, short, const char *, short, char *);
    auto info = reinterpret_cast<TInfo>(ClientSymbol(FbLibrary, "isc_dsql_sql_info"));
    unsigned int stmt = FbStatementHandle(query);
    if (!info || !stmt)
        return -1;
    constexpr char StmtTypeItem = 21; // isc_info_sql_stmt_type
    const char items[] = {StmtTypeItem};
    char buffer[16] = {0};
    intptr_t status[20] = {0};
    info(status, &stmt, short(sizeof items), items, short(sizeof buffer), buffer);
    if ((status[0] == 1 && status[1] != 0) || buffer[0] != StmtTypeItem)
        return -1;
    // The item, a two-byte length and the value, both little-endian.
    const int length = uchar(buffer[1]) | (uchar(buffer[2]) << 8);
    if (length < 1 || length > 4)
        return -1;
    // The bytes are joined from the last to the first. A length of 4 with the bytes 8, 0, 0, 0
    // passes through 0, 0, 0 and ends as 8.
    int type = 0;
    for (int i = length - 1; i >= 0; --i)
        type = (type << 8) | uchar(buffer[3 + i]);
    return type;
}

namespace {

struct TPqRow {
    int (*NTuples)(const void *) = nullptr;
    int (*NFields)(const void *) = nullptr;
    unsigned (*FType)(const void *, int) = nullptr;
    char *(*GetValue)(const void *, int, int) = nullptr;
    int (*GetLength)(const void *, int, int) = nullptr;
    int (*GetIsNull)(const void *, int, int) = nullptr;
};

// Gives the whole set of functions or null, so a caller tests one pointer and not six. The lookup
// happens once; TDriverRawRow asks for it only after it knows the driver is PostgreSQL's, when
// libpq is loaded.
const TPqRow *PqRow()
{
    static const TPqRow pq = [] {
        TPqRow p;
        p.NTuples = reinterpret_cast<decltype(p.NTuples)>(ClientSymbol(PqLibrary, "PQntuples"));
        p.NFields = reinterpret_cast<decltype(p.NFields)>(ClientSymbol(PqLibrary, "PQnfields"));
        p.FType = reinterpret_cast<decltype(p.FType)>(ClientSymbol(PqLibrary, "PQftype"));
        p.GetValue = reinterpret_cast<decltype(p.GetValue)>(ClientSymbol(PqLibrary, "PQgetvalue"));
        p.GetLength = reinterpret_cast<decltype(p.GetLength)>(ClientSymbol(PqLibrary, "PQgetlength"));
        p.GetIsNull = reinterpret_cast<decltype(p.GetIsNull)>(ClientSymbol(PqLibrary, "PQgetisnull"));
        return p;
    }();
    return pq.NTuples && pq.NFields && pq.FType && pq.GetValue && pq.GetLength && pq.GetIsNull ? &pq : nullptr;
}

struct TMyRow {
    unsigned (*NumFields)(void *) = nullptr;
    unsigned long long (*NumRows)(void *) = nullptr;
    const TMyField *(*FetchFieldDirect)(void *, unsigned) = nullptr;
    void *(*RowTell)(void *) = nullptr;
    void *(*RowSeek)(void *, void *) = nullptr;
    char **(*FetchRow)(void *) = nullptr;
    unsigned long *(*FetchLengths)(void *) = nullptr;
};

// All or nothing like PqRow, and asked only after the driver has proved to be MySQL's.
const TMyRow *MyRow()
{
    static const TMyRow my = [] {
        TMyRow m;
        m.NumFields = reinterpret_cast<decltype(m.NumFields)>(MyClientSymbol("mysql_num_fields"));
        m.NumRows = reinterpret_cast<decltype(m.NumRows)>(MyClientSymbol("mysql_num_rows"));
        m.FetchFieldDirect = reinterpret_cast<decltype(m.FetchFieldDirect)>(MyClientSymbol("mysql_fetch_field_direct"));
        m.RowTell = reinterpret_cast<decltype(m.RowTell)>(MyClientSymbol("mysql_row_tell"));
        m.RowSeek = reinterpret_cast<decltype(m.RowSeek)>(MyClientSymbol("mysql_row_seek"));
        m.FetchRow = reinterpret_cast<decltype(m.FetchRow)>(MyClientSymbol("mysql_fetch_row"));
        m.FetchLengths = reinterpret_cast<decltype(m.FetchLengths)>(MyClientSymbol("mysql_fetch_lengths"));
        return m;
    }();
    return my.NumFields && my.NumRows && my.FetchFieldDirect && my.RowTell && my.RowSeek && my.FetchRow && my.FetchLengths ? &my : nullptr;
}

} // namespace

// Finds out whether the rows can be read straight from the client library and notes the columns'
// types. Where they cannot, FKind stays None and Fetch returns false, so the caller can take the
// values from the query instead.
TDriverRawRow::TDriverRawRow(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    const QSqlDriver *driver = query.driver();
    if (!result || !driver || !query.isActive() || !query.isSelect())
        return;
    const QVariant h = result->handle();
    const int columns = query.record().count();
    if (driver->dbmsType() == QSqlDriver::PostgreSQL && PqRow()) {
        void *res = PointerHandle(h, "PGresult*");
        if (!res || PqRow()->NFields(res) != columns)
            return;
        FKind = Pg;
        FColumns.resize(columns);
        for (int c = 0; c < columns; ++c)
            FColumns[c].Type = int(PqRow()->FType(res, c));
    } else if (driver->dbmsType() == QSqlDriver::MySqlServer && MyRow()) {
        // A prepared statement's result holds only the columns' description: its rows
        // come through the statement, in the binary protocol.
        void *res = PointerHandle(h, "MYSQL_RES*");
        if (!res || int(MyRow()->NumFields(res)) != columns || query.boundValues().size() > 0)
            return;
        FColumns.resize(columns);
        for (int c = 0; c < columns; ++c) {
            const TMyField *f = MyRow()->FetchFieldDirect(res, unsigned(c));
            if (!f)
                return;
            FColumns[c] = {f->Type, f->Flags, f->Charset};
        }
        // Kept for the whole run, while Fetch asks for PostgreSQL's result anew at each row. The
        // query must therefore not be executed again while this object is in use.
        FResult = res;
        FKind = My;
    }
}

// To be called before each step of the query, with Fetch after it. It notes where the result
// stands, which is the row the driver is about to take. PostgreSQL needs no such mark.
void TDriverRawRow::Prepare()
{
    if (FKind == My)
        FOffset = MyRow()->RowTell(FResult);
}

bool TDriverRawRow::Fetch(const QSqlQuery &query)
{
    switch (FKind) {
    case None: return false;
    case Pg: {
        // The driver reads a forward-only result row by row: each row comes in a result of its own.
        FResult = PointerHandle(query.result()->handle(), "PGresult*");
        if (!FResult)
            return false;
        const int n = PqRow()->NTuples(FResult);
        // Example: in a row-by-row read at() may be 57 while the result holds one row, so the row
        // is 0. In a stored result of 500 rows at() is the row itself. A stored result of a single
        // row fits both ways.
        FRow = n == 1 ? 0 : query.at();
        return FRow >= 0 && FRow < n;
    }
    case My:
        // The driver has taken the row at the offset told before its step: the same row again,
        // which leaves the result where the driver expects it.
        if (!FOffset || MyRow()->NumRows(FResult) == 0)
            return false;
        MyRow()->RowSeek(FResult, FOffset);
        FMyRow = MyRow()->FetchRow(FResult);
        // The lengths belong to the row fetched last, so they are asked for after FetchRow.
        FMyLengths = FMyRow ? MyRow()->FetchLengths(FResult) : nullptr;
        return FMyRow && FMyLengths;
    }
    return false;
}

// MySQL marks a NULL by a null pointer in the row; an empty text has a pointer and the length 0.
// Valid only after a Fetch that returned true.
bool TDriverRawRow::IsNull(int column) const
{
    if (FKind == Pg)
        return PqRow()->GetIsNull(FResult, FRow, column) != 0;
    return !FMyRow || !FMyRow[column];
}

// The view points into the client library's memory and copies nothing, so it is good only until
// the next row or the end of the query. The length comes from the client because a value may
// contain NUL bytes. A NULL gives an empty view as well; IsNull tells them apart.
QByteArrayView TDriverRawRow::Text(int column) const
{
    if (FKind == Pg)
        return QByteArrayView(PqRow()->GetValue(FResult, FRow, column), PqRow()->GetLength(FResult, FRow, column));
    if (IsNull(column))
        return {};
    return QByteArrayView(FMyRow[column], qsizetype(FMyLengths[column]));
}

// Completes the list of NativeColumnOrigins in place, so that a Table left in it names a base
// table. False means that the catalog could not be read and the list must not be relied on. It
// runs statements on db, so it has to be called when the connection is free for them.
bool ResolveColumnOrigins(QSqlDatabase db, QVector<TColumnOrigin> &origins)
{
    if (!db.isValid() || !db.driver())
        return false;
    const QSqlDriver::DbmsType type = db.driver()->dbmsType();
    QSqlQuery q(db);
    if (type == QSqlDriver::PostgreSQL) {
        // One read by the relation ids the result reports (numbers, never text): the reader looks up by name.
        QStringList ids;
        // Each relation is asked for once: three columns of relation 16384 and a computed one with
        // id 0 give the single id 16384.
        for (const TColumnOrigin &o : origins)
            if (o.Known && o.TableOid && o.ColumnNumber > 0 && !ids.contains(QString::number(o.TableOid)))
                ids << QString::number(o.TableOid);
        if (ids.isEmpty())
            return true;
        // Only tables (plain or partitioned) are base tables; a view's columns stay without origin.
        if (!q.exec(QStringLiteral("SELECT c.oid::bigint, a.attnum, n.nspname, c.relname, a.attname FROM pg_class c "
                                   "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid "
                                   "WHERE c.oid IN (%1) AND a.attnum > 0 AND c.relkind IN ('r', 'p')")
                        .arg(ids.join(QLatin1Char(',')))))
            return false;
        // A row of the answer is compared with every origin, since a query may return the same
        // column twice and both need the names. What finds no match keeps an empty Table.
        while (q.next())
            for (TColumnOrigin &o : origins)
                if (o.Known && o.TableOid == q.value(0).toUInt() && o.ColumnNumber == q.value(1).toInt()) {
                    o.Schema = q.value(2).toString();
                    o.Table = q.value(3).toString();
                    o.Column = q.value(4).toString();
                }
        return true;
    }
    // The other engines need nothing more here; SQLite has already named the tables behind a view.
    if (type != QSqlDriver::Interbase && type != QSqlDriver::MySqlServer)
        return true;
    // These drivers name a view as the origin of its columns: such columns have no base table.
    QHash<QString, bool> isView;
    for (TColumnOrigin &o : origins) {
        if (!o.Known || o.Table.isEmpty())
            continue;
        // The answer is kept per schema and table, so ten columns of one table cost one read of
        // the catalog. For Firebird the schema part is empty and the key begins with the dot.
        const QString id = o.Schema + QLatin1Char('.') + o.Table;
        if (!isView.contains(id)) {
            // Firebird has no schemas; a MySQL origin without its database is no view of one.
            const bool firebird = type == QSqlDriver::Interbase;
            bool view = false;
            if (firebird || !o.Schema.isEmpty()) {
                const TCatalogList<TCatalogTable> views = ReadCatalogViews(
                    db, firebird ? sdFirebird : sdMySQL, TCatalogScope::Of(firebird ? QString() : o.Schema, o.Table));
                // Origins handled before this one may already have been changed; those after it
                // have not been looked at.
                if (!views.Ok)
                    return false;
                view = !views.Items.empty();
            }
            isView.insert(id, view);
        }
        if (isView.value(id)) {
            o.Table.clear();
            o.Column.clear();
        }
    }
    return true;
}

} // namespace qv
