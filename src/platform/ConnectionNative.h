// What the Qt drivers do not offer but an editor session needs: the exact
// transaction state, whether the link to the server broke, the client's own
// error text and a cancel of the running statement, asked of the client
// library that the driver loaded, through the driver's native handle.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>
#include <memory>

class QSqlQuery;

namespace qv {

// A function of the PostgreSQL (libpq) or MySQL client library that the Qt
// driver loaded; null when no such library is loaded.
void *PqFunction(const char *name);
void *MyFunction(const char *name);
// The driver's connection handle when it is of the named type ("PGconn*", "MYSQL*", "sqlite3*").
void *NativeHandle(QSqlDatabase db, const char *typeName);

enum class TNativeTxState { Unknown, Idle, InTransaction };

// PostgreSQL (also a failed transaction that still needs its ROLLBACK) and
// SQLite answer exactly; the other drivers give Unknown.
TNativeTxState NativeTransactionState(QSqlDatabase db);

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

// Stops the statement running on one connection, from any thread. Taken on
// the connection's own thread right after it opens; Release before the
// connection closes so no cancel reaches a freed handle.
class TNativeCancel {
public:
    virtual ~TNativeCancel() = default;
    // False when the driver has no such cancel or it failed.
    virtual bool Cancel() = 0;
    virtual void Release() = 0;
};

// Makes a MySQL or MariaDB connection refuse every LOAD DATA LOCAL INFILE
// request of the server; false when the client library offers no way to.
bool RefuseLocalInfile(QSqlDatabase db);

// Makes name the current database of a MySQL or MariaDB connection, as the
// client's USE command does (the client library's select call, not a
// statement); false with the client's message when it fails, false with an
// empty message when the driver has no such handle.
bool NativeSelectDatabase(QSqlDatabase db, const QString &name, QString *error);

// Runs sql, its bytes as they stand, on a MySQL or MariaDB connection through
// the client library (the driver sends UTF-8 made from text), reading every
// result to its end; false with the server's message.
bool NativeMyQuery(QSqlDatabase db, const QByteArray &sql, QString *error);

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
};

// The origins of the columns of an executed query, one per column, read
// from the driver's statement handle; empty when the driver cannot tell.
QVector<TColumnOrigin> NativeColumnOrigins(const QSqlQuery &query);
// Gives PostgreSQL's relation ids their names through the catalogue and drops
// relations that are not base tables; false when the catalogue could not be read.
bool ResolveColumnOrigins(QSqlDatabase db, QVector<TColumnOrigin> &origins);

// Null for drivers without a cancel through their handle (MySQL cancels with
// KILL QUERY from a second connection instead).
std::shared_ptr<TNativeCancel> MakeNativeCancel(QSqlDatabase db);

} // namespace qv
