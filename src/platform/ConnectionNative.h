// What the Qt drivers do not offer but an editor session needs: the exact
// transaction state, whether the link to the server broke, the client's own
// error text and a cancel of the running statement, asked of the client
// library that the driver loaded, through the driver's native handle.
#pragma once

#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class QSqlDriver;
class QSqlField;
class QSqlQuery;

namespace qv {

// A function of the PostgreSQL (libpq) or MySQL client library that the Qt
// driver loaded; null when no such library is loaded.
void *PqFunction(const char *name);
void *MyFunction(const char *name);
// The driver's connection handle when it is of the named type ("PGconn*", "MYSQL*", "sqlite3*").
void *NativeHandle(QSqlDatabase db, const char *typeName);

// Process-wide settings of the SQLite library, made before its first use (a later call
// changes nothing): no memory statistics, whose one lock every allocation of every
// connection takes; a catalogue read of 10,000 tables spends a tenth of its time there.
void PrepareSqliteLibrary();

// Lets a shared in-memory SQLite database grow as far as a private one may: the
// memdb file system stops a database at 1 GiB by default.
void LiftMemoryDatabaseLimit(QSqlDatabase db);

// True when a SQLite connection's main database holds its text as UTF-8 (SQLite's
// binary collation then orders names as their UTF-8 bytes); false for UTF-16 and
// for any other connection.
bool SqliteTextIsUtf8(QSqlDatabase db);

enum class TNativeTxState { Unknown, Idle, InTransaction };

// PostgreSQL (also a failed transaction that still needs its ROLLBACK) and
// SQLite answer exactly; the other drivers give Unknown.
TNativeTxState NativeTransactionState(QSqlDatabase db);

// MariaDB: whether the server's last answer with a status said a transaction is
// open (the flags every OK and end-of-rows packet carries, what @@in_transaction
// reads); Unknown where the client library cannot tell or still holds an error.
// An error's answer carries no flags: after one that ended a transaction (a
// deadlock) they are old until the next statement answers.
TNativeTxState NativeMyTransactionState(QSqlDatabase db);

// True when the client library knows the link to the server is gone (PostgreSQL).
bool NativeConnectionBroken(QSqlDatabase db);

// The server's id of the session behind the handle (PostgreSQL's backend
// process); -1 when the driver cannot tell. The PostgreSQL driver quietly opens
// a new session when the server ended the old one: a changed id shows it.
qint64 NativeSessionId(QSqlDatabase db);

// The client library's last message, for drivers that report an empty text
// when the server went away (PostgreSQL, MySQL); empty when there is none.
QString NativeErrorText(QSqlDatabase db);

// The text of a failed call: the driver's, else the client library's own
// (a PostgreSQL server that stops leaves the driver's text empty), never empty.
QString DriverErrorText(QSqlDatabase db, const QSqlError &error);

// True when the link to the server is gone though nothing was sent yet: the
// server closed its end (a restart, an administrator's kill). Asked before a
// statement goes out, so a statement is never lost to a link known dead.
bool NativeLinkGone(QSqlDatabase db);

// True when a failed call lost the link to the server (the engines' own codes
// for a lost or closed connection), as opposed to a statement the server refused.
bool NativeLinkLost(QSqlDatabase db, const QSqlError &error);

// Stops the work waiting on one connection, from any thread. Taken on the
// connection's own thread right after it opens; Release before the connection
// closes so nothing reaches a freed handle. No call waits on the server.
class TNativeCancel {
public:
    struct TState;
    explicit TNativeCancel(std::shared_ptr<TState> state);
    ~TNativeCancel();
    TNativeCancel(const TNativeCancel &) = delete;
    TNativeCancel &operator=(const TNativeCancel &) = delete;

    // Asks the server to stop the running statement (PostgreSQL's cancel
    // request, KILL QUERY from a second MySQL connection, Firebird's cancel,
    // SQLite's interrupt); the request travels on a thread of its own. False
    // when the driver has no such cancel.
    bool Cancel();
    // Gives the connection up: the call waiting on the server returns at once
    // with an error, and the connection is good only for closing.
    bool Abort();
    // Cancel, then Abort when the work is still going after graceMs: a server
    // that stopped answering answers the cancel no better.
    void Stop(int graceMs);
    // Bracket each piece of work on a connection that outlives it, so a late
    // Abort of Stop never hits the work after it. Without them the work runs
    // until Release. Called on the connection's own thread.
    void WorkStarted();
    void WorkEnded();
    void Release();

private:
    std::shared_ptr<TState> d;
};

// How long Stop waits for the server to answer a cancel before it gives the connection up.
constexpr int CancelGraceMs = 2000;

// Makes a MySQL or MariaDB connection refuse every LOAD DATA LOCAL INFILE
// request of the server; false when the client library offers no way to.
bool RefuseLocalInfile(QSqlDatabase db);

// Makes name the current database of a MySQL or MariaDB connection, as the
// client's USE command does (the client library's select call, not a
// statement); false with the client's message when it fails, false with an
// empty message when the driver has no such handle.
bool NativeSelectDatabase(QSqlDatabase db, const QString &name, QString *error);

// Where a session's unqualified names resolve, when a statement can have moved it
// from where its login put it: PostgreSQL's search_path, the current database of
// MySQL and MariaDB; empty for other engines and when it cannot be read.
QString SessionPlace(QSqlDatabase db);
// Puts another session of the same engine there (a link of its own that is to run
// what the first would); true when place is empty.
bool MoveSessionTo(QSqlDatabase db, const QString &place, QString *error);

// Runs sql, its bytes as they stand, on a MySQL or MariaDB connection through
// the client library (the driver sends UTF-8 made from text), reading every
// result to its end; false with the server's message.
bool NativeMyQuery(QSqlDatabase db, const QByteArray &sql, QString *error);
// text as a MySQL string literal, escaped by the client library for the
// connection's character set and the server's backslash mode (NO_BACKSLASH_ESCAPES
// takes a backslash for itself); empty when the driver is not MySQL's.
QString MyStringLiteral(const QSqlDriver *driver, const QString &text);
// The value as the driver writes it into a statement, MySQL text as above.
QString DriverLiteral(const QSqlDriver *driver, const QSqlField &field);

// Where one column of a result comes from, as the client library reports it.
struct TColumnOrigin {
    bool Known = false;   // the driver reported the column's origin
    QString Name;         // the result column's name where the driver mangles it (SQLite's loses its quotes)
    QString Schema;       // schema or database of the relation, when reported
    QString Table;        // the base relation; empty for an expression, a literal or a view's column
    QString Column;       // the column's name in that relation
    quint32 TableOid = 0; // PostgreSQL reports ids: named by ResolveColumnOrigins
    int ColumnNumber = 0;
    int BlobSubType = -1; // Firebird BLOB columns: 1 holds text
    int Charset = -1;     // MySQL: the character set number (63 holds bytes)
    QString DeclaredType; // SQLite: the type name the column was declared with
};

// The origins of the columns of an executed query, one per column, read
// from the driver's statement handle; empty when the driver cannot tell.
QVector<TColumnOrigin> NativeColumnOrigins(const QSqlQuery &query);
// Gives PostgreSQL's relation ids their names through the catalogue and drops
// relations that are not base tables; false when the catalogue could not be read.
bool ResolveColumnOrigins(QSqlDatabase db, QVector<TColumnOrigin> &origins);

// One column of a prepared or executed Firebird statement, as the client
// library describes it (XSQLVAR).
struct TFbColumnInfo {
    int SqlType = 0;     // without the nullable bit
    int Scale = 0;       // digits after the point of a scaled integer (0 or more)
    int SubType = 0;
    int Length = 0;
    int Charset = 0;     // text and text BLOBs: the character set's id
    QString Alias;       // the result column's name
    QString Relation;    // the base relation, empty for an expression
    QString Column;      // the column's name there
};
// The columns of the driver's Firebird statement (prepared is enough); empty
// when the driver is no Firebird one or the client library cannot tell.
QVector<TFbColumnInfo> FbDescribe(const QSqlQuery &query);
// The same for the statement's parameters, in the order of their marks.
QVector<TFbColumnInfo> FbDescribeInput(const QSqlQuery &query);
// The kind of the driver's prepared Firebird statement (isc_info_sql_stmt_*);
// -1 when it cannot be told.
int FbStatementType(const QSqlQuery &query);
// Runs one statement on the driver's Firebird attachment in a transaction of its
// own and commits it there, beside the driver's transaction, as isql runs DDL
// beside a script's. False with the engine's words in error when the statement
// or its commit fails: nothing of it stays then.
bool FbRunApart(QSqlDatabase db, const QByteArray &statement, QSqlError *error);
// A Firebird script run as isql runs one: its statements in a transaction of the
// program's own on the driver's attachment, each prepared and executed on one
// statement handle, the rows of a query read to the end and let go. Errors come in
// the driver's form. Ending it lets go of what was not committed.
class TFbScriptRun {
public:
    explicit TFbScriptRun(QSqlDatabase db);
    ~TFbScriptRun();
    TFbScriptRun(const TFbScriptRun &) = delete;
    TFbScriptRun &operator=(const TFbScriptRun &) = delete;
    // False when the client library or the attachment is missing or the engine refuses.
    bool Begin(QSqlError *error);
    bool Run(const QByteArray &statement, const std::atomic_bool *cancel, QSqlError *error);
    // Commits or rolls back the transaction; the next Run begins another.
    bool End(bool commit, QSqlError *error);

private:
    unsigned int FAttachment = 0;
    unsigned int FTransaction = 0;
    unsigned int FStatement = 0;
    QByteArray FOut;    // the statement's output descriptor
    QByteArray FValues; // where a row's values are read to
};
// Statements whose one row of output comes with their execution (EXECUTE
// PROCEDURE, a data change with RETURNING, a block without SUSPEND); the driver
// hands that row back on every step of a forward-only read.
constexpr int FbStmtSelect = 1, FbStmtExecProcedure = 8, FbStmtSelectForUpdate = 12;
// Firebird's SQL types (XSQLVAR sqltype without the nullable bit).
enum : int { FbSqlText = 452, FbSqlVarying = 448, FbSqlShort = 500, FbSqlLong = 496, FbSqlInt64 = 580,
             FbSqlFloat = 482, FbSqlDouble = 480, FbSqlTimestamp = 510, FbSqlBlob = 520, FbSqlTime = 560,
             FbSqlDate = 570, FbSqlBoolean = 32764 };

// The engine's text of the current row of an executed forward-only query, read
// from the result the driver holds: PostgreSQL's (the driver reads row by row,
// so the current row is the result's only one) and MySQL's buffered one. The
// drivers' own values lose part of some (dates, times and time stamps cut to
// milliseconds, utf8mb4_bin text taken for bytes).
class TDriverRawRow {
public:
    explicit TDriverRawRow(const QSqlQuery &query);
    // False when the driver keeps no such text (another driver, a prepared MySQL statement).
    bool Available() const { return FKind != None; }
    bool IsPostgreSQL() const { return FKind == Pg; }
    // MySQL moves through its buffered result: Prepare before each next() of
    // the query, Fetch after it; false when the text is out of reach.
    void Prepare();
    bool Fetch(const QSqlQuery &query);
    bool IsNull(int column) const;
    QByteArrayView Text(int column) const;
    // What the client library says of a column: PostgreSQL's type oid, MySQL's
    // protocol type with its flags and character set.
    struct TColumn {
        int Type = 0;
        unsigned Flags = 0;
        unsigned Charset = 0;
    };
    const QVector<TColumn> &Columns() const { return FColumns; }

private:
    enum TKind { None, Pg, My } FKind = None;
    void *FResult = nullptr;
    int FRow = 0;
    void *FOffset = nullptr;
    char **FMyRow = nullptr;
    const unsigned long *FMyLengths = nullptr;
    QVector<TColumn> FColumns;
};

// The cancel of a connection, on its own thread right after it opens; params
// are the connection's rows (MySQL's cancel opens a second connection with
// them). Null for drivers without one.
std::shared_ptr<TNativeCancel> MakeNativeCancel(QSqlDatabase db, const QStringList &params = {});

} // namespace qv
