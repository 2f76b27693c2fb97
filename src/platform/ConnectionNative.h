// What the Qt drivers do not offer but an editor session needs: the exact
// transaction state, whether the link to the server broke, the client's own
// error text and a cancel of the running statement, asked of the client
// library that the driver loaded, through the driver's native handle.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>

namespace qv {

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

// Null for drivers without a cancel through their handle (MySQL cancels with
// KILL QUERY from a second connection instead).
std::shared_ptr<TNativeCancel> MakeNativeCancel(QSqlDatabase db);

} // namespace qv
