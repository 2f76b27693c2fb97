// One result read once, in one order, through one open cursor, so that the
// blocks the pager shows are a partition of it. PostgreSQL keeps the result
// in a scrollable cursor of its own (held past the transaction, or inside
// the user's); the other engines hand their rows over once, row by row, into
// a spool file in the temporary folder, from which every block is read back.
// A cursor is used on its session's thread only.
#pragma once

#include "editor/exec/SQLExecution.h"

#include <QSqlDatabase>
#include <atomic>
#include <memory>

namespace qv {

class TResultCursor {
public:
    virtual ~TResultCursor() = default;

    // Whether the statement is read through a cursor: it returns rows, changes
    // no data and limits none of its own rows (those are read whole).
    static bool Suits(const QString &statement, TSQLDialect dialect);
    // Opens the cursor for the request and reads its first block (and one row
    // more, telling whether more exist) into out. Null when it failed (out
    // holds why) or when that block was the whole result.
    static std::shared_ptr<TResultCursor> Open(QSqlDatabase db, const TSQLExecRequest &req, TSQLExecOutcome &out,
                                               const std::atomic_bool *cancel);

    // Reads the rest of the result, so the total is known and the connection
    // is free again; false when cancelled (error empty) or failed.
    virtual bool Complete(QSqlDatabase db, const std::atomic_bool *cancel, QString *error) = 0;
    // True while the connection takes no other statement before Complete (an unbuffered read).
    virtual bool HoldsConnection() const { return false; }
    // Rows the blocks can be read from: every row once Complete succeeded.
    virtual qint64 Rows() const = 0;
    bool Completed() const { return FCompleted; }
    // Whether blocks can still be read: a spool keeps what it read before a
    // cancel; a server cursor that could not read on went with its transaction.
    virtual bool Usable() const { return true; }
    // Rows [offset, offset + count) of the result, fewer at its end.
    virtual bool Read(QSqlDatabase db, qint64 offset, int count, QVector<TResultRow> *rows, QString *error) = 0;
    // Gives back what the cursor holds on the server; safe on a closed connection.
    virtual void Close(QSqlDatabase db) = 0;
    // What a block read does, for the block error window.
    virtual QString BlockText(qint64 offset, int count) const = 0;

protected:
    bool FCompleted = false;
};

// The statement without its own ORDER BY, for counting its rows without sorting them.
TSentStatement WithoutOwnOrderBy(const QString &statement, TSQLDialect dialect);
// True when the statement's own ORDER BY puts its rows in one order: it names
// every column of the result's primary key (or row id) as a plain sort item.
bool OrderFixesRows(const QString &statement, TSQLDialect dialect, const struct TResultKey &key,
                    const QList<TResultField> &fields);

} // namespace qv
